"""Frame costs of the tower's replays: milteq-headless --frame-times on the full replay (from the
title) and on every floor's replay, drawing every frame. Prints, per replay, the median, the 99th
percentile and the worst frame of play frames and of loading frames (frames that read a data
file: start-up, floor changes, story pages) apart, with where the worst one happens.

usage: frame_times.py BUILD_DIR [NAME...]   (BUILD_DIR holds game/ with the built tower)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROUTES = os.path.join(ROOT, "content", "routes")


def percentile(values, p):
    s = sorted(values)
    if not s:
        return 0.0
    k = min(len(s) - 1, max(0, int(round(p / 100.0 * (len(s) - 1)))))
    return s[k]


def floor_at(changes, first_floor, frame):
    floor = first_floor
    for f, to in changes:
        if frame > f:
            floor = to
    return floor


def run(game, name, work):
    script = os.path.join(ROUTES, name + ".input")
    route = os.path.join(ROUTES, name + ".route")
    text = open(script, encoding="utf-8").read()
    frames = int(re.search(r"^# frames (\d+)$", text, re.M).group(1))
    changes = [(int(m.group(3)), int(m.group(2)))
               for m in re.finditer(r"^# floor (\d+) -> (\d+) frame (\d+)", text, re.M)]
    start = re.search(r"^start (\d+)", open(route, encoding="utf-8").read(), re.M)
    base = os.path.join(work, name)
    os.makedirs(os.path.join(base, "save"))
    for folder in ("data", "sound", "font", "map", "text"):
        os.symlink(os.path.join(game, folder), os.path.join(base, folder))
    if start:
        subprocess.run([os.path.join(game, "milteq-route"), "--route", route, "--write-debug",
                        os.path.join(base, "debug.ini")], check=True, stdout=subprocess.DEVNULL)
    table = os.path.join(work, name + ".tsv")
    subprocess.run([os.path.join(game, "milteq-headless"), "--base", base, "--input", script,
                    "--frames", str(frames), "--frame-times", table], check=True)
    play, loading = [], []
    for line in open(table, encoding="utf-8"):
        if line.startswith("#"):
            continue
        frame, cpu, draw, logic, files, first = line.rstrip("\n").split("\t")
        row = (float(cpu), int(frame), float(draw), float(logic), first)
        (loading if int(files) > 0 else play).append(row)
    first_floor = int(start.group(1)) if start else 0
    where = lambda f: ("title/story" if first_floor == 0 and floor_at(changes, 0, f) == 0
                       else "floor %d" % floor_at(changes, first_floor, f))
    out = []
    for kind, rows in (("play", play), ("loading", loading)):
        if not rows:
            continue
        cpu = [r[0] for r in rows]
        worst = max(rows)
        extra = (" (%s)" % worst[4]) if kind == "loading" else ""
        out.append("%-5s %-7s %6d frames  median %6.3f  p99 %6.3f  worst %7.3f ms at frame %d, %s%s"
                   "  [draw %.3f, logic %.3f]" % (
                       name, kind, len(rows), percentile(cpu, 50), percentile(cpu, 99), worst[0],
                       worst[1], where(worst[1]), extra, worst[2], worst[3]))
    return out, loading


def main():
    build = os.path.abspath(sys.argv[1])
    game = os.path.join(build, "game")
    names = sys.argv[2:] or sorted(f[:-6] for f in os.listdir(ROUTES) if f.endswith(".input"))
    work = tempfile.mkdtemp(prefix="milteq-frames-")
    try:
        print("== frame costs (processor time per frame, ms; loading = frames that read files)")
        for name in names:
            lines, loading = run(game, name, work)
            for line in lines:
                print(line)
            if name == "full":
                for r in sorted(loading, reverse=True)[:8]:
                    print("      loading frame %d: %.3f ms (%s)" % (r[1], r[0], r[4]))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
