#!/usr/bin/python3
"""Draws every generated picture at 1:1 with its name on one contact sheet for review.

usage: contact_sheet.py GAME_DIR OUT.png
"""
from __future__ import annotations

import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import font  # noqa: E402

SHEET_WIDTH = 2048
GAP = 8
LABEL = 16


def main() -> int:
    game_dir, out = sys.argv[1], sys.argv[2]
    entries = []
    with open(os.path.join(game_dir, "asset_manifest.tsv"), encoding="utf-8") as f:
        next(f)
        for line in f:
            name, folder = line.rstrip("\n").split("\t")[:2]
            if folder == "data":
                entries.append(name)
    label_font = font(12)
    placed, x, y, row_h = [], GAP, GAP, 0
    pictures = []
    for name in entries:
        path = os.path.join(game_dir, "data", name)
        if not os.path.exists(path):
            continue
        img = Image.open(path).convert("RGB")
        if img.width > SHEET_WIDTH - 2 * GAP:
            img = img.crop((0, 0, SHEET_WIDTH - 2 * GAP, img.height))
        # Each picture takes at least its label's width, so narrow sheets keep readable names.
        w, h = max(img.width, int(label_font.getlength(name)) + 4), img.height + LABEL
        if x + w > SHEET_WIDTH - GAP:
            x, y, row_h = GAP, y + row_h + GAP, 0
        placed.append((x, y))
        pictures.append((name, img))
        x += w + GAP
        row_h = max(row_h, h)
    height = max(y + row_h + GAP, 64)
    sheet = Image.new("RGB", (SHEET_WIDTH, height), (48, 48, 56))
    draw = ImageDraw.Draw(sheet)
    for (name, img), (px, py) in zip(pictures, placed):
        draw.text((px, py), name, font=label_font, fill=(255, 255, 255))
        sheet.paste(img, (px, py + LABEL))
    sheet.save(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
