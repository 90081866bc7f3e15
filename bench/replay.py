#!/usr/bin/python3
"""Headless replay speed, start-up time and peak memory of the game, for scripts/bench.

Usage: replay.py BUILD_DIR [FRAMES] [RUNS]
Replays FRAMES frames of random play on the typical benchmark floor with and without drawing,
RUNS times each, and prints the median frames per second; times the start-up from process start
to the first title frame; and prints the largest resident memory any of these runs reached.
Times are the processor time the game used (user and system), so other work on a shared
machine does not count; the wall-clock figure is printed beside it.
"""
import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1]
frames = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
headless = os.path.join(build, "game", "milteq-headless")
world = os.path.join(build, "benchworld")

work = tempfile.mkdtemp(prefix="milteq-bench-")
play = os.path.join(work, "play")
title = os.path.join(work, "title")
for base in (play, title):
    os.makedirs(os.path.join(base, "save"))
    for folder in ("data", "sound", "font", "map", "text"):
        os.symlink(os.path.join(world, folder), os.path.join(base, folder))
debug = ("[DebugUse]\r\ndebug.iniを使用するか=1\r\n[MapData]\r\nマップファイル=001\r\n"
         "[PlayerData]\r\nライフポイント=9999\r\nマジックポイント=48\r\n全アイテムON=1\r\n"
         "ブレイズショットLV=3\r\nグラヴィティショットLV=3\r\nマジカルショットLV=3\r\n")
with open(os.path.join(play, "debug.ini"), "wb") as f:
    f.write(debug.encode("cp932"))

rng = random.Random(2026)
keys = ["-", "left", "right", "z", "x", "c", "a", "up", "down", "left+z", "right+x", "down+z",
        "right+a+x", "left+x"]
script = os.path.join(work, "input.txt")
with open(script, "w") as f:
    n = 0
    while n < 10 * frames + 200:
        k = rng.randint(1, 10)
        f.write(f"{k} {rng.choice(keys)}\n")
        n += k


def timed(args):
    """Processor seconds and wall seconds of one run of the game."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([headless] + args, check=True, stdout=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), wall


def median_of(args):
    times = [timed(args) for _ in range(runs)]
    return statistics.median(t[0] for t in times), statistics.median(t[1] for t in times)


startup = median_of(["--base", title, "--frames", "1"])
# The replay's own frames: the time of a long run less that of the debug start alone.
start_play = median_of(["--base", play, "--input", script, "--frames", "120"])
start_blind = median_of(["--base", play, "--input", script, "--frames", "120", "--no-draw"])
drawn = median_of(["--base", play, "--input", script, "--frames", str(frames)])
# Without drawing a frame costs so little that the replay runs ten times as long.
blind = median_of(["--base", play, "--input", script, "--frames", str(10 * frames), "--no-draw"])
peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024

print(f"start-up to the first title frame (process, logo fade frames drawn): "
      f"{startup[0] * 1000:.0f} ms processor, {startup[1] * 1000:.0f} ms wall")
for what, n, run, start in (("drawing", frames, drawn, start_play),
                            ("--no-draw", 10 * frames, blind, start_blind)):
    print(f"headless replay, {what + ':':11s} {(n - 120) / (run[0] - start[0]):8.0f} frames/s "
          f"({n} frames in {run[0]:.2f} s processor, {run[1]:.2f} s wall, start-up included)")
print(f"peak resident memory of the game: {peak_mb:.0f} MB")
subprocess.run(["rm", "-rf", work])
