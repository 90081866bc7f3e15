"""Shared helpers of the asset generator: the asset record, pixel-art drawing and file writing.

Every generator module exposes ASSETS (a list of Asset) and generate(out_dir), and must be
deterministic: the same sources give byte-identical files.
"""
from __future__ import annotations

import os
import random
from dataclasses import dataclass

import numpy as np
from PIL import Image, ImageDraw, ImageFont

KEY = (0, 255, 0)          # transparent colour of every picture drawn with transparency
FONT_PATH = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"


@dataclass(frozen=True)
class Asset:
    """One generated file. Images: a grid of cols x rows cells of cell_w x cell_h pixels, of
    which `total` are used (a single picture is one 1 x 1 cell). Sounds: cell fields unused."""
    file: str                 # file name, e.g. "pat_player_RGB.png"
    folder: str = "data"      # "data" or "sound"
    cell_w: int = 0
    cell_h: int = 0
    cols: int = 1
    rows: int = 1
    total: int = 1
    note: str = ""

    @property
    def width(self) -> int:
        return self.cell_w * self.cols

    @property
    def height(self) -> int:
        return self.cell_h * self.rows


def rng(name: str) -> random.Random:
    """A random generator seeded from a name, so every asset is repeatable on its own."""
    seed = 0
    for ch in name.encode("utf-8"):
        seed = (seed * 131 + ch) & 0xFFFFFFFF
    return random.Random(seed)


def new_image(w: int, h: int, fill=KEY) -> Image.Image:
    return Image.new("RGB", (w, h), fill)


def ramp(base, steps: int = 4, light: float = 0.35, dark: float = 0.45):
    """A colour ramp from dark to light around a base colour: [darkest, ..., lightest]."""
    r, g, b = base
    out = []
    for i in range(steps):
        t = i / (steps - 1) if steps > 1 else 0.5
        if t < 0.5:
            k = 1.0 - dark * (1.0 - t * 2)
            c = (r * k, g * k, b * k)
        else:
            k = (t - 0.5) * 2 * light
            c = (r + (255 - r) * k, g + (255 - g) * k, b + (255 - b) * k)
        out.append(tuple(int(round(max(0, min(255, v)))) for v in c))
    return out


def safe_colour(c):
    """Nudges a colour away from the key green so only true key pixels are transparent."""
    r, g, b = (int(v) for v in c[:3])
    if abs(r) <= 24 and g >= 200 and b <= 24:
        return (max(r, 40), min(g, 200), max(b, 40))
    return (r, g, b)


def fix_key(img: Image.Image) -> Image.Image:
    """Makes every pixel either exactly the key green or clearly not green (no near-key
    pixels, no soft edges against the key)."""
    a = np.asarray(img.convert("RGB")).astype(np.int32)
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    exact = (r == 0) & (g == 255) & (b == 0)
    near = (~exact) & (r <= 40) & (g >= 200) & (b <= 40)
    a[near] = (40, 200, 40)
    return Image.fromarray(a.astype(np.uint8), "RGB")


def dilate(mask):
    """A boolean mask grown by one pixel (4-neighbourhood)."""
    grown = mask.copy()
    grown[1:, :] |= mask[:-1, :]
    grown[:-1, :] |= mask[1:, :]
    grown[:, 1:] |= mask[:, :-1]
    grown[:, :-1] |= mask[:, 1:]
    return grown


def erode(mask):
    """A boolean mask shrunk by one pixel (4-neighbourhood)."""
    return ~dilate(~mask)


def outline(img: Image.Image, colour, key=KEY) -> Image.Image:
    """Adds a one-pixel outline in colour around every non-key shape (4-neighbourhood)."""
    a = np.asarray(img.convert("RGB")).copy()
    solid = ~((a[..., 0] == key[0]) & (a[..., 1] == key[1]) & (a[..., 2] == key[2]))
    edge = dilate(solid) & ~solid
    a[edge] = colour
    return Image.fromarray(a, "RGB")


def font(size: int) -> ImageFont.FreeTypeFont:
    return ImageFont.truetype(FONT_PATH, size)


def ensure_dir(path: str) -> None:
    os.makedirs(path, exist_ok=True)


def save(img: Image.Image, out_dir: str, asset: Asset) -> None:
    """Writes an image asset after checking its size against the record. PNG keeps an alpha
    channel only when the picture has one; BMP is written as 24-bit."""
    path = os.path.join(out_dir, asset.folder, asset.file)
    ensure_dir(os.path.dirname(path))
    if img.size != (asset.width, asset.height):
        raise ValueError(f"{asset.file}: made {img.size}, expected {(asset.width, asset.height)}")
    if asset.file.lower().endswith(".bmp"):
        img.convert("RGB").save(path, format="BMP")
    else:
        if img.mode not in ("RGB", "RGBA"):
            img = img.convert("RGBA" if "A" in img.mode else "RGB")
        if img.mode == "RGB":
            img = fix_key(img)
        img.save(path, format="PNG", optimize=False, compress_level=9)


def save_bytes(data: bytes, out_dir: str, asset: Asset) -> None:
    path = os.path.join(out_dir, asset.folder, asset.file)
    ensure_dir(os.path.dirname(path))
    with open(path, "wb") as f:
        f.write(data)


def sheet(asset: Asset, cell_fn) -> Image.Image:
    """Builds a sheet by calling cell_fn(index) -> Image (cell_w x cell_h) for each used cell;
    unused grid cells stay key green."""
    img = new_image(asset.width, asset.height)
    for i in range(asset.total):
        cx, cy = i % asset.cols, i // asset.cols
        cell = cell_fn(i)
        if cell.size != (asset.cell_w, asset.cell_h):
            raise ValueError(f"{asset.file}: cell {i} is {cell.size}")
        img.paste(cell, (cx * asset.cell_w, cy * asset.cell_h))
    return img
