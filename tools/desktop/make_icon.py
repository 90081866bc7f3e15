"""The game's icon: the witch standing, from the player's own sprite sheet, on a night-violet
tile, as PNGs of whole-multiple sizes (nearest neighbour, so the pixel art stays sharp).

usage: make_icon.py PLAYER_SHEET OUT_DIR SIZE...   (sizes are multiples of 64)
writes OUT_DIR/milteq-SIZE.png for every size.
"""
from __future__ import annotations

import os
import sys

from PIL import Image, ImageDraw

KEY = (0, 255, 0)       # the sprite sheet's transparent colour
CELL = 64               # one sprite cell, and the icon's own pixel size
FILL = (58, 42, 102, 255)
EDGE = (32, 24, 56, 255)
STAR = (216, 176, 255, 255)


def witch(sheet_path: str) -> Image.Image:
    """The first cell of the sheet (standing, facing right), green keyed out."""
    sheet = Image.open(sheet_path).convert("RGB")
    cell = sheet.crop((0, 0, CELL, CELL)).convert("RGBA")
    cell.putdata([(r, g, b, 0) if (r, g, b) == KEY else (r, g, b, 255) for r, g, b, _ in cell.getdata()])
    return cell


def tile() -> Image.Image:
    """A rounded night-violet tile with a dark edge and two small stars."""
    img = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, CELL - 1, CELL - 1), radius=9, fill=FILL, outline=EDGE, width=2)
    for x, y in ((10, 12), (52, 20)):
        d.point([(x, y), (x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)], fill=STAR)
    return img


def icon(sheet_path: str) -> Image.Image:
    sprite = witch(sheet_path)
    box = sprite.getbbox() or (0, 0, CELL, CELL)
    figure = sprite.crop(box)
    img = tile()
    # Centred across, standing on the tile's lower edge.
    x = (CELL - figure.width) // 2
    y = max(2, CELL - 3 - figure.height)
    img.alpha_composite(figure, (x, y))
    return img


def main(argv: list[str]) -> int:
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    sheet, out_dir, sizes = argv[1], argv[2], [int(s) for s in argv[3:]]
    os.makedirs(out_dir, exist_ok=True)
    base = icon(sheet)
    for size in sizes:
        if size % CELL:
            print(f"make_icon.py: {size} is not a multiple of {CELL}", file=sys.stderr)
            return 2
        base.resize((size, size), Image.NEAREST).save(os.path.join(out_dir, f"milteq-{size}.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
