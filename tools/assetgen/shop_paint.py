"""Painting helpers of the shop pictures: masks, ramp shading lit from the top left, room light,
wall and wood materials, and the few shapes both the rooms and the keepers use.

Everything paints on the story pictures' art canvas (story.Canvas), in art pixels.
"""
from __future__ import annotations

import math

import numpy as np

import common
from story import INK, Canvas, bayer

LEAF = [(26, 66, 34), (48, 112, 50), (86, 160, 70), (150, 206, 110)]
TERRACOTTA = [(110, 50, 30), (168, 86, 50), (210, 126, 76), (236, 170, 120)]


def grid_of(c: Canvas):
    return np.mgrid[0:c.h, 0:c.w]


def pick(c: Canvas, m: np.ndarray, ramp, t: np.ndarray) -> None:
    """Paints m with a ramp by light value t (0..1): hard bands with a narrow dithered seam."""
    n = len(ramp)
    idx = np.floor(np.clip(t, 0, 1) * (n - 1) + 0.5 + (bayer(c.h, c.w) - 0.5) * 0.55)
    idx = np.clip(idx, 0, n - 1).astype(int)
    col = np.array(ramp, np.float32)[idx]
    c.px[m] = col[m]
    c.solid |= m


def shade(c: Canvas, m: np.ndarray, ramp, box=None, vert: float = 1.0, bias: float = 0.0,
          light=(-0.6, -0.7)) -> None:
    """Round-form shading of a mask lit from the top left: the bounding box (or `box`) is taken
    as an ellipsoid; vert < 1 flattens it towards a vertical cylinder."""
    if not m.any():
        return
    if box is None:
        ys, xs = np.nonzero(m)
        box = (xs.min(), ys.min(), xs.max() + 1, ys.max() + 1)
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    rx, ry = max(1.0, (x1 - x0) / 2), max(1.0, (y1 - y0) / 2)
    yy, xx = grid_of(c)
    u = (xx + 0.5 - cx) / rx
    v = (yy + 0.5 - cy) / ry * vert
    nz = np.sqrt(np.clip(1 - (u * u + v * v) * 0.8, 0.04, 1))
    lx, ly, lz = light[0], light[1], 0.8
    n = math.sqrt(lx * lx + ly * ly + lz * lz)
    t = (u * lx + v * ly + nz * lz) / n
    pick(c, m, ramp, t * 0.85 + 0.12 + bias)


def vshade(c: Canvas, m: np.ndarray, ramp, top: float, bottom: float, lo=0.0, hi=1.0) -> None:
    """Light falling off from top to bottom (ceilings, counters, foliage)."""
    yy, _ = grid_of(c)
    t = hi - (hi - lo) * np.clip((yy - top) / max(1.0, bottom - top), 0, 1)
    pick(c, m, ramp, t)


def mask_poly(c: Canvas, pts) -> np.ndarray:
    return c.mask(lambda d: d.polygon([tuple(p) for p in pts], fill=255))


def mask_ellipse(c: Canvas, box) -> np.ndarray:
    return c.mask(lambda d: d.ellipse(box, fill=255))


def mask_rect(c: Canvas, x0, y0, x1, y1) -> np.ndarray:
    m = np.zeros((c.h, c.w), bool)
    m[max(0, int(y0)):max(0, int(y1)), max(0, int(x0)):max(0, int(x1))] = True
    return m


def scallops(c: Canvas, m: np.ndarray, colour, w: int = 8, h: int = 6, phase: int = 0) -> None:
    """Rows of little U-shaped feather or leaf edges over a mask."""
    yy, xx = grid_of(c)
    shift = ((xx // w) % 2) * (h // 2)
    arc = np.abs((xx % w) - (w - 1) / 2) * (h / w) * 0.9
    line = ((yy + shift + phase - np.round(arc).astype(int)) % h) == 0
    c.fill(m & line, colour)


def fade_bottom(c: Canvas, start: int, end_level: float = 0.0) -> None:
    """Darkens the rows from `start` down to the bottom in dithered steps: a figure sinking
    behind the counter."""
    yy, _ = grid_of(c)
    t = np.clip((yy - start) / max(1, c.h - start), 0, 1)
    k = 1.0 - (1.0 - end_level) * t
    q = np.floor(k * 4 + bayer(c.h, c.w)) / 4
    c.px *= np.clip(q, 0, 1)[..., None]


def light_room(c: Canvas, lights, ambient, levels: int = 6) -> None:
    """Multiplies the painted room by its light: an ambient colour plus round pools of light,
    each stepped into dithered bands like the rest of the art."""
    yy, xx = grid_of(c)
    total = np.zeros((c.h, c.w, 3), np.float32)
    total[:] = ambient
    for (lx, ly, r, strength, colour) in lights:
        d = np.sqrt((xx - lx) ** 2 + ((yy - ly) * 1.1) ** 2) / r
        f = np.clip(1 - d, 0, 1) ** 1.4 * strength
        f = np.floor(f * levels + bayer(c.h, c.w)) / levels
        total += f[..., None] * np.array(colour, np.float32)
    c.px[:] = np.clip(c.px * total, 0, 255)


def ashlar(c: Canvas, box, ramp, mortar, seed: str, bw: int = 24, bh: int = 12) -> None:
    """A wall of dressed stone blocks in running bond, each lit on its top and left edge."""
    x0, y0, x1, y1 = box
    rnd = common.rng(seed)
    salt = rnd.randrange(1 << 16)
    yy, xx = grid_of(c)
    row = (yy - y0) // bh
    off = (row % 2) * (bw // 2)
    col = (xx - x0 + off) // bw
    lx, ly = (xx - x0 + off) % bw, (yy - y0) % bh
    h = (row * 7919 + col * 104729 + salt) % 7
    m = mask_rect(c, x0, y0, x1, y1)
    r = np.array(ramp, np.float32)
    body = np.where((h < 3)[..., None], r[1], r[2])
    body = np.where(((h == 6) & (bayer(c.h, c.w) < 0.25))[..., None], r[1], body)
    speck = (bayer(c.h, c.w) < 0.07) & (((xx * 13 + yy * 7 + salt) % 11) < 3)
    body = np.where(speck[..., None], r[0], body)
    body = np.where(((ly == 1) | (lx == 1))[..., None], r[3], body)
    body = np.where(((ly == bh - 1) | (lx == bw - 1))[..., None], r[0], body)
    body = np.where(((ly == 0) | (lx == 0))[..., None], np.array(mortar, np.float32), body)
    c.px[m] = body[m]
    c.solid |= m


def cobbles(c: Canvas, box, ramp, mortar, seed: str, cell: int = 11) -> None:
    """Rounded field stones set in mortar: a cell pattern with jittered centres."""
    x0, y0, x1, y1 = box
    rnd = common.rng(seed)
    pts = []
    for gy in range(y0 - cell, y1 + cell, cell):
        for gx in range(x0 - cell, x1 + cell, cell):
            pts.append((gx + rnd.uniform(0, cell), gy + rnd.uniform(0, cell), rnd.randrange(3)))
    yy, xx = grid_of(c)
    m = mask_rect(c, x0, y0, x1, y1)
    best = np.full((c.h, c.w), 1e9, np.float32)
    second = np.full((c.h, c.w), 1e9, np.float32)
    tone = np.zeros((c.h, c.w), np.int32)
    bdx = np.zeros((c.h, c.w), np.float32)
    bdy = np.zeros((c.h, c.w), np.float32)
    for px, py, k in pts:
        d = (xx - px) ** 2 + (yy - py) ** 2
        closer = d < best
        second = np.where(closer, best, np.minimum(second, d))
        best = np.where(closer, d, best)
        tone = np.where(closer, k, tone)
        bdx = np.where(closer, xx - px, bdx)
        bdy = np.where(closer, yy - py, bdy)
    edge = np.sqrt(second) - np.sqrt(best)
    r = np.array(ramp, np.float32)
    body = r[np.clip(tone, 0, 2) + (tone == 2) * 0]
    lit = (bdx + bdy) < -cell * 0.35
    dark = (bdx + bdy) > cell * 0.45
    body = np.where(lit[..., None], r[np.minimum(tone + 1, 3)], body)
    body = np.where(dark[..., None], r[0], body)
    body = np.where((edge < 1.6)[..., None], np.array(mortar, np.float32), body)
    c.px[m] = body[m]
    c.solid |= m


def plank(c: Canvas, x0, y0, x1, y1, ramp, grain: bool = True) -> np.ndarray:
    """A wooden board: light top edge, dark bottom edge, a few grain lines."""
    m = mask_rect(c, x0, y0, x1, y1)
    c.fill(m, ramp[2])
    c.rect(x0, y0, x1, y0 + 1, ramp[3])
    c.rect(x0, y1 - 1, x1, y1, ramp[0])
    if grain and y1 - y0 > 4:
        yy, xx = grid_of(c)
        g = m & (((xx * 3 + (yy - y0) * 17) % 23) < 5) & (yy > y0 + 1) & (yy < y1 - 1) & \
            (bayer(c.h, c.w) < 0.5)
        c.fill(g, ramp[1])
    return m


def c_grow(m: np.ndarray, n: int) -> np.ndarray:
    g = m.copy()
    for _ in range(n):
        g = common.dilate(g)
    return g


def pot(c: Canvas, x, base, w=10, h=8, ramp=TERRACOTTA) -> np.ndarray:
    m = mask_poly(c, [(x, base - h), (x + w, base - h), (x + w - 2, base), (x + 2, base)])
    shade(c, m, ramp, vert=0.2)
    rim = mask_rect(c, x - 1, base - h - 2, x + w + 1, base - h + 1)
    c.fill(rim, ramp[2])
    c.rect(x - 1, base - h - 2, x + w + 1, base - h - 1, ramp[3])
    c.outline(m | rim, INK)
    return m | rim
