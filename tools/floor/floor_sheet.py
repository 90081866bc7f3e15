#!/usr/bin/python3
"""Renders every floor of the tower with milteq-floor and lays them out on one review sheet.

usage: floor_sheet.py MILTEQ_FLOOR_EXE FLOOR_DIR OUT_DIR
Writes OUT_DIR/NNN.png (whole floors) and OUT_DIR/floors_sheet.png (all of them, a quarter size).
"""
import os
import subprocess
import sys

from PIL import Image, ImageDraw


def main() -> int:
    exe, floor_dir, out_dir = sys.argv[1:4]
    os.makedirs(out_dir, exist_ok=True)
    names = sorted(f[:-4] for f in os.listdir(floor_dir) if f.endswith(".flr"))
    thumbs = []
    for name in names:
        png = os.path.join(out_dir, name + ".png")
        subprocess.run([exe, "render", os.path.join(floor_dir, name + ".flr"), png], check=True)
        img = Image.open(png).convert("RGB")
        thumbs.append((name, img.resize((img.width // 4, img.height // 4), Image.NEAREST)))
    if not thumbs:
        return 0
    cols = 4
    tw, th = thumbs[0][1].size
    label = 18
    sheet = Image.new("RGB", (cols * (tw + 8) + 8, ((len(thumbs) + cols - 1) // cols) * (th + label + 8) + 8),
                      (24, 24, 32))
    draw = ImageDraw.Draw(sheet)
    for i, (name, img) in enumerate(thumbs):
        x = 8 + (i % cols) * (tw + 8)
        y = 8 + (i // cols) * (th + label + 8)
        draw.text((x, y), "floor " + name, fill=(240, 240, 240))
        sheet.paste(img, (x, y + label))
    sheet.save(os.path.join(out_dir, "floors_sheet.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
