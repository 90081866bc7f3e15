"""Floor tile sheets (chip_tower1..4.png) and floor backgrounds (bg_tower1..4.png) of the tower's areas.

The meaning of every tile number comes from content/tiles/tiles.tsv (tile, name, attr, code, note;
the floor tools read the same table) and the colours and looks of each area from
content/tiles/areas.tsv. Each tile is drawn by the painter registered under its name, with the
area's palette, so the three sheets differ in material and mood but never in meaning.
Light falls from the top left; shapes that meet air get a 1-pixel outline in the area's ink;
everything around a shape that is not a full wall is key green.
"""
from __future__ import annotations

import math
import os
from dataclasses import dataclass

import numpy as np
from PIL import Image, ImageDraw

import common
from common import KEY, Asset

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content", "tiles"))
TABLE_FILE = os.path.join(CONTENT, "tiles.tsv")
AREAS_FILE = os.path.join(CONTENT, "areas.tsv")

S = 32                      # cell size
SHEET_COLS, SHEET_ROWS, TILE_COUNT = 8, 28, 224
BG_W, BG_H = 640, 480
AREA_NUMBERS = (1, 2, 3, 4, 5)

ASSETS = ([Asset(f"chip_tower{n}.png", "data", S, S, SHEET_COLS, SHEET_ROWS, TILE_COUNT,
                 f"floor tiles of tower area {n}") for n in AREA_NUMBERS]
          + [Asset(f"bg_tower{n}.png", "data", BG_W, BG_H, 1, 1, 1,
                   f"floor background of tower area {n}") for n in AREA_NUMBERS])

# Tiles whose number the game itself relies on; the table must keep them where they are.
FIXED = {
    0: "nothing", 1: "block", 2: "lift_moving", 3: "lift_blinking", 7: "ledge", 28: "warp_block",
    29: "wall_block", 30: "spring", 36: "ice", 37: "oneway_wall_left", 38: "oneway_wall_right",
    44: "chain_open_0", 45: "chain_closed_0", 52: "chain_open_1", 53: "chain_closed_1",
    60: "chain_open_2", 61: "chain_closed_2", 68: "pipe_right_bottom", 69: "pipe_left_bottom",
    70: "pipe_right_top", 71: "pipe_left_top", 76: "pipe", 77: "pipe_upright",
    78: "revealed_block", 79: "switch_block", 92: "spikes_floor", 93: "spikes_ceiling",
    94: "spikes_left", 95: "spikes_right", 209: "shop", 210: "map_door_0_top",
    211: "map_door_1_top", 212: "map_door_2_top", 213: "map_door_3_top", 214: "door",
    217: "shop_bottom", 218: "map_door_0_bottom", 219: "map_door_1_bottom",
    220: "map_door_2_bottom", 221: "map_door_3_bottom", 222: "door_bottom",
}

# Colours that carry a meaning keep it in every area.
MAGIC = (236, 128, 214)          # the player's conjured block
EYE = (70, 204, 190)             # blocks shown by the True Eye
SWITCH = (244, 150, 40)          # everything the floor switch changes
CHAIN = [(226, 58, 70), (58, 124, 240), (244, 204, 48)]   # chain groups 0, 1, 2
WARP = (96, 224, 255)
WARP2 = (200, 90, 255)
STEEL = (176, 184, 200)
SPRING = (222, 60, 60)
ICE = (150, 214, 240)
CONTACT = (226, 214, 255)        # faint outlines of the touch, landing and head blocks


# ---------------------------------------------------------------------------------------------
# Source tables

@dataclass(frozen=True)
class TileRow:
    tile: int
    name: str
    attr: int
    code: int
    note: str


def read_table(path: str = TABLE_FILE) -> list[TileRow]:
    """The tile meaning table: comment lines start with '#', the header line with 'tile'."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#") or line.startswith("tile\t"):
                continue
            parts = line.split("\t")
            if len(parts) != 5:
                raise ValueError(f"{path}: bad row: {line!r}")
            rows.append(TileRow(int(parts[0]), parts[1], int(parts[2]), int(parts[3]), parts[4]))
    return rows


def check_table(rows: list[TileRow]) -> None:
    """Refuses a table that would give the floors wrong tiles or wrong attributes."""
    if [r.tile for r in rows] != list(range(TILE_COUNT)):
        raise ValueError("tile table: rows must be tiles 0..223 in order")
    names = [r.name for r in rows]
    if len(set(names)) != len(names):
        raise ValueError("tile table: names must be unique")
    for r in rows:
        if FIXED.get(r.tile, r.name) != r.name:
            raise ValueError(f"tile table: tile {r.tile} must be {FIXED[r.tile]}, not {r.name}")
        if r.attr != (r.code if r.code > 50 else 0):
            raise ValueError(f"tile table: tile {r.tile} ({r.name}) attr {r.attr} does not match code {r.code}")
        if r.name not in PAINTERS and not r.name.startswith("spare_"):
            raise ValueError(f"tile table: no painter for {r.name}")


def read_areas(path: str = AREAS_FILE) -> dict[int, dict[str, str]]:
    areas: dict[int, dict[str, str]] = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#") or line.startswith("area\t"):
                continue
            area, key, value = line.split("\t")
            areas.setdefault(int(area), {})[key] = value
    return areas


def hex_colour(s: str):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))


class Palette:
    """One area's colours: ramp(key) is a 4-step ramp [dark .. light] as an array."""

    def __init__(self, area: int, values: dict[str, str]):
        self.area = area
        self.values = values
        self.ink = np.array(hex_colour(values["ink"]), np.uint8)
        self._ramps: dict = {}
        self.seed = f"area{area}"

    def word(self, key: str) -> str:
        return self.values[key]

    def colour(self, key: str):
        return hex_colour(self.values[key])

    def ramp(self, key) -> np.ndarray:
        if key not in self._ramps:
            base = key if isinstance(key, tuple) else self.colour(key)
            self._ramps[key] = make_ramp(base)
        return self._ramps[key]


def make_ramp(base, light=0.38, dark=0.5) -> np.ndarray:
    return np.array([common.safe_colour(c) for c in common.ramp(base, 4, light, dark)], np.uint8)


# ---------------------------------------------------------------------------------------------
# Pixel helpers on 32 x 32 cells

YY, XX = np.mgrid[0:S, 0:S]
BAYER = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]], float)
THRESH = (np.tile(BAYER, (S // 4, S // 4)) + 0.5) / 16.0
KEY_ARR = np.array(KEY, np.uint8)


def quant(lv: np.ndarray, thresh=None) -> np.ndarray:
    """Ordered dithering of fractional ramp levels to 0..3."""
    t = THRESH if thresh is None else thresh
    return np.clip(np.floor(lv + t), 0, 3).astype(np.int64)


def value_noise(name: str, gx: int, gy: int, w: int = S, h: int = S) -> np.ndarray:
    """Smooth noise in 0..1 that wraps at the picture's edges (gx x gy lattice)."""
    r = common.rng(name)
    g = np.array([[r.random() for _ in range(gx)] for _ in range(gy)])
    xs = np.arange(w) * gx / w
    ys = np.arange(h) * gy / h
    x0 = np.floor(xs).astype(int)
    y0 = np.floor(ys).astype(int)
    fx = xs - x0
    fy = ys - y0
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    x1 = (x0 + 1) % gx
    y1 = (y0 + 1) % gy
    a = g[np.ix_(y0, x0)] * (1 - fx) + g[np.ix_(y0, x1)] * fx
    b = g[np.ix_(y1, x0)] * (1 - fx) + g[np.ix_(y1, x1)] * fx
    return a * (1 - fy)[:, None] + b * fy[:, None]


def speckle(name: str, w: int = S, h: int = S) -> np.ndarray:
    r = common.rng(name)
    return np.array([[r.random() for _ in range(w)] for _ in range(h)])


def shift(m: np.ndarray, dx: int, dy: int) -> np.ndarray:
    """out[y, x] = m[y - dy, x - dx]; outside counts as empty."""
    out = np.zeros_like(m)
    h, w = m.shape
    out[max(dy, 0):h + min(dy, 0), max(dx, 0):w + min(dx, 0)] = \
        m[max(-dy, 0):h - max(dy, 0), max(-dx, 0):w - max(dx, 0)]
    return out


def edge_top(m):
    return m & ~shift(m, 0, 1)


def edge_bottom(m):
    return m & ~shift(m, 0, -1)


def edge_left(m):
    return m & ~shift(m, 1, 0)


def edge_right(m):
    return m & ~shift(m, -1, 0)


def ring(m):
    """The pixels just outside a shape (4-neighbourhood)."""
    g = m | shift(m, 1, 0) | shift(m, -1, 0) | shift(m, 0, 1) | shift(m, 0, -1)
    return g & ~m


def rect(x0, y0, x1, y1):
    return (XX >= x0) & (XX <= x1) & (YY >= y0) & (YY <= y1)


def disc(cx, cy, r):
    return (XX - cx) ** 2 + (YY - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return ((XX - cx) / rx) ** 2 + ((YY - cy) / ry) ** 2 <= 1.0


def poly(points, w=S, h=S):
    im = Image.new("L", (w, h), 0)
    ImageDraw.Draw(im).polygon([tuple(p) for p in points], fill=1)
    return np.asarray(im).astype(bool)


def lines(points, width=1, w=S, h=S):
    im = Image.new("L", (w, h), 0)
    ImageDraw.Draw(im).line([tuple(p) for p in points], fill=1, width=width)
    return np.asarray(im).astype(bool)


def round_corners(m):
    """Takes the single corner pixel off every convex corner of a shape."""
    corner = (edge_top(m) & edge_left(m)) | (edge_top(m) & edge_right(m)) | \
             (edge_bottom(m) & edge_left(m)) | (edge_bottom(m) & edge_right(m))
    return m & ~corner


def checker(parity=0):
    return ((XX + YY) % 2) == parity


class Cell:
    """A 32 x 32 picture being painted, key green where nothing is."""

    def __init__(self):
        self.a = np.empty((S, S, 3), np.uint8)
        self.a[:] = KEY_ARR

    def empty(self):
        return np.all(self.a == KEY_ARR, axis=2)

    def paint(self, m, colour):
        self.a[m] = np.asarray(colour, np.uint8)

    def clear(self, m):
        self.a[m] = KEY_ARR

    def levels(self, m, ramp, lv):
        """Paints a shape from fractional ramp levels (dithered)."""
        q = quant(lv if isinstance(lv, np.ndarray) else np.full((S, S), float(lv)))
        self.a[m] = ramp[q][m]

    def shape(self, m, ramp, base=2.0, tex=0.0, seed="", bevel=True, ink=None, ink_on_key=False,
              lit=3.0, shade=0.4):
        """A lit shape: light on its top and left edges, shade on the bottom and right, optional
        texture noise, and an outline in ink around it."""
        lv = np.full((S, S), float(base))
        if tex:
            lv += (value_noise(seed or "tex", 8, 8) - 0.5) * 2.0 * tex
        if bevel:
            lv[edge_bottom(m) | edge_right(m)] = shade
            lv[edge_top(m) | edge_left(m)] = lit
        self.levels(m, ramp, lv)
        if ink is not None:
            o = ring(m)
            if ink_on_key:
                o &= self.empty()
            self.paint(o, ink)

    def image(self) -> Image.Image:
        return Image.fromarray(self.a, "RGB")


def darker(c, k=0.6):
    return tuple(int(v * k) for v in c)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# ---------------------------------------------------------------------------------------------
# Wall material: a seamless 32 x 32 texture per area

def wall_texture(p: Palette, ramp_key="stone", variant="") -> np.ndarray:
    """The wall interior colours of the area (tiles seamlessly)."""
    ramp = p.ramp(ramp_key)
    pattern = p.word("pattern")
    seed = f"{p.seed}-{ramp_key}"
    r = common.rng(seed)
    noise = value_noise(seed + "n", 8, 8)
    lv = np.full((S, S), 2.0)
    extra = np.zeros((S, S), bool)          # pixels for the area's growth or inlay
    if pattern == "ashlar":
        tones = {}
        for y in range(S):
            course, yy = divmod(y, 8)
            off = 8 if course % 2 else 0
            for x in range(S):
                xo = (x + off) % S
                bx = xo % 16
                block = (course, xo // 16)
                if block not in tones:
                    tones[block] = 1.75 + r.random() * 0.55
                if yy == 7 or bx == 15:
                    v = 0.2
                else:
                    v = tones[block]
                    if yy == 0:
                        v += 0.9
                    elif bx == 0:
                        v += 0.5
                    if yy == 6:
                        v -= 0.7
                    elif bx == 14:
                        v -= 0.45
                lv[y, x] = v
        lv += (noise - 0.5) * 0.7
        pits = speckle(seed + "p") < 0.035
        lv[pits & (lv > 1)] -= 1.0
    elif pattern == "cobble":
        seeds = [(r.random() * S, r.random() * S) for _ in range(9)]
        d1 = np.full((S, S), 1e9)
        d2 = np.full((S, S), 1e9)
        vx = np.zeros((S, S))
        vy = np.zeros((S, S))
        tone = np.zeros((S, S))
        for i, (sx, sy) in enumerate(seeds):
            dx = (XX + 0.5 - sx + S / 2) % S - S / 2
            dy = (YY + 0.5 - sy + S / 2) % S - S / 2
            d = np.hypot(dx, dy * 1.25)
            closer = d < d1
            d2 = np.where(closer, d1, np.minimum(d2, d))
            vx = np.where(closer, dx, vx)
            vy = np.where(closer, dy, vy)
            tone = np.where(closer, 1.8 + (i * 0.37 % 1.0) * 0.5, tone)
            d1 = np.where(closer, d, d1)
        border = (d2 - d1) < 1.6
        near = (d2 - d1) < 3.0
        lv = tone - (vx + vy) / 16.0 + (noise - 0.5) * 0.5
        lv[near & ~border & (vy < 0)] += 0.6
        lv[near & ~border & (vy > 0)] -= 0.5
        lv[border] = 0.1
        extra = border & (speckle(seed + "m") < 0.55) & (vy > 0)
    elif pattern == "slate":
        # thin split plates laid in long, uneven courses
        y = 0
        course = 0
        while y < S:
            h = (5, 6, 5, 4, 6, 6)[course % 6]
            h = min(h, S - y)
            cuts = sorted({0} | {r.randrange(4, 28) for _ in range(2)})
            shift_x = r.randrange(S)
            tone = 1.7 + r.random() * 0.6
            for yy in range(h):
                for x in range(S):
                    xo = (x + shift_x) % S
                    seg = sum(1 for c in cuts if xo >= c)
                    v = tone + ((seg * 0.21) % 0.4) - yy * 0.1
                    if yy == 0:
                        v += 0.7
                    if yy == h - 1 or xo in cuts:
                        v = 0.25
                    lv[y + yy, x] = v
            y += h
            course += 1
        lv += (noise - 0.5) * 0.6
        extra = (speckle(seed + "g") < 0.01) & (lv > 1.6)
    elif pattern == "strata":
        # layers of packed earth that wave across the cell, pebbles, and roots in the seams
        wave = 1.6 * np.sin(2 * np.pi * (XX + 0.5) / S + 0.8) + 0.9 * np.sin(4 * np.pi * (XX + 0.5) / S)
        depth = (YY + 0.5 + wave) % S
        band, within = np.floor(depth / 8).astype(int), depth % 8
        tone = np.array([2.15, 1.8, 2.35, 1.95])[band % 4]
        lv = tone + 0.7 * (within < 1.2) - 0.6 * (within > 6.8) + (noise - 0.5) * 0.8
        seam = (within > 7.2)
        lv[seam] = 0.3
        pebbles = np.zeros((S, S), bool)
        for _ in range(5):
            px, py, pr = r.random() * S, r.random() * S, 1.2 + r.random() * 1.3
            dx = (XX + 0.5 - px + S / 2) % S - S / 2
            dy = (YY + 0.5 - py + S / 2) % S - S / 2
            d = np.hypot(dx, dy * 1.3)
            pebbles |= d <= pr
            lv[(d <= pr) & (dx + dy < 0)] = 3.2
            lv[(d <= pr) & (dx + dy >= 0)] = 1.4
        extra = seam & (speckle(seed + "root") < 0.5) & ~pebbles
    else:  # brick
        tones = {}
        for y in range(S):
            course, yy = divmod(y, 8)
            off = 16 if course % 2 else 0
            for x in range(S):
                xo = (x + off) % S
                block = (course, 0)
                if block not in tones:
                    tones[block] = 1.7 + r.random() * 0.5
                if yy == 7 or xo == 31:
                    v = 0.15
                else:
                    v = tones[block] + 0.35 - yy * 0.12
                    if yy == 0:
                        v += 0.8
                    if xo == 0:
                        v += 0.5
                lv[y, x] = v
        lv += (noise - 0.5) * 0.5
        extra = (speckle(seed + "g") < 0.006) & (lv > 1.5)
    if variant == "dark":
        # the same stones, shifted and a shade darker, so it still joins the plain wall
        lv = np.roll(lv, (8, 13), (0, 1)) - 0.45
        extra = np.roll(extra, (8, 13), (0, 1))
    img = ramp[quant(lv)]
    if pattern == "cobble":
        moss = p.ramp("trim")
        img[extra] = moss[1 + (speckle(seed + "mm")[extra] < 0.4).astype(int)]
    elif pattern in ("brick", "slate"):
        img[extra] = p.ramp("trim")[3]
    elif pattern == "strata":
        roots = p.ramp("wood")
        img[extra] = roots[1 + (speckle(seed + "rr")[extra] < 0.3).astype(int)]
        glowing = extra & (speckle(seed + "spore") < 0.08)
        img[glowing] = p.ramp("trim")[3]
    return img


_WALLS: dict = {}


def wall_img(p: Palette, variant=""):
    k = (p.area, variant)
    if k not in _WALLS:
        _WALLS[k] = wall_texture(p, "stone", variant)
    return _WALLS[k].copy()


def cap_depth(p: Palette) -> np.ndarray:
    """Thickness of the walkable cap along x (moss hangs in drips)."""
    if p.word("cap") == "moss":
        prof = [3, 3, 4, 5, 6, 5, 4, 3, 3, 4, 4, 3, 3, 4, 6, 7, 6, 4, 3, 3, 3, 4, 5, 4, 3, 3, 4, 5, 7, 5, 4, 3]
        return np.array(prof)
    return np.full(S, 5)


def wall(c: Cell, p: Palette, top=False, bottom=False, left=False, right=False,
         inner=(), variant=""):
    """A wall cell: the area's stone, with a cap and outlines on the sides that meet air."""
    c.a[:] = wall_img(p, variant)
    stone = p.ramp("stone")
    trim = p.ramp("trim")
    ink = p.ink
    cap = p.word("cap")
    if left:
        c.paint(rect(1, 0, 1, 31), stone[3])
        c.paint(rect(2, 0, 2, 31) & checker(0), stone[2])
    if right:
        c.paint(rect(30, 0, 30, 31), stone[0])
        c.paint(rect(29, 0, 29, 31) & checker(1), stone[1])
    if bottom:
        c.paint(rect(0, 30, 31, 30), stone[0])
        c.paint(rect(0, 29, 31, 29) & checker(1), stone[1])
    if top:
        depth = cap_depth(p)
        for x in range(S):
            d = depth[x]
            c.a[1, x] = trim[3]
            for y in range(2, d + 1):
                c.a[y, x] = trim[2] if (y < d or cap == "gilt") else trim[1]
                if cap == "slab" and y == d:
                    c.a[y, x] = trim[1]
            if cap == "gilt":
                c.a[d, x] = trim[0]
                c.a[2, x] = p.ramp("stone")[3] if x % 8 else trim[3]
            c.a[d + 1, x] = stone[0] if (x + d) % 2 == 0 else c.a[d + 1, x]
        if cap == "slab":
            for x in range(0, S, 16):
                c.a[2:5, (x + 11) % S] = trim[1]
        if cap == "moss":
            sp = speckle(p.seed + "cap") < 0.2
            m = rect(0, 2, 31, 7) & sp & (YY <= depth[None, :].repeat(S, 0) - 1)
            c.paint(m, trim[3])
        if left:
            c.paint(rect(1, 1, 1, depth[1]), trim[3])
        if right:
            c.paint(rect(30, 2, 30, depth[30]), trim[1])
        c.paint(rect(0, 0, 31, 0), ink)
    if left:
        c.paint(rect(0, 0, 0, 31), ink)
    if right:
        c.paint(rect(31, 0, 31, 31), ink)
    if bottom:
        c.paint(rect(0, 31, 31, 31), ink)
    for corner, on in (((0, 0), top and left), ((31, 0), top and right),
                       ((0, 31), bottom and left), ((31, 31), bottom and right)):
        if on:
            c.a[corner[1], corner[0]] = KEY_ARR
    depth = cap_depth(p)
    if "tl" in inner:
        c.paint(rect(0, 0, 0, depth[0] + 1), ink)
        c.paint(rect(1, 0, 1, depth[1]), trim[3])
        c.paint(rect(1, 0, 1, 0), ink)
    if "tr" in inner:
        c.paint(rect(31, 0, 31, depth[31] + 1), ink)
        c.paint(rect(30, 0, 30, depth[30]), trim[1])
        c.paint(rect(30, 0, 30, 0), ink)
    if "bl" in inner:
        c.paint(rect(0, 30, 1, 31) & ~rect(1, 30, 1, 30), ink)
    if "br" in inner:
        c.paint(rect(30, 30, 31, 31) & ~rect(30, 30, 30, 30), ink)


def wall_painter(**kw):
    return lambda c, p: wall(c, p, **kw)


def wall_carved(c, p):
    wall(c, p)
    stone = p.ramp("stone")
    m = poly([(16, 6), (26, 16), (16, 26), (6, 16)])
    inner = poly([(16, 10), (22, 16), (16, 22), (10, 16)])
    c.paint(m, stone[1])
    c.paint(edge_top(m) | edge_left(m), stone[0])
    c.paint(edge_bottom(m) | edge_right(m), stone[3])
    c.shape(inner, p.ramp("frame"), 2.0, ink=stone[0])
    c.paint(disc(15.5, 15.5, 1.2), p.ramp("frame")[3])


def wall_grate(c, p):
    wall(c, p)
    stone = p.ramp("stone")
    metal = p.ramp("metal")
    hole = rect(9, 10, 22, 21)
    c.paint(hole, p.ink)
    c.paint(rect(8, 9, 23, 9) | rect(8, 9, 8, 22), stone[0])
    c.paint(rect(8, 22, 23, 22) | rect(23, 9, 23, 22), stone[3])
    for x in (11, 15, 19):
        c.paint(rect(x, 10, x + 1, 21), metal[1])
        c.paint(rect(x, 10, x, 21), metal[3])
    c.paint(rect(9, 15, 22, 15), metal[2])


def secret_wall(c, p):
    # Looks like plain wall; one stone sits a shade off, which sharp eyes may catch.
    wall(c, p)
    stone = p.ramp("stone")
    m = rect(19, 17, 26, 21) & checker(0)
    c.paint(m & ~np.all(c.a == stone[0], axis=2), stone[1])


# ---------------------------------------------------------------------------------------------
# Blocks with a meaning

def bevel_block(c, ramp, ink, face=2.0, depth=2, tex=0.0, seed=""):
    """A full-cell block: ink border, lit top-left bevel, shaded bottom-right bevel."""
    m = round_corners(rect(0, 0, 31, 31))
    c.paint(m, ink)
    inner = rect(1, 1, 30, 30)
    lv = np.full((S, S), float(face))
    if tex:
        lv += (value_noise(seed, 4, 4) - 0.5) * 2 * tex
    for d in range(depth):
        lv[rect(1 + d, 1 + d, 30 - d, 1 + d) | rect(1 + d, 1 + d, 1 + d, 30 - d)] = 3.0 - 0.3 * d
        lv[rect(1 + d, 30 - d, 30 - d, 30 - d) | rect(30 - d, 1 + d, 30 - d, 30 - d)] = 0.2 + 0.5 * d
    c.levels(inner, ramp, lv)


def star_mask(cx, cy, r_out, r_in, n=4, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        rr = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts)


def paint_block(c, p):
    ramp = make_ramp(MAGIC)
    bevel_block(c, ramp, darker(MAGIC, 0.35), 1.7, 3, tex=0.3, seed="block")
    facet = poly([(8, 8), (23, 8), (23, 23), (8, 23)])
    c.levels(facet, ramp, 1.5 + (XX < YY) * -0.3 + 0.0)
    c.paint(star_mask(15.5, 15.5, 7, 2.2), ramp[3])
    c.paint(rect(15, 15, 16, 16), (255, 255, 255))
    c.paint(rect(4, 4, 5, 4) | rect(4, 4, 4, 5), (255, 255, 255))


def glyph(kind: int, cx=15.5, cy=15.5, r=6.0):
    """The chain group's shape: 0 circle, 1 diamond, 2 triangle."""
    if kind == 0:
        return disc(cx, cy, r)
    if kind == 1:
        return poly([(cx, cy - r - 1), (cx + r + 1, cy), (cx, cy + r + 1), (cx - r - 1, cy)])
    return poly([(cx, cy - r - 1), (cx + r + 1.5, cy + r), (cx - r - 1.5, cy + r)])


def chain_closed(group):
    def paint(c, p):
        col = CHAIN[group]
        ramp = make_ramp(col)
        bevel_block(c, ramp, p.ink, 1.8, 3)
        g = glyph(group)
        c.paint(ring(g), ramp[0])
        c.shape(g, ramp, 2.6, lit=3.0, shade=1.6)
        c.paint(disc(15.5, 15.5, 1.5) if group != 2 else rect(15, 16, 16, 17), ramp[0])
        for x, y in ((5, 5), (26, 5), (5, 26), (26, 26)):
            c.paint(rect(x, y, x, y), ramp[0])
            c.paint(rect(x - 1, y - 1, x - 1, y - 1), ramp[3])
    return paint


def chain_open(group):
    def paint(c, p):
        col = CHAIN[group]
        ramp = make_ramp(col)
        frame = rect(1, 1, 30, 30) & ~rect(3, 3, 28, 28)
        dash = ((XX + YY) // 3) % 2 == 0
        c.paint(frame & dash, ramp[2])
        c.paint(frame & dash & (rect(1, 1, 30, 1) | rect(1, 1, 1, 30)), ramp[3])
        g = glyph(group, r=5.0)
        c.paint(ring(g) & checker(0), ramp[2])
        c.paint(g & checker(0) & ~edge_top(g), ramp[1])
        o = ring(~c.empty()) & c.empty()
        c.paint(o & checker(1), p.ink)
    return paint


def chain_switch(groups):
    def paint(c, p):
        metal = make_ramp((118, 112, 132))
        bevel_block(c, metal, p.ink, 1.6, 2)
        # rivets
        for x, y in ((4, 4), (27, 4), (4, 27), (27, 27)):
            c.paint(rect(x, y, x, y), metal[3])
            c.paint(rect(x + 1, y + 1, x + 1, y + 1), metal[0])
        orb = disc(15.5, 15.5, 9.0)
        c.paint(ring(orb), p.ink)
        c.paint(disc(15.5, 15.5, 10.5) & ~orb & ~ring(orb), metal[3])
        ang = np.arctan2(YY + 0.5 - 16, XX + 0.5 - 16)
        n = len(groups)
        sector = np.floor(((ang + math.pi / 2) % (2 * math.pi)) / (2 * math.pi / n)).astype(int)
        for i, g in enumerate(groups):
            ramp = make_ramp(CHAIN[g])
            part = orb & (sector == i)
            lv = 2.2 - ((XX - 12) ** 2 + (YY - 12) ** 2) / 90.0
            c.levels(part, ramp, lv)
        if n > 1:
            c.paint(orb & ring(sector == 0) & (sector != 0), p.ink)
        c.paint(rect(11, 10, 12, 11), (255, 255, 255))
        c.paint(rect(13, 9, 13, 9), (255, 255, 255))
    return paint


def warp_block(c, p):
    frame = make_ramp((92, 80, 128))
    bevel_block(c, frame, p.ink, 1.6, 2)
    hole = round_corners(rect(5, 5, 26, 26))
    c.paint(hole, (24, 16, 48))
    c.paint(ring(hole), frame[0])
    cyan = make_ramp(WARP)
    pink = make_ramp(WARP2)
    for arm, ramp in ((0, cyan), (1, pink)):
        pts = []
        for i in range(40):
            t = i / 39.0
            a = arm * math.pi + t * 3.2 * math.pi
            rr = 1.0 + t * 10.0
            pts.append((15.5 + rr * math.cos(a), 15.5 + rr * math.sin(a)))
        m = lines(pts, 2) & hole
        c.paint(m, ramp[2])
        c.paint(m & checker(0) & (YY < 16), ramp[3])
    c.paint(rect(15, 15, 16, 16), (255, 255, 255))
    # the arrow on top tells where the player lands
    up = poly([(15.5, 0.5), (20.5, 4.5), (10.5, 4.5)])
    c.paint(up, cyan[3])
    c.paint(edge_bottom(up), cyan[1])


def revealed_block(c, p):
    ramp = make_ramp(EYE)
    bevel_block(c, ramp, p.ink, 1.7, 3, tex=0.25, seed="eye")
    eye = ellipse(15.5, 15.5, 9.5, 5.5)
    c.paint(ring(eye), ramp[0])
    c.paint(eye, (236, 248, 240))
    c.paint(disc(15.5, 15.5, 3.6), ramp[0])
    c.paint(disc(15.5, 15.5, 1.6), p.ink)
    c.paint(rect(14, 13, 14, 13), (255, 255, 255))


def switch_block(c, p):
    ramp = make_ramp((96, 100, 116))
    bevel_block(c, ramp, p.ink, 1.7, 2)
    amber = make_ramp(SWITCH)
    stripes = rect(3, 3, 28, 28) & ~rect(6, 6, 25, 25)
    c.paint(stripes & (((XX + YY) // 4) % 2 == 0), amber[2])
    c.paint(stripes & (((XX + YY) // 4) % 2 == 1), p.ink)
    plate = rect(7, 7, 24, 24)
    c.shape(plate, ramp, 2.0)
    switch_sigil(c, amber, p.ink)


def switch_sigil(c, amber, ink, cx=15.5, cy=15.5):
    """The floor switch's mark: a round button with a notch."""
    b = disc(cx, cy, 5.0)
    c.paint(ring(b), ink)
    c.levels(b, amber, 2.3 - ((XX - cx + 2) ** 2 + (YY - cy + 2) ** 2) / 30.0)
    c.paint(rect(int(cx), int(cy) - 5, int(cx) + 1, int(cy) - 1), ink)


def ghost(paint_solid):
    """A passable floor-switch cell: an amber see-through ghost of what it becomes."""
    def paint(c, p):
        tmp = Cell()
        paint_solid(tmp, p)
        solid = ~tmp.empty()
        amber = make_ramp(SWITCH)
        tint = (tmp.a.astype(int) * 45 + np.array(amber[2], int) * 55) // 100
        body = solid & checker(0)
        c.a[body] = tint[body].astype(np.uint8)
        outline = edge_top(solid) | edge_left(solid) | edge_bottom(solid) | edge_right(solid)
        c.paint(outline & (((XX + YY) // 2) % 2 == 0), amber[3])
        c.clear(outline & (((XX + YY) // 2) % 2 == 1))
    return paint


def barrier(becomes=None):
    """A solid floor-switch barrier: amber-framed bars; a small mark shows what it becomes."""
    def paint(c, p):
        metal = make_ramp((84, 80, 98))
        amber = make_ramp(SWITCH)
        bevel_block(c, metal, p.ink, 1.2, 1)
        c.paint(rect(1, 1, 30, 4), amber[2])
        c.paint(rect(1, 1, 30, 1), amber[3])
        c.paint(rect(1, 27, 30, 30), amber[1])
        c.paint(rect(1, 30, 30, 30), amber[0])
        c.paint(rect(1, 5, 30, 5) | rect(1, 26, 30, 26), p.ink)
        for x in (4, 10, 16, 22, 27):
            bar = rect(x, 6, x + 2, 25)
            c.paint(bar, metal[2])
            c.paint(rect(x, 6, x, 25), metal[3])
            c.paint(rect(x + 2, 6, x + 2, 25), metal[0])
        switch_sigil(c, amber, p.ink, 15.5, 15.5)
        if becomes is not None:
            tmp = Cell()
            PAINTERS[becomes](tmp, p)
            small = tmp.image().resize((8, 8), Image.NEAREST)
            sa = np.asarray(small)
            keep = ~np.all(sa == KEY_ARR, axis=2)
            region = c.a[22:30, 22:30]
            region[keep] = sa[keep]
            c.paint(rect(21, 21, 30, 21) | rect(21, 21, 21, 30), p.ink)
    return paint


def contact_block(kind):
    """Touch, landing and head blocks: faint corner marks of a block, and a bar with a dot on the
    side that makes it solid. Never a triangle: triangles are the spikes' shape."""
    def paint(c, p):
        pale = np.array(CONTACT, np.uint8)
        dim = np.array(mix(CONTACT, MAGIC, 0.5), np.uint8)
        corners = np.zeros((S, S), bool)
        for x0, y0, sx, sy in ((1, 1, 1, 1), (30, 1, -1, 1), (1, 30, 1, -1), (30, 30, -1, -1)):
            corners |= rect(min(x0, x0 + 5 * sx), y0, max(x0, x0 + 5 * sx), y0)
            corners |= rect(x0, min(y0, y0 + 5 * sy), x0, max(y0, y0 + 5 * sy))
        c.paint(corners, pale)
        c.paint(ring(corners) & rect(0, 0, 31, 31) & checker(0), dim)
        c.paint(checker(0) & ((XX % 6 == 3) & (YY % 6 == 3)) & rect(4, 4, 27, 27), dim)
        if kind == "touch":
            marks = [rect(3, 10, 4, 21) | disc(8, 16, 1.6), rect(27, 10, 28, 21) | disc(23, 16, 1.6)]
        elif kind == "landing":
            marks = [rect(10, 3, 21, 4) | disc(16, 8, 1.6)]
        else:
            marks = [rect(10, 27, 21, 28) | disc(16, 23, 1.6)]
        for a in marks:
            c.paint(ring(a), dim)
            c.paint(a, pale)
    return paint


# ---------------------------------------------------------------------------------------------
# Floors, ledges, lifts, springs, ice, spikes, pipes

def ledge_top(c, p, x0=0, x1=31, thick=7):
    """A slab at the top of the cell that feet can stand on."""
    key = "wood" if p.word("cap") == "slab" else "frame"
    ramp = p.ramp(key)
    m = rect(x0, 1, x1, thick)
    lv = np.full((S, S), 2.0) + (value_noise(p.seed + "ledge", 8, 2) - 0.5) * 0.8
    lv[YY == 1] = 3.0
    lv[YY == thick] = 0.5
    lv[YY == thick - 1] = 1.3
    c.levels(m, ramp, lv)
    if key == "wood":
        for x in range(x0 + 7, x1, 12):
            c.paint(rect(x, 2, x, thick - 1), ramp[0])
            c.paint(rect(x + 2, 3, x + 2, 3), ramp[0])
    else:
        c.paint(m & (YY == 3) & (XX % 8 == 2), ramp[3])
    if p.word("cap") == "moss":
        moss = p.ramp("trim")
        c.paint(m & (YY <= 2 + (XX * 7 % 5 == 0)), moss[2])
        c.paint(m & (YY == 1), moss[3])
    c.paint(rect(x0, 0, x1, 0) | rect(x0, thick + 1, x1, thick + 1), p.ink)
    if x0 > 0:
        c.paint(rect(x0 - 1, 1, x0 - 1, thick), p.ink)
        c.clear(rect(x0, 0, x0, 0) | rect(x0, thick + 1, x0, thick + 1))
        c.paint(rect(x0, 1, x0, thick), p.ink)
        c.paint(rect(x0 + 1, 1, x0 + 1, thick - 1), ramp[3])
    if x1 < 31:
        c.paint(rect(x1 + 1, 1, x1 + 1, thick), p.ink)
        c.clear(rect(x1, 0, x1, 0) | rect(x1, thick + 1, x1, thick + 1))
        c.paint(rect(x1, 1, x1, thick), p.ink)
        c.paint(rect(x1 - 1, 1, x1 - 1, thick - 1), ramp[0])
    # a dithered shadow under the slab says "thin, you can pass below"
    c.paint(rect(max(x0, 1), thick + 2, min(x1, 30), thick + 2) & checker(0), darker(ramp[0], 0.7))


def ledge(c, p):
    ledge_top(c, p)


def ledge_end(side):
    def paint(c, p):
        if side == "left":
            ledge_top(c, p, 3, 31)
            brace = lines([(6, 9), (16, 19), (16, 9)], 2)
        else:
            ledge_top(c, p, 0, 28)
            brace = lines([(25, 9), (15, 19), (15, 9)], 2)
        metal = p.ramp("metal")
        c.paint(brace, metal[1])
        c.paint(ring(brace) & c.empty(), p.ink)
    return paint


def lift_moving(c, p):
    metal = p.ramp("metal")
    plate = rect(0, 1, 31, 8)
    lv = np.full((S, S), 2.0)
    lv[YY == 1] = 3
    lv[YY >= 7] = 0.8
    c.levels(plate, metal, lv)
    c.paint(rect(0, 0, 31, 0) | rect(0, 9, 31, 9), p.ink)
    c.paint(rect(0, 1, 0, 8) | rect(31, 1, 31, 8), p.ink)
    c.clear(rect(0, 0, 0, 0) | rect(31, 0, 31, 0) | rect(0, 9, 0, 9) | rect(31, 9, 31, 9))
    stripes = rect(2, 4, 29, 6)
    c.paint(stripes & (((XX - YY) // 3) % 2 == 0), (236, 196, 60))
    c.paint(stripes & (((XX - YY) // 3) % 2 == 1), (52, 44, 40))
    for x in (3, 28):
        c.paint(rect(x, 2, x, 2), metal[3])
    # running gear under the plate
    wheel = disc(15.5, 13.5, 3.6)
    hub = rect(12, 10, 19, 10)
    c.paint(hub, metal[0])
    c.shape(wheel, metal, 2.0, ink=p.ink, ink_on_key=True)
    c.paint(rect(15, 13, 16, 14), p.ink)


def lift_blinking(c, p):
    glow = p.ramp("glow")
    slab = rect(1, 1, 30, 7)
    lv = 2.2 + (value_noise(p.seed + "blink", 8, 2) - 0.5)
    lv = np.where(YY == 1, 3.0, lv)
    lv = np.where(YY == 7, 1.0, lv)
    c.levels(slab, glow, lv)
    c.paint(ring(slab), p.ink)
    c.clear(rect(0, 0, 0, 0) | rect(31, 0, 31, 0) | rect(0, 8, 0, 8) | rect(31, 8, 31, 8))
    for x in (6, 15, 24):
        c.paint(star_mask(x + 0.5, 4.5, 2.6, 0.9), (255, 255, 255))
    fade = rect(3, 9, 28, 15)
    c.paint(fade & (checker(0)) & (speckle(p.seed + "bl") < 0.5 - (YY - 9) * 0.07), glow[2])


def lift_stopper(c, p):
    metal = p.ramp("metal")
    pole = rect(14, 9, 17, 30)
    c.shape(pole, metal, 2.0, ink=p.ink)
    head = round_corners(rect(10, 3, 21, 9))
    c.paint(head, (236, 236, 236))
    c.paint(head & (((XX - YY) // 3) % 2 == 0), (210, 50, 50))
    c.paint(ring(head), p.ink)
    foot = rect(11, 29, 20, 31)
    c.shape(foot, metal, 1.4, ink=p.ink)


def spring(c, p):
    red = make_ramp(SPRING)
    steel = make_ramp(STEEL)
    pad = round_corners(rect(1, 1, 30, 6))
    c.shape(pad, red, 2.0, ink=p.ink)
    c.paint(rect(4, 2, 10, 2), (255, 220, 220))
    for i in range(4):
        y = 9 + i * 4
        coil = poly([(6, y + 2), (25, y), (25, y + 2), (6, y + 4)])
        c.shape(coil, steel, 2.0, ink=p.ink, ink_on_key=True)
    base = round_corners(rect(3, 26, 28, 31))
    c.shape(base, p.ramp("metal"), 1.6, ink=p.ink)


def ice(c, p):
    ramp = make_ramp(ICE, light=0.6)
    bevel_block(c, ramp, darker(ICE, 0.3), 2.0, 2, tex=0.35, seed="ice")
    shine = lines([(7, 24), (22, 9)], 2) | lines([(14, 26), (26, 14)], 1)
    c.paint(shine & rect(3, 3, 28, 28), (250, 254, 255))
    c.paint(rect(4, 4, 8, 4) | rect(4, 4, 4, 7), (255, 255, 255))
    # frost along the top edge: ice reads as slippery at a glance
    c.paint(rect(2, 1, 29, 1), (255, 255, 255))
    c.paint(rect(2, 2, 29, 2) & checker(0), (235, 248, 255))


def crumbling_floor(c, p):
    ramp = p.ramp("frame")
    rr = common.rng(p.seed + "crumb")
    bottom = [18 + int(4 * abs(math.sin(x * 0.9 + 1))) + rr.randint(0, 2) for x in range(S)]
    m = (YY >= 1) & (YY <= np.array(bottom)[None, :])
    m &= rect(0, 0, 31, 31)
    c.shape(m, ramp, 2.0, tex=0.5, seed=p.seed + "crm", ink=p.ink, ink_on_key=True)
    c.paint(rect(0, 0, 31, 0), p.ink)
    # many small cracks and pits
    for x0, y0, pts in ((5, 4, [(5, 4), (8, 9), (6, 14)]), (17, 3, [(17, 3), (15, 8), (19, 12), (17, 17)]),
                        (26, 5, [(26, 5), (28, 10), (25, 15)])):
        cr = lines(pts, 1)
        c.paint(cr & m, p.ink)
        c.paint(shift(cr, 1, 0) & m & ~cr, ramp[3])
    pits = (speckle(p.seed + "pit") < 0.06) & m & (YY > 3)
    c.paint(pits, ramp[0])
    for x, y in ((8, 25), (20, 27), (13, 29), (26, 24)):
        peb = rect(x, y, x + 1, y + 1)
        c.paint(peb, ramp[1])
        c.paint(rect(x, y, x, y), ramp[3])


def spikes(direction):
    def paint(c, p):
        steel = make_ramp(STEEL, light=0.55)
        base_ramp = p.ramp("metal")
        masks = []
        for i in range(4):
            a = 8 * i + 1
            if direction == "up":
                masks.append((poly([(a - 0.5, 26), (a + 6.5, 26), (a + 3, 4)]), a + 3, "x"))
            elif direction == "down":
                masks.append((poly([(a - 0.5, 5), (a + 6.5, 5), (a + 3, 27)]), a + 3, "x"))
            elif direction == "left":
                masks.append((poly([(26, a - 0.5), (26, a + 6.5), (4, a + 3)]), a + 3, "y"))
            else:
                masks.append((poly([(5, a - 0.5), (5, a + 6.5), (27, a + 3)]), a + 3, "y"))
        allm = np.zeros((S, S), bool)
        for m, axis, ax in masks:
            pos = XX if ax == "x" else YY
            lv = np.where(pos < axis, 2.8, np.where(pos == axis, 2.0, 0.9))
            c.levels(m, steel, lv)
            allm |= m
        if direction == "up":
            base = rect(0, 25, 31, 31)
        elif direction == "down":
            base = rect(0, 0, 31, 6)
        elif direction == "left":
            base = rect(25, 0, 31, 31)
        else:
            base = rect(0, 0, 6, 31)
        c.shape(base, base_ramp, 1.5, ink=None)
        c.paint(ring(allm | base) & rect(0, 0, 31, 31), p.ink)
        c.paint(ring(base) & allm, p.ink)
        # tips shine, and a red band on the base says "danger"
        for m, axis, ax in masks:
            tip = m & ~shift(m, 0, 1) if direction == "up" else None
            if tip is not None:
                c.paint(tip, (255, 255, 255))
        band = {"up": rect(0, 28, 31, 29), "down": rect(0, 2, 31, 3),
                "left": rect(28, 0, 29, 31), "right": rect(2, 0, 3, 31)}[direction]
        c.paint(band & (((XX + YY) // 3) % 2 == 0), (200, 44, 44))
        c.paint(band & (((XX + YY) // 3) % 2 == 1), (40, 30, 30))
        c.paint(ring(base) & ~allm & rect(0, 0, 31, 31), p.ink)
    return paint


def pipe(opens: str):
    """Pipes: opens is two of 'l', 'r', 't', 'b'."""
    def paint(c, p):
        metal = p.ramp("metal")
        lv = np.zeros((S, S))
        px, py = XX + 0.5, YY + 0.5
        if opens == "lr":
            m = rect(0, 8, 31, 23)
            s = (py - 16) / 8
            nx, ny = np.zeros_like(px), np.ones_like(py)
        elif opens == "tb":
            m = rect(8, 0, 23, 31)
            s = (px - 16) / 8
            nx, ny = np.ones_like(px), np.zeros_like(py)
        else:
            cx = 32.0 if "r" in opens else 0.0
            cy = 32.0 if "b" in opens else 0.0
            d = np.hypot(px - cx, py - cy)
            m = (d >= 8) & (d < 24)
            s = (d - 16) / 8
            nx, ny = (px - cx) / d, (py - cy) / d
        # the surface faces (s * n); light comes from the top left
        facing = -(s * nx + s * ny) / math.sqrt(2)
        lv = 1.9 + 1.5 * facing - 0.5 * s * s
        c.levels(m, metal, lv)
        c.paint(ring(m), p.ink)
        # a flange at every open end; in a bend it stays flush with the inside of the curve,
        # so the bend's inner corner shows
        lo, hi = 5, 26
        for side in opens:
            if len(set(opens) & {"l", "r"}) == 1:
                inner_far = ("b" in opens) if side in "lr" else ("r" in opens)
                lo, hi = (5, 23) if inner_far else (8, 26)
            f = {"l": rect(0, lo, 3, hi), "r": rect(28, lo, 31, hi),
                 "t": rect(lo, 0, hi, 3), "b": rect(lo, 28, hi, 31)}[side]
            c.shape(f, metal, 2.2, ink=p.ink)
            bolt = {"l": [(1, lo + 2), (1, hi - 2)], "r": [(30, lo + 2), (30, hi - 2)],
                    "t": [(lo + 2, 1), (hi - 2, 1)], "b": [(lo + 2, 30), (hi - 2, 30)]}[side]
            for x, y in bolt:
                c.paint(rect(x, y, x, y), metal[0])
        if opens not in ("lr", "tb"):
            c.paint(ring(m) & c.empty(), p.ink)
    return paint


def oneway_wall(direction):
    """One-way walls: two posts with a shimmering see-through field and big chevrons pointing
    the way the wall lets the player go. Stacked cells join into one gate."""
    def paint(c, p):
        glow = p.ramp("glow")
        post = p.ramp("metal")
        field = rect(4, 0, 27, 31)
        c.paint(field & (XX % 4 == 1) & ((YY + XX) % 2 == 0), glow[1])
        c.paint(field & (XX % 4 == 3) & (YY % 6 == 0), glow[2])
        for x0 in (0, 28):
            m = rect(x0, 0, x0 + 3, 31)
            lv = np.where(XX == x0, 3.0, np.where(XX == x0 + 3, 0.5, 2.0))
            c.levels(m, post, lv)
            c.paint(rect(x0, 0, x0 + 3, 0) | rect(x0, 15, x0 + 3, 15), post[0])
        c.paint(rect(0, 0, 0, 31) | rect(31, 0, 31, 31), p.ink)
        for cx in (10, 21):
            if direction == "left":
                chev = poly([(cx - 6, 15.5), (cx + 1, 7), (cx + 5, 7), (cx - 2, 15.5), (cx + 5, 24), (cx + 1, 24)])
            else:
                chev = poly([(cx + 6, 15.5), (cx - 1, 7), (cx - 5, 7), (cx + 2, 15.5), (cx - 5, 24), (cx - 1, 24)])
            c.paint(ring(chev), p.ink)
            c.paint(chev, glow[3])
            c.paint(chev & (YY > 15), glow[2])
    return paint


# ---------------------------------------------------------------------------------------------
# Breakable walls: the area's wall with deep cracks

def cracked(look):
    def paint(c, p):
        wall(c, p, top=True, bottom=True, left=True, right=True)
        stone = p.ramp("stone")
        r = common.rng(f"crack{look}")
        paths = {
            0: [[(16, 2), (13, 9), (18, 15), (12, 22), (15, 29)], [(18, 15), (27, 12)], [(13, 9), (4, 12)],
                [(12, 22), (5, 26)]],
            1: [[(3, 6), (11, 11), (15, 17), (24, 21), (29, 27)], [(15, 17), (12, 27)], [(11, 11), (19, 4)],
                [(24, 21), (28, 14)]],
            2: [[(4, 26), (10, 18), (15, 16), (22, 9), (28, 4)], [(15, 16), (21, 22), (27, 24)], [(10, 18), (5, 11)],
                [(22, 9), (17, 3)]],
        }[look % 3]
        for path in paths:
            w = 2 if path is paths[0] else 1
            cr = lines(path, w)
            c.paint(shift(cr, 1, 1) & ~cr & rect(2, 6, 29, 29), stone[3])
            c.paint(cr & rect(2, 6, 29, 29), p.ink)
        # chips knocked out of the corners
        for x, y in ((3, 7), (27, 27), (3, 27)):
            if r.random() < 0.8:
                c.paint(rect(x, y, x + 1, y + 1), stone[0])
        if look >= 3:
            # walls hiding something give a faint glint
            for x, y in ((20, 12), (9, 21)):
                c.paint(rect(x, y, x, y), (255, 250, 210))
    return paint


# ---------------------------------------------------------------------------------------------
# Doors, shop, message plaque, map icons

def door_parts(p, top: bool, icon=False, lamp=None):
    c = Cell()
    frame = p.ramp("frame")
    wood = p.ramp("wood")
    metal = p.ramp("metal")
    ink = p.ink
    # the door is 32 x 64: the arch in the top cell, the leaf reaching the floor in the bottom one
    H = 64
    yy, xx = np.mgrid[0:H, 0:S]
    outer = ((xx + 0.5 - 16) ** 2 + (yy + 0.5 - 16) ** 2 <= 15 ** 2) | ((yy >= 16) & (xx >= 1) & (xx <= 30))
    inner = ((xx + 0.5 - 16) ** 2 + (yy + 0.5 - 16) ** 2 <= 11 ** 2) | ((yy >= 16) & (xx >= 5) & (xx <= 26))
    outer &= yy <= 59
    inner &= yy <= 59
    step = (yy >= 58) & (yy <= 63)
    img = np.empty((H, S, 3), np.uint8)
    img[:] = KEY_ARR
    # frame stones (voussoirs)
    ang = np.degrees(np.arctan2(yy + 0.5 - 16, xx + 0.5 - 16))
    joints = (yy < 16) & ((np.abs(((ang + 180) % 30) - 15) > 13.5))
    flv = np.full((H, S), 2.0)
    flv[(xx <= 2) | (yy <= 2)] = 2.8
    flv[(xx >= 28)] = 1.1
    flv[(yy >= 16) & ((yy - 16) % 10 == 9)] = 0.5
    flv[joints] = 0.5
    th = (np.tile(BAYER, (H // 4, S // 4)) + 0.5) / 16.0
    fq = quant(flv, th)
    fr = outer & ~inner
    img[fr] = frame[fq][fr]
    # the leaf
    if icon:
        leaf_lv = np.full((H, S), 1.2)
    else:
        leaf_lv = np.full((H, S), 1.8) + (np.sin(xx * 1.7) > 0.6) * 0.3
        leaf_lv[(xx - 5) % 6 == 5] = 0.4
        leaf_lv[(xx - 5) % 6 == 0] = 2.6
    lq = quant(leaf_lv, th)
    img[inner] = wood[lq][inner]
    if not icon:
        for by in (24, 46):
            band = inner & (yy >= by) & (yy <= by + 2)
            img[band] = metal[1]
            img[band & (yy == by)] = metal[3]
            for bx in (8, 15, 23):
                img[by + 1, bx] = metal[0]
        # ring handle and keyhole glow
        hd = ((xx - 21.5) ** 2 + (yy - 37.5) ** 2 <= 3.2 ** 2) & ((xx - 21.5) ** 2 + (yy - 37.5) ** 2 >= 1.6 ** 2)
        img[hd] = metal[3]
        img[(xx == 10) & (yy >= 36) & (yy <= 38)] = p.ramp("glow")[3]
        img[(xx == 10) & (yy == 35)] = p.ramp("glow")[2]
        # the top of the leaf is in shadow under the arch
        sh = inner & (yy < 12) & ((xx + yy) % 2 == 0)
        img[sh] = wood[0]
    else:
        # plain dark plate in the middle: the map writes the floor number there
        plate = inner & (yy >= 17) & (yy <= 38) & (xx >= 5) & (xx <= 26)
        img[plate] = darker(wood[0], 0.55)
        img[inner & (yy == 16)] = wood[0]
        img[inner & (yy == 39)] = wood[2]
    ink_ring = np.zeros((H, S), bool)
    o = outer
    g = o.copy()
    g[1:] |= o[:-1]
    g[:-1] |= o[1:]
    g[:, 1:] |= o[:, :-1]
    g[:, :-1] |= o[:, 1:]
    ink_ring = g & ~o
    img[ink_ring] = ink
    ii = inner
    gi = ii.copy()
    gi[1:] |= ii[:-1]
    gi[:, 1:] |= ii[:, :-1]
    gi[:, :-1] |= ii[:, 1:]
    img[gi & ~ii & outer] = darker(frame[0], 0.8)
    # threshold step
    stp = step & (xx >= 0) & (xx <= 31)
    slv = np.where(yy == 58, 3.0, np.where(yy == 63, 0.6, 1.8))
    img[stp] = frame[quant(slv, th)][stp]
    img[(yy == 57) & (xx >= 0) & (xx <= 31)] = ink
    img[stp & ((xx == 0) | (xx == 31))] = ink
    # a small lamp stone on the keystone
    if lamp is not None:
        lm = ((xx - 15.5) ** 2 + (yy - 3.5) ** 2 <= 2.6 ** 2)
        img[lm] = lamp
        img[(xx == 15) & (yy == 2)] = (255, 255, 255)
    c.a[:] = img[0:32] if top else img[32:64]
    return c


def door_painter(top: bool):
    def paint(c, p):
        c.a[:] = door_parts(p, top, lamp=p.ramp("glow")[3]).a
    return paint


MAP_LAMPS = [(255, 214, 96), (120, 232, 255), (255, 140, 200), (160, 255, 140)]


def map_door(k: int, top: bool):
    def paint(c, p):
        c.a[:] = door_parts(p, top, icon=True, lamp=MAP_LAMPS[k]).a
    return paint


def shop_top(c, p):
    cloth = p.ramp("cloth")
    cream = make_ramp((240, 226, 196))
    wood = p.ramp("wood")
    # rod and striped awning with scalloped edge
    c.shape(rect(0, 1, 31, 2), wood, 2.0, ink=p.ink)
    aw = rect(0, 4, 31, 11) | (((XX % 8 - 3.5) ** 2 / 16 + (YY - 11.5) ** 2 / 6) <= 1.0) & (YY <= 14)
    stripe = ((XX // 4) % 2 == 0)
    lv = np.where(YY < 7, 2.6, 1.8)
    c.levels(aw & stripe, cloth, lv)
    c.levels(aw & ~stripe, cream, lv)
    c.paint(ring(aw) & (c.empty() | rect(0, 3, 31, 3)), p.ink)
    # hanging sign with a coin
    sign = round_corners(rect(8, 17, 23, 30))
    c.shape(sign, wood, 2.0, ink=p.ink)
    c.paint(rect(11, 15, 11, 16) | rect(20, 15, 20, 16), p.ink)
    coin = disc(15.5, 23.5, 4.6)
    c.shape(coin, make_ramp((244, 196, 60)), 2.2, ink=p.ink)
    c.paint(rect(15, 21, 16, 26), make_ramp((244, 196, 60))[0])
    c.paint(rect(14, 22, 17, 22), make_ramp((244, 196, 60))[0])


def shop_bottom(c, p):
    wood = p.ramp("wood")
    top = rect(0, 11, 31, 14)
    body = rect(2, 15, 29, 31)
    lv = np.full((S, S), 1.7)
    lv[(XX - 2) % 7 == 0] = 0.5
    lv[(XX - 2) % 7 == 1] = 2.6
    c.levels(body, wood, lv)
    c.paint(ring(body) & c.empty(), p.ink)
    c.shape(top, wood, 2.2, ink=p.ink)
    panel = rect(9, 19, 22, 27)
    c.paint(panel, wood[1])
    c.paint(rect(9, 19, 22, 19) | rect(9, 19, 9, 27), wood[0])
    c.paint(rect(10, 27, 22, 27) | rect(22, 20, 22, 27), wood[3])
    # goods on the counter: a potion and a bag
    bottle = disc(8.5, 7.5, 3.2) | rect(7, 2, 9, 5)
    c.shape(bottle, make_ramp((80, 200, 120)), 2.0, ink=p.ink, ink_on_key=True)
    c.paint(rect(7, 1, 9, 2), make_ramp((200, 160, 110))[2])
    bag = ellipse(21.5, 7.5, 5, 3.6) | rect(20, 2, 23, 4)
    c.shape(bag, make_ramp((196, 150, 90)), 2.0, ink=p.ink, ink_on_key=True)
    c.paint(rect(21, 4, 22, 4), p.ink)


def shop_lamp(c, p):
    lantern(c, p)


def shop_goods(c, p):
    wood = p.ramp("wood")
    box = rect(2, 14, 20, 31)
    c.shape(box, wood, 2.0, ink=p.ink)
    c.paint(rect(3, 22, 19, 22), wood[0])
    c.paint(lines([(3, 15), (19, 30)]), wood[1])
    box2 = rect(17, 21, 30, 31)
    c.shape(box2, make_ramp(mix(p.colour("wood"), (200, 180, 140), 0.4)), 2.0, ink=p.ink)
    c.paint(rect(18, 26, 29, 26), p.ink)
    sack = ellipse(10.5, 9.5, 6, 5) | rect(8, 3, 13, 6)
    c.shape(sack, make_ramp((200, 170, 110)), 2.0, ink=p.ink, ink_on_key=True)
    c.paint(rect(9, 5, 12, 5), p.ink)


def message_plaque(c, p):
    wood = p.ramp("wood")
    paper = make_ramp((236, 226, 200))
    c.paint(lines([(9, 8), (15, 2), (22, 8)]), p.ink)
    c.paint(rect(15, 2, 16, 2), p.ramp("metal")[3])
    board = round_corners(rect(5, 8, 26, 25))
    c.shape(board, wood, 2.0, ink=p.ink)
    sheet = rect(8, 11, 23, 22)
    c.shape(sheet, paper, 2.3, ink=None, lit=3.0, shade=1.3)
    for y, x1 in ((13, 21), (16, 19), (19, 21)):
        c.paint(rect(10, y, x1, y) & (XX % 5 != 3), make_ramp((90, 80, 70))[1])
    c.paint(rect(21, 20, 22, 21), (200, 50, 50))


# ---------------------------------------------------------------------------------------------
# Background props (all passable)

def back_wall(c, p, variant=""):
    img = wall_texture(p, "back", variant)
    c.a[:] = img


def back_wall_shade(c, p):
    back_wall(c, p)
    dark = p.ramp("back")[0]
    c.paint(rect(0, 0, 31, 3), darker(dark, 0.7))
    c.paint(rect(0, 4, 31, 7) & checker(0), darker(dark, 0.8))
    c.paint(rect(0, 8, 31, 11) & (XX % 2 == 0) & (YY % 2 == 0), dark)


def back_wall_base(c, p):
    back_wall(c, p)
    ramp = p.ramp("back")
    c.paint(rect(0, 24, 31, 31), ramp[1])
    c.paint(rect(0, 24, 31, 24), ramp[3])
    c.paint(rect(0, 25, 31, 25), ramp[2])
    c.paint(rect(0, 31, 31, 31), ramp[0])
    c.paint(rect(0, 23, 31, 23), ramp[0])


def back_wall_panel(c, p):
    back_wall(c, p)
    ramp = p.ramp("back")
    panel = rect(5, 5, 26, 26)
    c.paint(panel, ramp[1])
    c.paint(rect(5, 5, 26, 5) | rect(5, 5, 5, 26), ramp[0])
    c.paint(rect(6, 26, 26, 26) | rect(26, 6, 26, 26), ramp[3])
    c.paint(rect(9, 9, 22, 22) & ~rect(10, 10, 21, 21), ramp[2])


def back_wall_vines(c, p):
    back_wall(c, p)
    vines_over(c, p, "bwv")


def back_wall_window(c, p):
    back_wall(c, p)
    ramp = p.ramp("back")
    sky = p.ramp("sky")
    win = round_corners(rect(9, 6, 22, 25)) | disc(15.5, 9.5, 6.5) & (YY < 10)
    c.levels(win, sky, 1.0 + (25 - YY) / 12.0)
    c.paint(win & ((XX == 13) | (XX == 18) | (YY == 15)), ramp[0])
    c.paint(ring(win), ramp[0])
    c.paint(rect(7, 26, 24, 27), ramp[3])
    c.paint(rect(7, 28, 24, 28), ramp[0])


def window_part(p, top: bool, stained=False):
    H = 64
    yy, xx = np.mgrid[0:H, 0:S]
    outer = (((xx + 0.5 - 16) ** 2 + (yy + 0.5 - 14) ** 2 <= 12.5 ** 2) | ((yy >= 14) & (xx >= 4) & (xx <= 27))) & (yy <= 57)
    glass = (((xx + 0.5 - 16) ** 2 + (yy + 0.5 - 14) ** 2 <= 9.5 ** 2) | ((yy >= 14) & (xx >= 7) & (xx <= 24))) & (yy <= 54)
    img = np.empty((H, S, 3), np.uint8)
    img[:] = KEY_ARR
    th = (np.tile(BAYER, (H // 4, S // 4)) + 0.5) / 16.0
    trim = p.ramp("frame")
    flv = np.where(xx < 16, 2.4, 1.4) + np.where(yy < 6, 0.5, 0.0)
    fr = outer & ~glass
    img[fr] = trim[quant(flv, th)][fr]
    if stained:
        cols = [make_ramp(c) for c in ((210, 60, 70), (60, 110, 220), (240, 200, 60), (70, 180, 110))]
        cell = ((xx // 6) + (yy // 8)) % 4
        for i, rr in enumerate(cols):
            part = glass & (cell == i)
            img[part] = rr[quant(np.full((H, S), 2.0) + (yy < 20) * 0.6, th)][part]
        lead = glass & (((xx - 1) % 6 == 0) | (yy % 8 == 0))
        img[lead] = p.ink
    else:
        sky = p.ramp("sky")
        lv = 3.0 - yy / 30.0
        img[glass] = sky[quant(lv, th)][glass]
        if p.word("bg_style") == "library":
            stars = glass & (speckle(p.seed + "winstar", S, H) < 0.04)
            img[stars] = (250, 240, 255)
        mull = glass & ((xx == 15) | (xx == 16) | (yy == 30))
        img[mull] = trim[1]
        img[glass & (xx == 15)] = trim[2]
    sill = (yy >= 55) & (yy <= 59) & (xx >= 2) & (xx <= 29)
    img[sill] = trim[quant(np.where(yy == 55, 3.0, 1.6), th)][sill]
    shape = outer | sill
    g = shape.copy()
    g[1:] |= shape[:-1]
    g[:-1] |= shape[1:]
    g[:, 1:] |= shape[:, :-1]
    g[:, :-1] |= shape[:, 1:]
    img[g & ~shape] = p.ink
    c = Cell()
    c.a[:] = img[0:32] if top else img[32:64]
    return c


def window_painter(top, stained=False):
    def paint(c, p):
        c.a[:] = window_part(p, top, stained).a
    return paint


def window_round(c, p):
    trim = p.ramp("frame")
    outer = disc(15.5, 15.5, 13.5)
    c.shape(outer, trim, 2.0, ink=p.ink)
    glass = disc(15.5, 15.5, 10.5)
    ang = np.arctan2(YY + 0.5 - 16, XX + 0.5 - 16)
    seg = np.floor((ang + math.pi) / (math.pi / 4)).astype(int) % 8
    cols = [make_ramp(c) for c in (p.colour("glass"), p.colour("cloth"))]
    for i in range(8):
        part = glass & (seg == i)
        c.levels(part, cols[i % 2], 2.0 + (YY < 14) * 0.6)
    spokes = glass & ring(seg == 0) | glass & ring(seg == 2) | glass & ring(seg == 4) | glass & ring(seg == 6)
    c.paint(spokes, trim[1])
    c.paint(disc(15.5, 15.5, 3.0), trim[2])
    c.paint(ring(glass) & outer, trim[0])


def window_slit(c, p):
    trim = p.ramp("frame")
    frame = round_corners(rect(10, 2, 21, 29))
    c.shape(frame, trim, 2.0, ink=p.ink)
    slit = rect(14, 6, 17, 25)
    c.levels(slit, p.ramp("sky"), 3.0 - (YY - 6) / 12.0)
    c.paint(ring(slit), trim[0])


def curtain(side):
    def paint(c, p):
        cloth = p.ramp("cloth")
        rod = rect(0, 1, 31, 2)
        c.shape(rod, p.ramp("metal"), 2.0, ink=p.ink)
        if side == "left":
            edge = 18 - 8 * np.sin(np.clip((YY - 3) / 28.0, 0, 1) * math.pi / 2)
            m = (XX <= edge) & (YY >= 3)
        else:
            edge = 13 + 8 * np.sin(np.clip((YY - 3) / 28.0, 0, 1) * math.pi / 2)
            m = (XX >= edge) & (YY >= 3)
        folds = np.sin(XX * 0.8 + YY * 0.05) * 0.8
        c.levels(m, cloth, 1.8 + folds)
        c.paint(ring(m) & c.empty(), p.ink)
        tie = rect(0, 20, 31, 21) & m
        c.paint(tie, p.ramp("frame")[2])
    return paint


def banner(part):
    def paint(c, p):
        cloth = p.ramp("cloth")
        trim = p.ramp("frame")
        body = rect(7, 0 if part != "top" else 4, 24, 31)
        if part == "bottom":
            body = rect(7, 0, 24, 20) | poly([(7, 20), (24, 20), (15.5, 29)])
        lv = np.full((S, S), 2.0) - (XX - 7) / 18.0 + 0.5
        c.levels(body, cloth, lv)
        c.paint(body & ((XX == 9) | (XX == 22)), trim[2])
        if part == "top":
            c.shape(rect(3, 1, 28, 3), p.ramp("wood"), 2.0, ink=p.ink)
            c.paint(rect(3, 1, 4, 3) | rect(27, 1, 28, 3), trim[3])
        if part == "mid":
            emblem = star_mask(15.5, 15.5, 6.5, 2.8, 4)
            c.paint(ring(emblem), cloth[0])
            c.paint(emblem, trim[3])
        c.paint(ring(body) & c.empty(), p.ink)
    return paint


def bunting(c, p):
    line = lines([(0, 4), (8, 7), (16, 8), (24, 7), (31, 4)])
    c.paint(line, p.ink)
    cols = [p.ramp("cloth"), make_ramp((240, 226, 196)), p.ramp("glass")]
    for i, x in enumerate((4, 12, 20, 28)):
        y = 6 if i in (0, 3) else 8
        f = poly([(x - 3.5, y), (x + 3.5, y), (x, y + 9)])
        c.shape(f, cols[i % 3], 2.0, ink=p.ink, ink_on_key=True)


def flame(c, p, cx, cy, h=9.0, w=4.0):
    glow = p.ramp("glow")
    outer = poly([(cx - w, cy), (cx - w + 1, cy - h * 0.5), (cx, cy - h), (cx + w - 1, cy - h * 0.45), (cx + w, cy),
                  (cx + w * 0.6, cy + 2), (cx - w * 0.6, cy + 2)])
    inner = poly([(cx - w * 0.45, cy + 0.5), (cx, cy - h * 0.55), (cx + w * 0.45, cy + 0.5)])
    halo = disc(cx, cy - h * 0.4, h * 0.9) & ~outer & checker(0) & (speckle(p.seed + "halo") < 0.35)
    c.paint(halo & c.empty(), glow[1])
    c.paint(outer, glow[2])
    c.paint(inner, glow[3])
    c.paint(rect(int(cx), int(cy - 1), int(cx), int(cy)), (255, 255, 255))


def torch(c, p):
    metal = p.ramp("metal")
    wood = p.ramp("wood")
    plate = round_corners(rect(12, 18, 19, 28))
    c.shape(plate, metal, 2.0, ink=p.ink)
    arm = lines([(15, 22), (15, 16)], 2)
    c.paint(arm, metal[1])
    cup = poly([(10, 11), (21, 11), (18, 17), (13, 17)])
    c.shape(cup, metal, 2.0, ink=p.ink)
    c.paint(rect(12, 9, 19, 11), wood[1])
    flame(c, p, 15.5, 9, 9, 4.5)


def lantern(c, p):
    metal = p.ramp("metal")
    c.paint(rect(15, 0, 16, 6) & (YY % 3 != 2), metal[1])
    c.paint(rect(15, 0, 15, 6) & (YY % 3 == 0), metal[3])
    cap = poly([(10, 11), (15.5, 6), (21, 11)])
    c.shape(cap, metal, 2.0, ink=p.ink)
    body = rect(11, 12, 20, 24)
    glow = p.ramp("glow")
    c.levels(body, glow, 2.6 - (YY - 12) / 10.0)
    c.paint(body & ((XX == 11) | (XX == 20)), metal[1])
    c.paint(rect(11, 12, 20, 12) | rect(11, 24, 20, 24), metal[2])
    c.paint(ring(body | cap) & c.empty(), p.ink)
    c.paint(rect(14, 15, 17, 20), (255, 250, 230))
    c.shape(rect(12, 25, 19, 27), metal, 1.5, ink=p.ink, ink_on_key=True)


def candelabra(c, p):
    metal = p.ramp("metal")
    stem = rect(15, 14, 16, 28)
    c.paint(stem, metal[2])
    arms = lines([(6, 10), (6, 14), (25, 14), (25, 10)], 2)
    c.paint(arms, metal[2])
    foot = poly([(9, 31), (22, 31), (18, 27), (13, 27)])
    c.shape(foot, metal, 2.0, ink=None)
    c.paint(ring(arms | stem | foot) & c.empty(), p.ink)
    for x in (6.5, 15.5, 25.5):
        cnd = rect(int(x) - 1, 6 if x == 15.5 else 7, int(x), 12 if x != 15.5 else 13)
        c.paint(cnd, (240, 232, 214))
        c.paint(ring(cnd) & c.empty(), p.ink)
        flame(c, p, x, 5 if x != 15.5 else 4, 5, 2.2)


def candles(c, p):
    wax = make_ramp((236, 226, 204))
    for x, h in ((8, 10), (15, 15), (22, 8)):
        body = rect(x, 31 - h, x + 3, 30)
        c.shape(body, wax, 2.0, ink=p.ink, ink_on_key=True)
        c.paint(rect(x + 1, 29 - h, x + 1, 30 - h), p.ink)
        flame(c, p, x + 1.5, 29 - h, 5, 2.0)
    c.paint(rect(5, 31, 27, 31), p.ramp("metal")[1])


def pillar(part):
    def paint(c, p):
        trim = p.ramp("back") if p.word("cap") != "gilt" else p.ramp("stone")
        shaft = rect(8, 0, 23, 31)
        flute = np.full((S, S), 2.0)
        flute[(XX - 8) % 4 == 0] = 1.0
        flute[(XX - 8) % 4 == 1] = 2.8
        flute[XX >= 20] -= 0.6
        flute[XX <= 10] += 0.4
        if part == "broken":
            top = np.array([20] * 8 + [18, 18, 15, 15, 13, 13, 14, 16, 16, 19, 19, 17, 17, 21, 21, 23] + [20] * 8)
            shaft = shaft & (YY >= top[None, :])
        c.levels(shaft, trim, flute)
        if part == "top":
            cap = rect(4, 2, 27, 8)
            c.shape(cap, trim, 2.2, ink=None)
            c.paint(rect(6, 9, 25, 10), trim[1])
            c.paint(rect(3, 0, 28, 1), trim[3])
        if part == "bottom":
            base = rect(5, 24, 26, 29) | rect(3, 29, 28, 31)
            c.shape(base, trim, 2.0, ink=None)
        c.paint(ring(~c.empty()) & c.empty(), darker(trim[0], 0.8))
    return paint


def statue(part):
    def paint(c, p):
        stone = p.ramp("frame")
        if part == "top":
            body = ellipse(15.5, 22, 9, 11) & (YY <= 31)
            head = ellipse(15.5, 11, 8, 7)
            ears = poly([(8, 8), (10, 1), (13, 6)]) | poly([(23, 8), (21, 1), (18, 6)])
            owl = body | head | ears
            c.shape(owl, stone, 2.0, tex=0.3, seed="owl", ink=p.ink)
            for ex in (12, 19):
                c.paint(disc(ex, 11, 2.8), stone[3])
                c.paint(disc(ex, 11, 1.3), p.ink)
            c.paint(poly([(14, 14), (17, 14), (15.5, 17)]), p.ramp("glow")[2])
            wing = poly([(8, 20), (12, 30), (8, 31)]) | poly([(23, 20), (19, 30), (23, 31)])
            c.paint(wing & owl, stone[1])
        else:
            feet = rect(10, 0, 21, 2)
            ped = rect(6, 3, 25, 27) | rect(4, 27, 27, 31)
            c.shape(ped, stone, 2.0, ink=p.ink)
            c.shape(feet, stone, 1.6, ink=None)
            c.paint(rect(9, 10, 22, 18), stone[1])
            c.paint(rect(11, 13, 20, 13) | rect(11, 15, 18, 15), stone[0])
    return paint


def vase(c, p):
    clay = make_ramp(mix(p.colour("cloth"), (200, 120, 80), 0.5))
    body = ellipse(15.5, 22, 8, 9) | rect(12, 8, 19, 14) | rect(10, 7, 21, 8)
    c.shape(body, clay, 2.0, ink=p.ink)
    c.paint(rect(8, 21, 23, 22) & body, p.ramp("frame")[2])
    c.paint(rect(11, 18, 11, 24), clay[3])


def urn(c, p):
    stone = p.ramp("frame")
    body = ellipse(15.5, 21, 12, 9) | rect(8, 10, 23, 13)
    body &= YY <= 30
    c.shape(body, stone, 2.0, tex=0.2, seed="urn", ink=p.ink)
    c.paint(rect(6, 18, 25, 18), stone[0])
    for hx in (3, 27):
        h = disc(hx + 0.5, 17.5, 2.5) & ~disc(hx + 0.5, 17.5, 1.0)
        c.paint(h, stone[1])
        c.paint(ring(h) & c.empty(), p.ink)


BOOK_COLOURS = [(170, 50, 50), (50, 90, 160), (60, 130, 70), (190, 150, 60), (120, 60, 140), (140, 90, 60)]


def books_row(c, p, y0, y1, seed, lean=True):
    r = common.rng(seed)
    x = 4
    while x < 27:
        w = r.choice((2, 3, 3, 4))
        h = r.randint(0, 3)
        col = make_ramp(BOOK_COLOURS[r.randrange(len(BOOK_COLOURS))])
        b = rect(x, y0 + h, min(x + w - 1, 27), y1)
        c.levels(b, col, np.where(XX == x, 2.8, 1.8))
        c.paint(b & (YY == y0 + h + 2), col[3])
        x += w
    c.paint(rect(4, y1 + 1, 27, y1 + 1), p.ink)


def bookshelf(part):
    def paint(c, p):
        wood = p.ramp("wood")
        frame = rect(1, 0, 30, 31)
        c.levels(frame, wood, np.where(XX < 4, 2.6, 1.6))
        c.paint(rect(4, 0, 27, 31), darker(wood[0], 0.6))
        if part == "top":
            c.paint(rect(0, 0, 31, 4), wood[2])
            c.paint(rect(0, 0, 31, 0), wood[3])
            c.paint(rect(0, 5, 31, 5), wood[0])
            books_row(c, p, 8, 17, p.seed + "bt")
            c.paint(rect(1, 18, 30, 19), wood[2])
            books_row(c, p, 21, 30, p.seed + "bt2")
        elif part == "mid":
            books_row(c, p, 2, 13, p.seed + "bm")
            c.paint(rect(1, 14, 30, 15), wood[2])
            books_row(c, p, 18, 29, p.seed + "bm2")
            c.paint(rect(1, 30, 30, 31), wood[2])
        else:
            books_row(c, p, 1, 11, p.seed + "bb")
            c.paint(rect(1, 12, 30, 13), wood[2])
            c.paint(rect(1, 14, 30, 31), wood[1])
            c.paint(rect(5, 17, 26, 28), wood[2])
            c.paint(rect(5, 17, 26, 17), wood[3])
            c.paint(rect(15, 22, 16, 23), p.ramp("metal")[3])
        c.paint(rect(1, 0, 1, 31), wood[3])
        c.paint(rect(30, 0, 30, 31), wood[0])
        c.paint(rect(0, 0, 0, 31) | rect(31, 0, 31, 31), p.ink)
        if part == "top":
            c.paint(rect(0, 0, 31, 0), p.ink)
        if part == "bottom":
            c.paint(rect(0, 31, 31, 31), p.ink)
    return paint


def book_pile(c, p):
    r = common.rng(p.seed + "pile")
    y = 31
    for i in range(5):
        h = r.choice((3, 4))
        w = r.randint(14, 20)
        x = 15 - w // 2 + r.randint(-2, 2)
        col = make_ramp(BOOK_COLOURS[r.randrange(len(BOOK_COLOURS))])
        b = rect(x, y - h + 1, x + w, y)
        c.levels(b, col, np.where(YY == y - h + 1, 2.8, 1.7))
        c.paint(rect(x + w - 2, y - h + 2, x + w, y - 1), (236, 226, 204))
        c.paint(ring(b) & c.empty(), p.ink)
        y -= h + 1


def painting(c, p):
    frame = make_ramp((210, 170, 80))
    outer = rect(3, 5, 28, 26)
    c.shape(outer, frame, 2.0, ink=p.ink)
    canvas = rect(6, 8, 25, 23)
    sky = p.ramp("sky")
    c.levels(canvas, sky, 3.0 - (YY - 8) / 10)
    hill = canvas & (YY >= 17 + 3 * np.sin(XX * 0.35))
    c.levels(hill, p.ramp("plant"), 1.6 + (XX < 14))
    c.paint(disc(20, 12, 2.2) & canvas, (255, 240, 200))
    c.paint(ring(canvas) & outer, frame[0])
    c.paint(lines([(10, 5), (15, 1), (21, 5)]), p.ink)


def wall_clock(c, p):
    rim = p.ramp("wood")
    face = make_ramp((236, 226, 204))
    o = disc(15.5, 15.5, 12.5)
    c.shape(o, rim, 2.0, ink=p.ink)
    f = disc(15.5, 15.5, 9.5)
    c.shape(f, face, 2.2, lit=3, shade=1.4)
    for i in range(12):
        a = i * math.pi / 6
        x = int(round(15.5 + 8 * math.cos(a) - 0.5))
        y = int(round(15.5 + 8 * math.sin(a) - 0.5))
        c.paint(rect(x, y, x, y), face[0])
    c.paint(lines([(15, 15), (15, 9)], 1), p.ink)
    c.paint(lines([(16, 16), (21, 16)], 1), p.ink)
    c.paint(rect(15, 15, 16, 16), (200, 50, 50))


def crest(c, p):
    shield = poly([(6, 4), (25, 4), (25, 16), (15.5, 28), (6, 16)])
    c.shape(shield, p.ramp("cloth"), 2.0, ink=p.ink)
    border = shield & ~poly([(8, 6), (23, 6), (23, 15.5), (15.5, 25.5), (8, 15.5)])
    c.paint(border, p.ramp("frame")[2])
    c.paint(border & (edge_top(shield) | edge_left(shield)), p.ramp("frame")[3])
    c.paint(star_mask(15.5, 13.5, 6, 2.4, 5), p.ramp("frame")[3])


def mirror(c, p):
    frame = p.ramp("frame")
    o = ellipse(15.5, 15.5, 9.5, 13.5)
    c.shape(o, frame, 2.0, ink=p.ink)
    g = ellipse(15.5, 15.5, 7, 11)
    c.levels(g, make_ramp((170, 196, 220)), 2.0 + (XX + YY < 26) * 0.8)
    c.paint(lines([(11, 14), (15, 9)]) & g, (255, 255, 255))


def leaves(c, p, cx, cy, n, spread, seed, length=7):
    plant = p.ramp("plant")
    r = common.rng(seed)
    for i in range(n):
        a = -math.pi / 2 + (i - (n - 1) / 2) * spread + r.uniform(-0.15, 0.15)
        ex = cx + math.cos(a) * length
        ey = cy + math.sin(a) * length
        mx = (cx + ex) / 2 - math.sin(a) * 2
        my = (cy + ey) / 2 + math.cos(a) * 2
        leaf = poly([(cx, cy), (mx, my), (ex, ey), ((cx + ex) / 2 + math.sin(a) * 1.5, (cy + ey) / 2 - math.cos(a) * 1.5)])
        c.paint(leaf, plant[2 if ex < cx else 1])
        c.paint(leaf & edge_top(leaf), plant[3])


def plant_pot(c, p):
    pot = poly([(9, 20), (22, 20), (20, 31), (11, 31)])
    clay = make_ramp((188, 100, 66))
    leaves(c, p, 15.5, 20, 7, 0.42, p.seed + "pp", 10)
    c.paint(ring(~c.empty()) & c.empty(), p.ink)
    c.shape(pot, clay, 2.0, ink=p.ink, ink_on_key=True)
    c.paint(rect(8, 20, 23, 22), clay[2])
    c.paint(rect(8, 20, 23, 20), clay[3])


def plant_tall(part):
    def paint(c, p):
        plant = p.ramp("plant")
        if part == "top":
            for i, (x, y) in enumerate(((15.5, 30), (12, 22), (19, 16), (14, 10))):
                leaves(c, p, x, y, 5, 0.5, p.seed + f"pt{i}", 9)
            c.paint(lines([(15, 31), (14, 10)], 2), plant[0])
        else:
            c.paint(lines([(15, 0), (15, 19)], 2), plant[0])
            leaves(c, p, 15.5, 10, 4, 0.7, p.seed + "ptb", 8)
            pot = poly([(7, 19), (24, 19), (21, 31), (10, 31)])
            clay = make_ramp((188, 100, 66))
            c.shape(pot, clay, 2.0, ink=None)
            c.paint(rect(6, 19, 25, 21), clay[2])
        c.paint(ring(~c.empty()) & c.empty(), p.ink)
    return paint


def vines_over(c, p, seed, top=False):
    plant = p.ramp("plant")
    r = common.rng(p.seed + seed)
    for x in (4, 12, 21, 27):
        x0 = x + r.randint(-1, 1)
        length = r.randint(16, 31) if top else 31
        pts = [(x0 + 2 * math.sin(y * 0.35 + x), y) for y in range(0, length + 1, 3)]
        c.paint(lines(pts, 1), plant[1])
        for y in range(2, length, 5):
            lx = int(x0 + 2 * math.sin(y * 0.35 + x))
            side = 1 if (y // 5) % 2 else -1
            c.paint(rect(min(lx, lx + 2 * side), y, max(lx, lx + 2 * side), y + 1), plant[2 + (side > 0)])


def vines(part):
    def paint(c, p):
        vines_over(c, p, "v" + part, top=(part == "top"))
        if part == "top":
            c.paint(rect(2, 0, 29, 1), p.ramp("plant")[1])
        c.paint(ring(~c.empty()) & c.empty() & checker(0), p.ink)
    return paint


def grass(c, p):
    plant = p.ramp("plant")
    r = common.rng(p.seed + "grass")
    for i in range(11):
        x = 3 + i * 2.6 + r.uniform(-1, 1)
        h = r.randint(5, 12)
        lean = r.uniform(-3, 3)
        blade = poly([(x - 1.2, 31.5), (x + 1.2, 31.5), (x + lean, 31 - h)])
        c.paint(blade, plant[1 + (i % 3 == 0) + (lean < 0)])
    c.paint(ring(~c.empty()) & c.empty() & (YY < 31), p.ink)


def flowers(c, p):
    grass(c, p)
    cols = [(240, 90, 110), (250, 220, 90), (200, 150, 250)]
    for i, (x, y) in enumerate(((7, 20), (16, 17), (24, 21))):
        c.paint(lines([(x, y), (x, 31)]), p.ramp("plant")[0])
        pet = disc(x + 0.5, y + 0.5, 2.3)
        c.paint(ring(pet) & c.empty(), p.ink)
        c.paint(pet, cols[i])
        c.paint(rect(x, y, x, y), (255, 250, 220))


def mushrooms(c, p):
    capc = make_ramp(p.colour("glow") if p.word("cap") != "slab" else (200, 80, 60))
    stem = make_ramp((230, 220, 200))
    for x, y, r_ in ((9, 22, 5.5), (20, 25, 4.0), (26, 27, 2.8)):
        s = rect(int(x) - 1, int(y), int(x) + 1, 31)
        c.shape(s, stem, 2.0, ink=None)
        cap = ellipse(x + 0.5, y, r_, r_ * 0.7) & (YY <= y + 1)
        c.shape(cap, capc, 2.0, ink=None)
        c.paint(cap & (speckle("mush") < 0.15), (255, 255, 255))
    c.paint(ring(~c.empty()) & c.empty() & (YY < 31), p.ink)


def chain_deco(part):
    def paint(c, p):
        metal = p.ramp("metal")
        for i, y in enumerate(range(0 if part == "mid" else 4, 32, 6)):
            if i % 2 == 0:
                link = ellipse(15.5, y + 3, 2.6, 3.6) & ~ellipse(15.5, y + 3, 1.0, 2.0)
            else:
                link = rect(15, y, 16, y + 6)
            c.paint(link, metal[2])
            c.paint(link & (XX < 16), metal[3])
        if part == "top":
            c.shape(rect(10, 0, 21, 3), metal, 2.0, ink=None)
        c.paint(ring(~c.empty()) & c.empty(), p.ink)
    return paint


def cobweb(side):
    def paint(c, p):
        silk = (222, 222, 232)
        m = np.zeros((S, S), bool)
        for a in np.linspace(0, math.pi / 2, 5):
            m |= lines([(0, 0), (28 * math.cos(a), 28 * math.sin(a))])
        for r_ in (8, 15, 22):
            pts = [(r_ * math.cos(a), r_ * math.sin(a)) for a in np.linspace(0, math.pi / 2, 6)]
            m |= lines(pts)
        if side == "right":
            m = m[:, ::-1]
        c.paint(m & (checker(0) | (YY < 3) | (XX < 3) | (XX > 28)), silk)
    return paint


def rubble(c, p):
    stone = p.ramp("stone")
    for x, y, w, h in ((3, 25, 8, 6), (10, 27, 6, 4), (17, 23, 9, 8), (25, 27, 5, 4)):
        m = round_corners(rect(x, y, x + w - 1, y + h))
        c.shape(m, stone, 2.0, ink=p.ink, ink_on_key=True)


def crystals(c, p):
    glow = p.ramp("glow")
    for pts in ([(8, 31), (12, 31), (10, 14)], [(12, 31), (20, 31), (16, 6)], [(19, 31), (25, 31), (24, 17)]):
        m = poly(pts)
        axis = sum(x for x, _ in pts[:2]) / 2
        c.levels(m, glow, np.where(XX < axis, 2.9, 1.6))
        c.paint(ring(m) & c.empty(), p.ink)
    c.paint(rect(15, 10, 15, 12), (255, 255, 255))


def motes(c, p):
    glow = p.ramp("glow")
    for x, y, s in ((6, 8, 2), (22, 5, 1), (14, 18, 2), (26, 24, 1), (5, 26, 1), (19, 13, 1)):
        c.paint(star_mask(x + 0.5, y + 0.5, 1.5 + s, 0.6), glow[3])
        c.paint(rect(x, y, x, y), (255, 255, 255))


def star_deco(c, p):
    glow = p.ramp("glow")
    s = star_mask(15.5, 15.5, 9, 3.5, 5)
    c.shape(s, make_ramp((250, 220, 120)), 2.2, ink=p.ink)
    c.paint(disc(15.5, 15.5, 13) & ~s & ~ring(s) & checker(0) & (speckle("stardeco") < 0.2), glow[2])


def water_body(c, p, surface):
    water = p.ramp("water")
    m = rect(0, 4 if surface else 0, 31, 31)
    see = checker(0) | (YY % 4 == 0)
    lv = 1.4 + 0.6 * np.sin(XX * 0.4 + YY * 0.6)
    c.levels(m & see, water, lv)
    if surface:
        wave = (YY == 4 + np.round(np.sin(XX * 0.39) * 1.2).astype(int))
        c.paint(wave, water[3])
        c.paint(shift(wave, 0, 1) & checker(0), water[2])
        c.paint(rect(0, 9, 31, 9) & (XX % 7 < 3), water[3])


def waterfall(part):
    def paint(c, p):
        water = p.ramp("water")
        y0 = 8 if part == "top" else 0
        m = rect(11, y0, 20, 31)
        lv = 2.0 + 0.9 * np.sin(XX * 1.3 + YY * 0.5)
        c.levels(m, water, lv)
        c.paint(m & ((YY * 3 + XX * 5) % 11 == 0), (240, 250, 255))
        c.paint(ring(m) & c.empty() & checker(0), water[0])
        if part == "top":
            spout = round_corners(rect(8, 2, 23, 8))
            c.shape(spout, p.ramp("metal"), 2.0, ink=p.ink)
            c.paint(rect(11, 7, 20, 8), p.ink)
    return paint


def drip(c, p):
    stone = p.ramp("stone")
    st = poly([(7, 0), (24, 0), (17, 14), (15.5, 18), (14, 14)])
    c.shape(st, stone, 2.0, ink=p.ink)
    drop = ellipse(15.5, 25, 1.6, 2.4)
    c.paint(drop, p.ramp("water")[3])
    c.paint(ring(drop), p.ramp("water")[0])


def puddle(c, p):
    water = p.ramp("water")
    m = ellipse(15.5, 29, 13, 2.5) & (YY <= 31)
    c.levels(m, water, 2.0 + (XX < 14) * 0.8)
    c.paint(rect(8, 28, 12, 28), (240, 250, 255))
    c.paint(ring(m) & c.empty(), p.ink)


def sign(direction):
    def paint(c, p):
        wood = p.ramp("wood")
        post = rect(14, 12, 17, 31)
        c.shape(post, wood, 1.6, ink=p.ink)
        if direction == "left":
            board = poly([(3, 9), (9, 3), (27, 3), (27, 15), (9, 15)])
            arrow = poly([(7, 9), (12, 5), (12, 7), (23, 7), (23, 11), (12, 11), (12, 13)])
        elif direction == "right":
            board = poly([(28, 9), (22, 3), (4, 3), (4, 15), (22, 15)])
            arrow = poly([(24, 9), (19, 5), (19, 7), (8, 7), (8, 11), (19, 11), (19, 13)])
        else:
            board = poly([(15.5, 0), (25, 7), (25, 18), (6, 18), (6, 7)])
            arrow = poly([(15.5, 3), (21, 9), (18, 9), (18, 16), (13, 16), (13, 9), (10, 9)])
        c.shape(board, wood, 2.2, ink=p.ink)
        c.paint(arrow, wood[0])
        c.paint(edge_bottom(arrow) | edge_right(arrow), wood[3])
    return paint


def tapestry(part):
    def paint(c, p):
        cloth = p.ramp("cloth")
        trim = p.ramp("frame")
        body = rect(3, 4 if part == "top" else 0, 28, 26 if part == "bottom" else 31)
        c.levels(body, cloth, 1.7 + (((XX // 4) + (YY // 4)) % 2) * 0.4)
        c.paint(body & ((XX == 5) | (XX == 26)), trim[2])
        if part == "top":
            c.shape(rect(1, 1, 30, 3), p.ramp("wood"), 2.0, ink=p.ink)
            sun = disc(15.5, 20, 6)
            c.paint(sun, trim[3])
            c.paint(ring(sun) & body, trim[1])
        else:
            moon = disc(15.5, 10, 6) & ~disc(18, 8, 5)
            c.paint(moon, trim[3])
            fringe = rect(3, 27, 28, 31) & (XX % 2 == 0)
            c.paint(fringe, trim[2])
        c.paint(ring(~c.empty()) & c.empty(), p.ink)
    return paint


def arch(part):
    """A background arch over three cells (left, keystone, right); its legs meet pillar tiles."""
    def paint(c, p):
        ramp = p.ramp("back")
        cx = {"left": 48.0, "key": 16.0, "right": -16.0}[part]
        cy = 40.0
        d = np.hypot(XX + 0.5 - cx, YY + 0.5 - cy)
        m = (d >= 26.6) & (d < 41)
        ang = np.degrees(np.arctan2(YY + 0.5 - cy, XX + 0.5 - cx))
        lv = np.full((S, S), 1.9)
        lv[np.abs((ang % 18) - 9) > 8.0] = 0.5
        lv[d < 28] = 2.9
        lv[d >= 39.5] = 1.2
        if part == "key":
            key = m & (np.abs(XX + 0.5 - 16) <= 5)
            lv[key] = 2.4
            lv[key & (np.abs(XX + 0.5 - 16) > 4)] = 0.5
        c.levels(m, ramp, lv)
        c.paint(ring(m) & c.empty(), darker(ramp[0], 0.8))
    return paint


def rug(c, p):
    cloth = p.ramp("cloth")
    frame = p.ramp("frame")
    m = rect(0, 27, 31, 30)
    c.levels(m, cloth, np.where(YY == 27, 2.8, 1.8))
    c.paint(m & (YY == 29) & (XX % 4 < 2), frame[2])
    c.paint(rect(0, 31, 31, 31) & (XX % 2 == 0), frame[1])
    c.paint(rect(0, 26, 31, 26), p.ink)


def hourglass(c, p):
    wood = p.ramp("wood")
    glass = make_ramp((200, 220, 236))
    sand = make_ramp((236, 200, 110))
    for y in (8, 28):
        c.shape(rect(8, y, 23, y + 3), wood, 2.0, ink=p.ink, ink_on_key=True)
    bulbs = (np.abs(XX + 0.5 - 16) <= 1 + np.abs(YY + 0.5 - 20) * 0.65) & rect(10, 12, 21, 27)
    c.levels(bulbs & checker(0), glass, 2.5)
    c.paint(bulbs & (YY >= 24), sand[2])
    c.paint(bulbs & (YY <= 14) & (YY >= 13), sand[3])
    c.paint(rect(15, 15, 16, 23), sand[2])
    c.paint(ring(bulbs) & c.empty(), p.ink)
    for x in (9, 22):
        c.paint(rect(x, 12, x, 27), wood[1])


def globe(c, p):
    sea = p.ramp("water")
    land = p.ramp("plant")
    metal = p.ramp("metal")
    ball = disc(15.5, 13.5, 9.5)
    lv = 2.4 - ((XX - 12) ** 2 + (YY - 10) ** 2) / 70.0
    c.levels(ball, sea, lv)
    landm = ball & (value_noise(p.seed + "globe", 5, 5) > 0.55)
    c.levels(landm, land, lv)
    c.paint(ring(ball), p.ink)
    arc = (np.abs(np.hypot(XX + 0.5 - 15.5, YY + 0.5 - 13.5) - 11.5) < 0.8) & (XX > 15)
    c.paint(arc, metal[2])
    c.shape(rect(15, 24, 16, 28), metal, 2.0, ink=p.ink, ink_on_key=True)
    c.shape(rect(9, 29, 22, 31), p.ramp("wood"), 2.0, ink=p.ink, ink_on_key=True)


def telescope(c, p):
    metal = p.ramp("metal")
    wood = p.ramp("wood")
    legs = lines([(15, 18), (8, 31)], 2) | lines([(16, 18), (24, 31)], 2) | lines([(16, 18), (16, 31)], 1)
    c.paint(legs, wood[1])
    tube = poly([(5, 21), (25, 5), (28, 9), (8, 25)])
    c.shape(tube, metal, 2.0, ink=p.ink, ink_on_key=True)
    c.paint(lines([(10, 20), (23, 9)]), metal[3])
    c.paint(poly([(24, 4), (29, 9), (27, 11), (22, 6)]), p.ramp("frame")[2])
    c.paint(ring(legs) & c.empty(), p.ink)


def potion_shelf(c, p):
    wood = p.ramp("wood")
    for i, (x, col, h) in enumerate(((6, (220, 70, 90), 9), (14, (80, 190, 120), 12), (22, (110, 120, 240), 8))):
        ramp = make_ramp(col)
        body = ellipse(x + 1.5, 19 - h / 3, 3.4, h / 2.6) | rect(x + 1, 19 - h, x + 2, 19 - h + 2)
        body &= YY <= 19
        c.levels(body, ramp, np.where(XX <= x + 1, 2.8, 1.8))
        c.paint(rect(x + 1, 18 - h, x + 2, 18 - h), make_ramp((200, 160, 110))[2])
        c.paint(ring(body) & c.empty(), p.ink)
    c.shape(rect(2, 20, 29, 22), wood, 2.0, ink=p.ink)
    for x in (5, 26):
        c.paint(lines([(x, 23), (x, 27), (x - 2 if x > 15 else x + 2, 23)]), wood[0])


def sky(c, p):
    ramp = p.ramp("sky")
    lv = np.full((S, S), 1.6) + value_noise(p.seed + "skyp", 4, 4) * 1.2
    c.levels(rect(0, 0, 31, 31), ramp, lv)
    if p.word("bg_style") == "library":
        st = speckle(p.seed + "skystars") < 0.03
        c.paint(st, (236, 230, 255))


def cloud(c, p):
    white = make_ramp(mix(p.colour("sky"), (255, 255, 255), 0.6), light=0.6)
    m = disc(10, 18, 6.5) | disc(18, 14, 8) | disc(25, 19, 5.5) | rect(6, 19, 28, 24)
    m &= YY <= 24
    c.levels(m, white, np.where(YY < 15, 3.0, np.where(YY > 21, 1.6, 2.4)))
    c.paint(ring(m) & c.empty() & checker(0), white[0])


def wreath(c, p):
    plant = p.ramp("plant")
    band = (np.abs(np.hypot(XX + 0.5 - 16, YY + 0.5 - 15) - 9) <= 3.2)
    lv = 1.8 + ((XX * 3 + YY * 5) % 7 > 3) * 0.9 - (XX + YY > 34) * 0.6
    c.levels(band, plant, lv)
    c.paint(ring(band) & c.empty(), p.ink)
    cloth = p.ramp("cloth")
    bow = poly([(11, 22), (16, 25), (11, 28)]) | poly([(21, 22), (16, 25), (21, 28)])
    c.shape(bow, cloth, 2.2, ink=p.ink)
    c.paint(lines([(15, 26), (13, 31)]) | lines([(17, 26), (19, 31)]), cloth[1])
    for x, y in ((8, 11), (23, 12), (13, 6)):
        c.paint(rect(x, y, x + 1, y + 1), (220, 60, 60))


def door_lamp(c, p):
    torch(c, p)


def door_step(c, p):
    stone = p.ramp("frame")
    stp = rect(2, 26, 29, 31)
    c.shape(stp, stone, 2.0, ink=p.ink)
    c.paint(rect(4, 28, 27, 28), stone[1])


# ---------------------------------------------------------------------------------------------
# Painter registry: tile name -> painter(cell, palette)

PAINTERS = {
    "nothing": lambda c, p: None,
    "block": paint_block,
    "lift_moving": lift_moving,
    "lift_blinking": lift_blinking,
    "lift_stopper": lift_stopper,
    "message_plaque": message_plaque,
    "hidden_block": lambda c, p: None,
    "ledge": ledge,
    "ledge_left": ledge_end("left"),
    "ledge_right": ledge_end("right"),
    "wall_top_left": wall_painter(top=True, left=True),
    "wall_top": wall_painter(top=True),
    "wall_top_right": wall_painter(top=True, right=True),
    "wall_strip_left": wall_painter(top=True, bottom=True, left=True),
    "wall_strip": wall_painter(top=True, bottom=True),
    "wall_strip_right": wall_painter(top=True, bottom=True, right=True),
    "wall_column_top": wall_painter(top=True, left=True, right=True),
    "wall_left": wall_painter(left=True),
    "wall_inside": wall_painter(),
    "wall_right": wall_painter(right=True),
    "wall_inner_top_left": wall_painter(inner=("tl",)),
    "wall_inner_top_right": wall_painter(inner=("tr",)),
    "wall_column": wall_painter(left=True, right=True),
    "wall_carved": wall_carved,
    "wall_bottom_left": wall_painter(bottom=True, left=True),
    "wall_bottom": wall_painter(bottom=True),
    "wall_bottom_right": wall_painter(bottom=True, right=True),
    "wall_inner_bottom_left": wall_painter(inner=("bl",)),
    "wall_inner_bottom_right": wall_painter(inner=("br",)),
    "wall_column_bottom": wall_painter(left=True, right=True, bottom=True),
    "wall_block": wall_painter(top=True, bottom=True, left=True, right=True),
    "wall_inside_dark": wall_painter(variant="dark"),
    "wall_inside_grate": wall_grate,
    "warp_block": warp_block,
    "spring": spring,
    "crumbling_floor": crumbling_floor,
    "ice": ice,
    "oneway_wall_left": oneway_wall("left"),
    "oneway_wall_right": oneway_wall("right"),
    "touch_block": contact_block("touch"),
    "landing_block": contact_block("landing"),
    "head_block": contact_block("head"),
    "chain_open_0": chain_open(0), "chain_closed_0": chain_closed(0),
    "chain_open_1": chain_open(1), "chain_closed_1": chain_closed(1),
    "chain_open_2": chain_open(2), "chain_closed_2": chain_closed(2),
    "chain_switch_0": chain_switch([0]), "chain_switch_1": chain_switch([1]),
    "chain_switch_2": chain_switch([2]), "chain_switch_01": chain_switch([0, 1]),
    "chain_switch_12": chain_switch([1, 2]), "chain_switch_02": chain_switch([0, 2]),
    "chain_switch_all": chain_switch([0, 1, 2]),
    "pipe_right_bottom": pipe("rb"), "pipe_left_bottom": pipe("lb"),
    "pipe_right_top": pipe("rt"), "pipe_left_top": pipe("lt"),
    "pipe": pipe("lr"), "pipe_upright": pipe("tb"),
    "revealed_block": revealed_block,
    "switch_block": switch_block,
    "switch_barrier": barrier(),
    "spikes_floor": spikes("up"), "spikes_ceiling": spikes("down"),
    "spikes_left": spikes("left"), "spikes_right": spikes("right"),
    "door": door_painter(True), "door_bottom": door_painter(False),
    "shop": shop_top, "shop_bottom": shop_bottom,
    "shop_lamp": shop_lamp, "shop_goods": shop_goods,
    "door_lamp": door_lamp, "door_step": door_step,
    "back_wall": back_wall, "back_wall_shade": back_wall_shade, "back_wall_base": back_wall_base,
    "back_wall_panel": back_wall_panel, "back_wall_vines": back_wall_vines,
    "back_wall_window": back_wall_window,
    "window_top": window_painter(True), "window_bottom": window_painter(False),
    "window_round": window_round, "window_slit": window_slit,
    "stained_glass_top": window_painter(True, True), "stained_glass_bottom": window_painter(False, True),
    "curtain_left": curtain("left"), "curtain_right": curtain("right"),
    "banner_top": banner("top"), "banner": banner("mid"), "banner_bottom": banner("bottom"),
    "bunting": bunting, "torch": torch, "lantern": lantern, "candelabra": candelabra,
    "candles": candles,
    "pillar_top": pillar("top"), "pillar": pillar("mid"), "pillar_bottom": pillar("bottom"),
    "pillar_broken": pillar("broken"),
    "statue_top": statue("top"), "statue_bottom": statue("bottom"), "vase": vase, "urn": urn,
    "bookshelf_top": bookshelf("top"), "bookshelf": bookshelf("mid"),
    "bookshelf_bottom": bookshelf("bottom"), "book_pile": book_pile, "painting": painting,
    "wall_clock": wall_clock, "crest": crest, "mirror": mirror,
    "plant_pot": plant_pot, "plant_tall_top": plant_tall("top"), "plant_tall_bottom": plant_tall("bottom"),
    "vines_top": vines("top"), "vines": vines("mid"), "grass": grass, "flowers": flowers,
    "mushrooms": mushrooms, "chain_top": chain_deco("top"), "chain": chain_deco("mid"),
    "cobweb_left": cobweb("left"), "cobweb_right": cobweb("right"), "rubble": rubble,
    "crystals": crystals, "motes": motes, "star": star_deco,
    "water_surface": lambda c, p: water_body(c, p, True), "water": lambda c, p: water_body(c, p, False),
    "waterfall_top": waterfall("top"), "waterfall": waterfall("mid"), "drip": drip, "puddle": puddle,
    "sign_left": sign("left"), "sign_right": sign("right"), "sign_up": sign("up"),
    "tapestry_top": tapestry("top"), "tapestry_bottom": tapestry("bottom"),
    "rug": rug, "hourglass": hourglass, "globe": globe, "telescope": telescope,
    "potion_shelf": potion_shelf, "sky": sky, "cloud": cloud, "wreath": wreath,
    "arch_left": arch("left"), "arch_right": arch("right"), "arch_keystone": arch("key"),
}
for _k in range(4):
    PAINTERS[f"map_door_{_k}_top"] = map_door(_k, True)
    PAINTERS[f"map_door_{_k}_bottom"] = map_door(_k, False)
for _i, _name in enumerate(["cracked_wall", "cracked_wall_ledge", "cracked_wall_spikes",
                            "cracked_wall_oneway_left", "cracked_wall_oneway_right"]):
    PAINTERS[_name] = cracked(_i % 3)
for _i, _name in enumerate(["cracked_wall_cube", "cracked_wall_door", "cracked_wall_door_bottom",
                            "cracked_wall_shop", "cracked_wall_shop_bottom", "cracked_wall_spring",
                            "cracked_wall_warp"]):
    PAINTERS[_name] = cracked(3 + _i % 3)
for _name in ["secret_wall", "secret_wall_ledge", "secret_wall_spikes", "secret_wall_spring",
              "secret_wall_ice", "secret_wall_warp", "secret_wall_door", "secret_wall_door_bottom",
              "secret_wall_shop", "secret_wall_shop_bottom"]:
    PAINTERS[_name] = secret_wall
_GHOSTS = {"switch_ghost_block": "switch_block", "switch_ghost_ledge": "ledge",
           "switch_ghost_wall": "wall_block", "switch_ghost_spring": "spring", "switch_ghost_ice": "ice",
           "switch_ghost_warp": "warp_block", "switch_ghost_door": "door",
           "switch_ghost_door_bottom": "door_bottom",
           "switch_ghost_pipe_right_bottom": "pipe_right_bottom",
           "switch_ghost_pipe_left_bottom": "pipe_left_bottom",
           "switch_ghost_pipe_right_top": "pipe_right_top", "switch_ghost_pipe_left_top": "pipe_left_top",
           "switch_ghost_shop": "shop", "switch_ghost_shop_bottom": "shop_bottom",
           "switch_ghost_pipe": "pipe", "switch_ghost_pipe_upright": "pipe_upright"}
for _name, _target in _GHOSTS.items():
    PAINTERS[_name] = ghost(PAINTERS[_target])
_BARRIERS = {"switch_barrier_ledge": "ledge", "switch_barrier_spikes": "spikes_floor",
             "switch_barrier_spring": "spring", "switch_barrier_wall": "wall_block",
             "switch_barrier_warp": "warp_block", "switch_barrier_door": "door",
             "switch_barrier_door_bottom": "door_bottom", "switch_barrier_shop": "shop"}
for _name, _target in _BARRIERS.items():
    PAINTERS[_name] = barrier(_target)


# ---------------------------------------------------------------------------------------------
# Backgrounds: 640 x 480, opaque, tiling both ways, calm and darker than the field

BY, BX = np.mgrid[0:BG_H, 0:BG_W]
BG_THRESH = (np.tile(BAYER, (BG_H // 4, BG_W // 4)) + 0.5) / 16.0


def bg_ramp(p: Palette, key, steps=6):
    """A longer, gentle ramp for distant surfaces."""
    base = p.colour(key)
    return np.array([common.ramp(base, steps, 0.25, 0.55)[i] for i in range(steps)], np.uint8)


class Backdrop:
    """A wrapping 640 x 480 picture painted with level maps over ramps."""

    def __init__(self):
        self.a = np.zeros((BG_H, BG_W, 3), np.uint8)

    def paint(self, m, ramp, lv):
        n = len(ramp) - 1
        lvl = lv if isinstance(lv, np.ndarray) else np.full((BG_H, BG_W), float(lv))
        q = np.clip(np.floor(lvl + BG_THRESH), 0, n).astype(np.int64)
        self.a[m] = ramp[q][m]

    def fill(self, m, colour):
        self.a[m] = np.asarray(colour, np.uint8)


def bg_blocks(p: Palette, course=24, length=48, seed="bgb"):
    """Distant masonry levels: big blocks, low contrast, wrapping."""
    noise = value_noise(p.seed + seed, 16, 12, BG_W, BG_H)
    row = BY // course
    off = (row % 2) * (length // 2)
    bx = (BX + off) % length
    by = BY % course
    lv = 2.4 + (noise - 0.5) * 1.2
    ids = (row * 97 + (BX + off) // length * 31) % 7
    lv += (ids - 3) * 0.08
    lv[by == 0] += 0.5
    lv[(by == course - 1) | (bx == length - 1)] = 1.0
    return lv


def wdx(x0):
    """Horizontal offset from x0, wrapped to the picture width."""
    return (BX - x0 + BG_W / 2) % BG_W - BG_W / 2


def wdy(y0):
    return (BY - y0 + BG_H / 2) % BG_H - BG_H / 2


def arched(cx, top, bottom, half):
    """An arched opening: round top centred at (cx, top + half), straight sides down to bottom."""
    dx = wdx(cx)
    spring = top + half
    dy = wdy(spring)
    body = (np.abs(dx) <= half) & (wdy(spring) >= 0) & (wdy(spring) <= bottom - spring)
    return body | ((dx ** 2 + np.minimum(dy, 0) ** 2 <= half ** 2) & (dy <= 0))


def jitter_voronoi(name, cw, ch):
    """Stones of a wrapping wall: distance to nearest and second nearest jittered seed."""
    r = common.rng(name)
    nx, ny = BG_W // cw, BG_H // ch
    pts = [[(i * cw + r.uniform(0.15, 0.85) * cw, j * ch + r.uniform(0.15, 0.85) * ch)
            for i in range(nx)] for j in range(ny)]
    gi, gj = BX // cw, BY // ch
    d1 = np.full((BG_H, BG_W), 1e9)
    d2 = np.full((BG_H, BG_W), 1e9)
    vy = np.zeros((BG_H, BG_W))
    for oj in (-1, 0, 1):
        for oi in (-1, 0, 1):
            ii, jj = (gi + oi) % nx, (gj + oj) % ny
            sx = np.array([[pts[j][i][0] for i in range(nx)] for j in range(ny)])[jj, ii]
            sy = np.array([[pts[j][i][1] for i in range(nx)] for j in range(ny)])[jj, ii]
            dx = (BX - sx + BG_W / 2) % BG_W - BG_W / 2
            dy = (BY - sy + BG_H / 2) % BG_H - BG_H / 2
            d = np.hypot(dx, dy * 1.2)
            closer = d < d1
            d2 = np.where(closer, d1, np.minimum(d2, d))
            vy = np.where(closer, dy, vy)
            d1 = np.where(closer, d, d1)
    return d1, d2, vy


def bg_halls(p: Palette) -> np.ndarray:
    """Area 1: sandstone halls in two storeys: tall windows of morning sky and banner niches
    above, an arcade onto a deeper hall below, and light slanting in."""
    b = Backdrop()
    wall = bg_ramp(p, "bg_wall")
    sky = bg_ramp(p, "bg_sky")
    cloth = bg_ramp(p, "cloth")
    deep = bg_ramp(p, "bg_shadow")
    b.paint(np.ones((BG_H, BG_W), bool), wall, bg_blocks(p, 24, 48))
    clouds = value_noise(p.seed + "cloud", 10, 6, BG_W, BG_H)
    bay, storey = 160, 240
    # upper storey: windows in bays 0 and 2, a round window in bay 3, a banner niche in bay 1
    for k, kind in enumerate(("window", "niche", "window", "round")):
        cx = bay * k + bay / 2
        if kind == "window":
            frame = arched(cx, 34, 200, 34)
            glass = arched(cx, 40, 194, 28)
            b.paint(frame & ~glass, wall, 3.6 - (wdx(cx) > 0) * 1.2)
            b.paint(glass, sky, 4.8 - (BY - 40) / 55.0 + clouds * 0.9)
            b.paint(glass & ((np.abs(wdx(cx)) <= 1) | (np.abs(BY - 120) <= 1)), wall, 1.2)
            sill = (np.abs(wdx(cx)) <= 40) & (BY >= 200) & (BY <= 207)
            b.paint(sill, wall, np.where(BY == 200, 4.4, 2.6))
            # light falling in, slanting down to the right
            u = wdx(cx) - (BY - 200) * 0.6
            beam = (np.abs(u) <= 28) & (BY > 207) & (BY < 226) & ((BX + BY) % 2 == 0)
            b.a[beam] = np.minimum(255, b.a[beam].astype(int) + np.array([26, 18, 8])).astype(np.uint8)
        elif kind == "niche":
            niche = arched(cx, 40, 206, 36)
            b.paint(niche, deep, 2.6 - (BY - 40) / 200.0 + (wdx(cx) > 0) * 0.6)
            b.paint(ring_bg(niche), wall, 4.0)
            ban = (np.abs(wdx(cx)) <= 18) & (BY >= 70) & (BY <= 176)
            tip = (np.abs(wdx(cx)) <= 18) & (BY > 176) & (BY <= 196 - np.abs(wdx(cx)) * 1.1)
            b.paint(ban | tip, cloth, 2.6 - (wdx(cx) + 18) / 24.0)
            b.paint((ban | tip) & (np.abs(np.abs(wdx(cx)) - 14) <= 0), bg_ramp(p, "trim"), 3.0)
            b.paint((np.abs(wdx(cx)) <= 26) & (BY >= 64) & (BY <= 68), bg_ramp(p, "wood"), 3.0)
        else:
            dd = np.hypot(wdx(cx), wdy(110))
            b.paint((dd <= 46) & (dd > 36), wall, 3.8 - (wdx(cx) + wdy(110) > 0) * 1.4)
            b.paint(dd <= 36, sky, 4.2 + clouds * 0.8 - (BY - 74) / 60.0)
            spokes = (dd <= 36) & ((np.abs(wdx(cx)) <= 1) | (np.abs(wdy(110)) <= 1) |
                                   (np.abs(np.abs(wdx(cx)) - np.abs(wdy(110))) <= 1))
            b.paint(spokes | ((dd <= 9) & (dd > 7)), wall, 1.4)
    # lower storey: an arcade onto a deeper hall with its own far windows
    for k in range(4):
        cx = bay * k + bay / 2
        hole = arched(cx, storey + 40, storey + 240, 58)
        frame = arched(cx, storey + 32, storey + 240, 66)
        b.paint(frame & ~hole, wall, 3.4 - (wdx(cx) > 0) * 1.0)
        b.paint(hole, deep, 2.2 + (BY - storey - 40) / 160.0)
        fw = hole & arched(cx + (k % 2) * 10 - 5, storey + 88, storey + 150, 9)
        b.paint(fw, sky, 3.4 - (BY - storey - 88) / 50.0)
        floor = hole & (BY >= storey + 190)
        b.paint(floor, wall, 1.6 + (BY - storey - 190) / 40.0)
    # pillars at every bay edge, over both storeys
    lx = BX % bay
    pil = (lx <= 13) | (lx >= bay - 13)
    b.paint(pil, wall, np.where(lx <= 13, 3.2 - lx * 0.06, 1.6 + (lx - bay) * 0.02))
    b.paint(pil & ((BY % storey) < 12), wall, 4.0)
    # cornices between storeys
    ly = BY % storey
    corn = (ly >= 226) & (ly <= 239)
    b.paint(corn, wall, np.where(ly == 226, 4.4, np.where(ly >= 236, 1.0, 3.0)))
    b.paint((ly <= 6) & ((BX + BY) % 2 == 0) & ~pil, wall, 1.2)
    return b.a


def ring_bg(m):
    g = m | np.roll(m, 1, 0) | np.roll(m, -1, 0) | np.roll(m, 1, 1) | np.roll(m, -1, 1)
    g2 = g | np.roll(g, 1, 0) | np.roll(g, -1, 0) | np.roll(g, 1, 1) | np.roll(g, -1, 1)
    return g2 & ~m


def bg_grotto(p: Palette) -> np.ndarray:
    """Area 2: mossy blue-green stone around two great openings, one on a waterfall, one on
    pillars standing in misty water; wisps drift in the dark."""
    b = Backdrop()
    wall = bg_ramp(p, "bg_wall")
    sky = bg_ramp(p, "bg_sky")
    moss = bg_ramp(p, "plant")
    noise = value_noise(p.seed + "gw", 20, 15, BG_W, BG_H)
    d1, d2, vy = jitter_voronoi(p.seed + "cob", 20, 16)
    lv = 2.2 + (noise - 0.5) * 1.2 - vy / 25.0
    lv[(d2 - d1) < 1.8] = 0.9
    b.paint(np.ones((BG_H, BG_W), bool), wall, lv)
    mossy = ((d2 - d1) < 3.2) & (vy > 2) & (value_noise(p.seed + "mz", 16, 12, BG_W, BG_H) > 0.55)
    b.paint(mossy & ((BX + BY) % 2 == 0), moss, 1.6)
    for k in range(2):
        cx = 160 + 320 * k
        top = 60 if k == 0 else 300
        hole = arched(cx, top, top + 300, 84) if k == 0 else arched(cx, top, top + 260, 70)
        frame = ring_bg(hole) | ring_bg(ring_bg(hole) | hole)
        frame |= ring_bg(frame | hole)
        b.paint(frame, wall, 3.4 - (wdx(cx) > 0) * 1.3 + (noise - 0.5))
        depth = (BY - top) % BG_H / 300.0
        b.paint(hole, sky, 1.4 + depth * 1.4 + noise * 0.6)
        if k == 0:
            for j, (fx, w) in enumerate(((-36, 12), (4, 20), (44, 10))):
                stream = hole & (np.abs(wdx(cx + fx)) <= w / 2)
                b.paint(stream, sky, 3.6 + 0.9 * np.sin(BY * 0.23 + BX * 0.8 + j))
            mist = hole & (wdy(top + 250) > 0) & (wdy(top + 250) < 60) & ((BX + BY) % 2 == 0)
            b.paint(mist, sky, 4.2)
        else:
            for fx, base in ((-34, 120), (30, 150)):
                u = wdx(cx + fx)
                col = hole & (np.abs(u) <= 10) & (wdy(top + base) > 0)
                cap = hole & (np.abs(u) <= 14) & (wdy(top + base) >= -6) & (wdy(top + base) <= 0)
                b.paint(col | cap, sky, 2.0 - (u > 3) * 0.7 + (wdy(top + base) / 300.0))
            pool = hole & (wdy(top + 200) > 0)
            b.paint(pool, sky, 2.2 + 0.9 * np.sin(BX * 0.11 + BY * 0.6))
        vines = frame & (value_noise(p.seed + f"v{k}", 48, 6, BG_W, BG_H) > 0.6) & (BX % 3 != 0) & \
            (wdy(top + 40) < 0)
        b.paint(vines, moss, 2.0 + noise)
    r = common.rng(p.seed + "wisp")
    glow = bg_ramp(p, "bg_light")
    for _ in range(34):
        wx, wy, rad = r.random() * BG_W, r.random() * BG_H, r.choice((1.5, 2, 2.5, 3))
        dd = np.hypot(wdx(wx), wdy(wy))
        near = dd <= rad * 4
        halo = near & ((BX + BY) % 2 == 0)
        b.a[halo] = np.minimum(255, b.a[halo].astype(int) + np.array([6, 16, 18])).astype(np.uint8)
        b.paint(dd <= rad, glow, 5.0 - dd / rad * 2)
    return b.a


def bg_library(p: Palette) -> np.ndarray:
    """Area 3: shelves of books in violet gloom, tall uprights, and arched windows on a starry
    sky with a crescent moon."""
    b = Backdrop()
    wall = bg_ramp(p, "bg_wall")
    sky = bg_ramp(p, "bg_sky")
    wood = bg_ramp(p, "wood")
    b.paint(np.ones((BG_H, BG_W), bool), wall, 1.6 + (value_noise(p.seed + "lw", 16, 12, BG_W, BG_H) - 0.5))
    r = common.rng(p.seed + "books")
    shelf_h = 48
    tones = [(140, 60, 80), (60, 76, 140), (70, 110, 96), (150, 120, 70), (100, 64, 140), (120, 80, 60)]
    ramps = [np.array(common.ramp(mix(t, p.colour("bg_wall"), 0.5), 4, 0.22, 0.5), np.uint8) for t in tones]
    book = np.zeros((BG_H, BG_W), int) - 1
    lvb = np.zeros((BG_H, BG_W))
    for row in range(BG_H // shelf_h):
        y1 = row * shelf_h + shelf_h - 7
        x = r.randint(0, 6)
        while x < BG_W:
            w = r.choice((4, 5, 5, 6, 7, 8))
            if r.random() < 0.06:
                x += r.randint(6, 14)         # a gap on the shelf
                continue
            h = r.randint(26, 36)
            t = r.randrange(len(tones))
            xs = np.arange(x, x + w) % BG_W
            ys = np.arange(y1 - h, y1)
            book[np.ix_(ys, xs)] = t
            band = (ys - (y1 - h)) % 12 == 4
            col = np.where(np.arange(w) == 0, 2.6, np.where(np.arange(w) == w - 1, 0.6, 1.7))
            lvb[np.ix_(ys, xs)] = col[None, :] + band[:, None] * 0.9
            x += w
    for t, ramp in enumerate(ramps):
        m = book == t
        q = np.clip(np.floor(lvb + BG_THRESH), 0, 3).astype(np.int64)
        b.a[m] = ramp[q][m]
    ly = BY % shelf_h
    b.paint(ly >= shelf_h - 7, wood, np.where(ly == shelf_h - 7, 4.0, np.where(ly == shelf_h - 1, 1.0, 2.4)))
    lx = BX % 160
    up = lx < 14
    b.paint(up, wood, np.where(lx == 0, 4.0, 2.8 - lx / 8.0))
    # arched windows on the night sky
    neb = value_noise(p.seed + "neb", 10, 8, BG_W, BG_H)
    stars = speckle(p.seed + "stars", BG_W, BG_H)
    for k, (cx, top) in enumerate(((240, 40), (560, 280))):
        hole = arched(cx, top, top + 170, 52)
        frame = ring_bg(hole)
        frame |= ring_bg(frame | hole)
        b.paint(frame, wood, 3.4 - (wdx(cx) > 0) * 1.4)
        b.paint(hole, sky, 1.0 + neb * 2.2 + (BY - top) % BG_H / 400.0)
        b.fill(hole & (stars < 0.01), (214, 206, 250))
        b.fill(hole & (stars < 0.0016), (255, 255, 255))
        if k == 0:
            moon = (np.hypot(wdx(cx + 18), wdy(top + 44)) <= 13) & (np.hypot(wdx(cx + 24), wdy(top + 40)) > 11)
            b.fill(moon, (236, 228, 200))
        mull = hole & ((np.abs(wdx(cx)) <= 1) | (np.abs(wdy(top + 100)) <= 1))
        b.paint(mull, wood, 2.2)
        sill = (np.abs(wdx(cx)) <= 62) & (wdy(top + 170) >= 0) & (wdy(top + 170) <= 6)
        b.paint(sill, wood, np.where(wdy(top + 170) == 0, 4.2, 2.4))
    return b.a


def bg_workshop(p: Palette) -> np.ndarray:
    """Area 4: a witch's workshop of slate: shelves of glowing flasks, copper stills and their
    pipes, and the round mouth of a furnace burning low."""
    b = Backdrop()
    wall = bg_ramp(p, "bg_wall")
    copper = bg_ramp(p, "metal")
    wood = bg_ramp(p, "wood")
    fire = bg_ramp(p, "bg_sky")
    potion = bg_ramp(p, "bg_light")
    b.paint(np.ones((BG_H, BG_W), bool), wall, bg_blocks(p, 16, 72, "slate"))
    # shelves of flasks in two bays of each storey
    r = common.rng(p.seed + "flasks")
    tones = [p.colour("bg_light"), p.colour("water"), p.colour("bg_sky"), p.colour("cloth")]
    for sy in (120, 360):
        for sx in (40, 360):
            board = (wdx(sx + 100) >= -100) & (wdx(sx + 100) <= 100) & (wdy(sy) >= 0) & (wdy(sy) <= 6)
            b.paint(board, wood, np.where(wdy(sy) == 0, 2.2, 1.0))   # kept dark: no ledge look
            x = sx + r.randint(2, 10)
            while x < sx + 190:
                w = r.choice((10, 12, 14, 16))
                h = r.randint(18, 34)
                t = tones[r.randrange(len(tones))]
                ramp = np.array(common.ramp(mix(t, p.colour("bg_wall"), 0.35), 5, 0.3, 0.5), np.uint8)
                cx = x + w / 2
                body = (np.hypot(wdx(cx) / (w / 2), wdy(sy - h * 0.38) / (h * 0.42)) <= 1)
                neck = (np.abs(wdx(cx)) <= 2) & (wdy(sy - h) >= 0) & (wdy(sy - h * 0.6) <= 0)
                b.paint(body | neck, ramp, 3.2 - wdx(cx) / w * 2.0 - (wdy(sy - h * 0.38) > 0) * 0.8)
                x += w + r.randint(3, 10)
    # copper stills between the shelves, their pipes running along the wall
    for k, (cx, base) in enumerate(((290, 230), (610, 470))):
        pot = np.hypot(wdx(cx), wdy(base - 50) * 1.2) <= 44
        b.paint(pot, copper, 3.4 - wdx(cx) / 30.0 - wdy(base - 50) / 60.0)
        dome = (np.abs(wdx(cx)) <= 10) & (wdy(base - 120) >= 0) & (wdy(base - 90) <= 0)
        b.paint(dome, copper, 3.0 - wdx(cx) / 8.0)
        pipe = (np.abs(wdy(base - 118)) <= 2) & (wdx(cx) >= 0) & (wdx(cx) <= 120)
        pipe |= (np.abs(wdx(cx + 120)) <= 3) & (wdy(base - 118) >= 0) & (wdy(base - 30) <= 0)
        b.paint(pipe, copper, 1.6 - np.abs(wdy(base - 118)) * 0.3)
        rivets = pot & ((BX + k) % 12 == 0) & (np.abs(wdy(base - 50)) <= 1)
        b.paint(rivets, copper, 5.0)
    # the furnace mouths, glowing low
    for cx, cy in ((160, 228), (480, 468)):
        mouth = arched(cx, cy - 70, cy, 40)
        rim = ring_bg(mouth) | ring_bg(ring_bg(mouth) | mouth)
        b.paint(rim, wall, 4.0 - (wdx(cx) > 0) * 1.6)
        heat = value_noise(p.seed + f"heat{cx}", 32, 12, BG_W, BG_H)
        b.paint(mouth, fire, 1.0 + (BY - (cy - 70)) % BG_H / 30.0 + heat * 0.8)
    # potion light: a few floating motes
    for _ in range(24):
        wx, wy, rad = r.random() * BG_W, r.random() * BG_H, r.choice((1.5, 2, 2.5))
        dd = np.hypot(wdx(wx), wdy(wy))
        halo = (dd <= rad * 4) & ((BX + BY) % 2 == 0)
        b.a[halo] = np.minimum(255, b.a[halo].astype(int) + np.array([10, 20, 6])).astype(np.uint8)
        b.paint(dd <= rad, potion, 5.0 - dd / rad * 2)
    return b.a


def bg_cavern(p: Palette) -> np.ndarray:
    """Area 5: an earthen cavern: layered loam walls around deep hollows where giant mushrooms
    glow, roots hanging from the ceiling, and spores drifting in the dark."""
    b = Backdrop()
    wall = bg_ramp(p, "bg_wall")
    deep = bg_ramp(p, "bg_sky")
    glow = bg_ramp(p, "bg_light")
    roots = bg_ramp(p, "wood")
    cap = bg_ramp(p, "cloth")
    noise = value_noise(p.seed + "cw", 20, 15, BG_W, BG_H)
    # layered earth that waves across the picture (whole periods, so it wraps)
    wave = 9 * np.sin(2 * np.pi * BX / BG_W * 2 + 0.7) + 5 * np.sin(2 * np.pi * BX / BG_W * 5)
    layer = ((BY + wave) % 40)
    lv = 2.2 + (noise - 0.5) * 1.3 + ((BY + wave) // 40 % 3 - 1) * 0.25
    lv[layer < 2] += 0.9
    lv[layer > 37] = 0.9
    b.paint(np.ones((BG_H, BG_W), bool), wall, lv)
    d1, d2, vy = jitter_voronoi(p.seed + "peb", 40, 30)
    stones = (d1 < 5) & (value_noise(p.seed + "pz", 12, 9, BG_W, BG_H) > 0.5)
    b.paint(stones, wall, 3.0 - vy / 6.0)
    # two hollows: rounded openings onto the glowing deep
    for k, (cx, cy, rx, ry) in enumerate(((170, 150, 120, 96), (480, 350, 110, 88))):
        u, v = wdx(cx), wdy(cy)
        rim = 1.0 + 0.08 * np.sin(np.arctan2(v, u) * 7 + k) + 0.05 * np.sin(np.arctan2(v, u) * 13)
        r2 = (u / rx) ** 2 + (v / ry) ** 2
        hole = r2 <= rim ** 2
        edge = (r2 <= (rim * 1.12) ** 2) & ~hole
        b.paint(edge, wall, 3.4 - (u + v > 0) * 1.6 + (noise - 0.5))
        b.paint(hole, deep, 1.0 + (1.0 - np.sqrt(r2)) * 1.6 + noise * 0.5)
        # giant mushrooms standing in the hollow
        for fx, fh, fr in ((-50, 70, 34), (30, 46, 24), (72, 30, 16)):
            mx = cx + fx
            base = cy + ry * 0.8
            stem = hole & (np.abs(wdx(mx)) <= fr * 0.25) & (wdy(base) <= 0) & (wdy(base - fh) >= 0)
            b.paint(stem, glow, 1.4 + (wdx(mx) < 0) * 0.8)
            top = base - fh
            dome = hole & (((wdx(mx)) / fr) ** 2 + (wdy(top) / (fr * 0.55)) ** 2 <= 1) & (wdy(top) <= 2)
            b.paint(dome, cap, 2.6 - wdy(top) / (fr * 0.4) + (wdx(mx) < 0) * 0.6)
            dots = dome & (speckle(p.seed + f"dots{k}{fx}", BG_W, BG_H) < 0.05)
            b.paint(dots, glow, 4.6)
            gills = hole & (np.abs(wdy(top + 3)) <= 1) & (np.abs(wdx(mx)) <= fr * 0.9)
            b.paint(gills, glow, 3.6)
        floor = hole & (wdy(cy + ry * 0.8) > 0)
        b.paint(floor, wall, 1.2 + (noise - 0.5) * 0.8)
    # roots hanging from the layer seams
    r = common.rng(p.seed + "roots")
    for _ in range(26):
        x0, y0, ln = r.random() * BG_W, r.random() * BG_H, r.randint(30, 110)
        t = np.clip(wdy(y0), 0, None)
        sway = 3 * np.sin(t / 14.0 + x0)
        strand = (np.abs(wdx(x0) - sway) <= 1.2 - t / ln) & (wdy(y0) >= 0) & (wdy(y0) <= ln)
        b.paint(strand, roots, 2.6 - (wdx(x0) - sway > 0) * 1.0)
    # clusters of small glowing fungi along the ledges of the layers
    fr_ = common.rng(p.seed + "fungi")
    for _ in range(40):
        fx, fy = fr_.random() * BG_W, fr_.random() * BG_H
        for j in range(fr_.randint(2, 4)):
            sx, rad = fx + j * 6 - 6, fr_.choice((2.5, 3, 4))
            dome = (np.hypot(wdx(sx), wdy(fy) * 1.6) <= rad) & (wdy(fy) <= 0)
            stem = (np.abs(wdx(sx)) <= 0.6) & (wdy(fy) > 0) & (wdy(fy) <= rad + 1)
            b.paint(dome | stem, glow, 3.4 + (wdx(sx) < 0) * 0.8)
    # spores
    sp = common.rng(p.seed + "spores")
    for _ in range(60):
        wx, wy = sp.random() * BG_W, sp.random() * BG_H
        dd = np.hypot(wdx(wx), wdy(wy))
        halo = (dd <= 6) & ((BX + BY) % 2 == 0)
        b.a[halo] = np.minimum(255, b.a[halo].astype(int) + np.array([6, 20, 14])).astype(np.uint8)
        b.paint(dd <= 1.2, glow, 4.8)
    return b.a


def calm(p: Palette, a: np.ndarray) -> np.ndarray:
    """Lowers the contrast and brightness so the field reads in front."""
    shadow = np.array(p.colour("bg_shadow"), float)
    f = a.astype(float)
    out = shadow + (f - shadow) * 0.58
    return np.clip(np.round(out), 0, 255).astype(np.uint8)


BACKDROPS = {"halls": bg_halls, "grotto": bg_grotto, "library": bg_library, "workshop": bg_workshop,
             "cavern": bg_cavern}


def background(p: Palette) -> Image.Image:
    a = BACKDROPS[p.word("bg_style")](p)
    return Image.fromarray(calm(p, a), "RGB")


# ---------------------------------------------------------------------------------------------

BLANK_TILES = {"nothing", "hidden_block"}     # tiles that are meant to draw nothing


def tile_sheet(rows: list[TileRow], p: Palette) -> Image.Image:
    def cell(i):
        c = Cell()
        name = rows[i].name
        if not name.startswith("spare_"):
            PAINTERS[name](c, p)
            if name not in BLANK_TILES and c.empty().all():
                raise ValueError(f"tile {i} ({name}) came out empty in area {p.area}")
        return c.image()
    return common.sheet(ASSETS[AREA_NUMBERS.index(p.area)], cell)


def generate(out_dir: str) -> None:
    rows = read_table()
    check_table(rows)
    areas = read_areas()
    for n in AREA_NUMBERS:
        p = Palette(n, areas[n])
        common.save(tile_sheet(rows, p), out_dir, ASSETS[AREA_NUMBERS.index(n)])
        common.save(background(p), out_dir, ASSETS[len(AREA_NUMBERS) + AREA_NUMBERS.index(n)])
