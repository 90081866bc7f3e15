"""Story pictures of milteq: the title layers, the opening and ending pages and the score page.

Every illustration is painted on a 320 x 240 canvas of art pixels (dithered ramps, 1-pixel dark
outlines, light from the top left) and doubled to the 640 x 480 screen; the narration from
content/story/story.txt is then written at screen resolution in a translucent box.
"""
from __future__ import annotations

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

import common
from common import Asset

W, H = 640, 480            # screen pictures
AW, AH = W // 2, H // 2    # art canvas, doubled on output
TITLE_W, TITLE_H = 580, 456   # the title picture, drawn at (30, 0) over the scrolling layers
STORY_FILE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                           "..", "..", "content", "story", "story.txt"))
FONT_DIR = os.path.dirname(common.FONT_PATH)

OPENING = ["BG_Opening1-1", "BG_Opening1-2", "BG_Opening2-1", "BG_Opening2-2", "BG_Opening2-3",
           "BG_Opening3-1", "BG_Opening3-2", "BG_Opening4-1", "BG_Opening4-2"]
ENDING = ["BG_Black"] + [f"BG_Ending_{i:02d}" for i in range(1, 10)] + ["BG_Score"]
KEYED = {"BG_Title01", "BG_Title02"}

ASSETS = ([Asset("BG_F026_Blue.png", "data", W, H),
           Asset("BG_Title01.png", "data", W, H),
           Asset("BG_Title02.png", "data", TITLE_W, TITLE_H)]
          + [Asset(n + ".png", "data", W, H) for n in OPENING + ENDING])

# ---------------------------------------------------------------------------------------------
# palette: one set of ramps shared by every picture
# ---------------------------------------------------------------------------------------------
INK = (22, 14, 38)                    # outlines and the darkest shadows
NIGHT = [(8, 8, 30), (14, 16, 52), (24, 28, 82), (38, 42, 114), (58, 56, 142)]
DUSK = [(30, 30, 92), (70, 52, 132), (138, 74, 148), (214, 108, 128), (248, 160, 112),
        (255, 214, 150)]
DAY = [(60, 104, 200), (88, 136, 226), (128, 172, 240), (178, 210, 250)]
STONE_NIGHT = [(30, 30, 62), (46, 48, 88), (66, 68, 116), (92, 94, 146), (124, 124, 176)]
STONE_DUSK = [(56, 44, 78), (82, 64, 100), (116, 90, 122), (156, 122, 140), (200, 160, 160)]
STONE_DAY = [(70, 70, 104), (100, 98, 132), (136, 132, 160), (174, 170, 190), (214, 210, 222)]
ROOF = [(40, 22, 60), (66, 36, 92), (98, 56, 126), (136, 86, 164)]
HILL_NIGHT = [(12, 20, 40), (18, 30, 54), (26, 42, 68)]
WOOD = [(64, 36, 30), (96, 58, 40), (132, 84, 52), (170, 116, 70), (206, 156, 100)]
GOLD = [(150, 96, 24), (206, 148, 40), (246, 200, 72), (255, 240, 170)]
TEXT_BOX = (14, 14, 40)
TEXT_EDGE = (214, 206, 255)
TEXT_COL = (250, 248, 255)
SPEECH_COL = (255, 236, 196)
SHADOW_COL = (6, 4, 18)

GEMS = {   # the four replica treasures: dark, mid, light, glow
    "fire": [(120, 18, 40), (214, 48, 64), (255, 132, 120), (255, 120, 80)],
    "aqua": [(20, 50, 130), (50, 120, 230), (150, 210, 255), (90, 170, 255)],
    "wind": [(16, 96, 74), (40, 180, 120), (150, 240, 190), (110, 230, 170)],
    "earth": [(120, 78, 20), (222, 170, 62), (255, 236, 170), (255, 210, 110)],
}
GEM_ORDER = ["fire", "aqua", "wind", "earth"]

_BAYER = (np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]],
                   np.float32) + 0.5) / 16.0


def bayer(h: int, w: int, y0: int = 0, x0: int = 0) -> np.ndarray:
    ys = (np.arange(h) + y0) % 4
    xs = (np.arange(w) + x0) % 4
    return _BAYER[ys][:, xs]


# ---------------------------------------------------------------------------------------------
# the art canvas
# ---------------------------------------------------------------------------------------------
class Canvas:
    """An RGB picture of art pixels with a mask of painted pixels (for pictures on the key)."""

    def __init__(self, w: int = AW, h: int = AH, fill=(0, 0, 0), keyed: bool = False):
        self.w, self.h = w, h
        self.px = np.zeros((h, w, 3), np.float32)
        self.px[:] = fill
        self.solid = np.zeros((h, w), bool) if keyed else np.ones((h, w), bool)

    # masks -------------------------------------------------------------------------------
    def mask(self, fn) -> np.ndarray:
        m = Image.new("L", (self.w, self.h), 0)
        fn(ImageDraw.Draw(m))
        return np.asarray(m) > 0

    def fill(self, m: np.ndarray, colour) -> None:
        self.px[m] = colour
        self.solid |= m

    def poly(self, pts, colour) -> np.ndarray:
        m = self.mask(lambda d: d.polygon([tuple(p) for p in pts], fill=255))
        self.fill(m, colour)
        return m

    def rect(self, x0, y0, x1, y1, colour) -> None:
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(x1)), min(self.h, int(y1))
        if x1 > x0 and y1 > y0:
            self.px[y0:y1, x0:x1] = colour
            self.solid[y0:y1, x0:x1] = True

    def ellipse(self, box, colour) -> np.ndarray:
        m = self.mask(lambda d: d.ellipse(box, fill=255))
        self.fill(m, colour)
        return m

    def dot(self, x, y, colour) -> None:
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y, x] = colour
            self.solid[y, x] = True

    def dither(self, m: np.ndarray, colour, amount: float) -> None:
        """Ordered-dither translucency: `amount` of the masked pixels take the colour."""
        sel = m & (bayer(self.h, self.w) < amount)
        self.fill(sel, colour)

    def shade_edge(self, m: np.ndarray, colour, dx: int, dy: int) -> None:
        """Colours the pixels of m whose neighbour at (-dx, -dy) lies outside m: a rim light
        (dx, dy = 1, 1 lights the top-left edge) or a rim shadow (negative)."""
        sh = np.zeros_like(m)
        ys = slice(max(dy, 0), self.h + min(dy, 0))
        yd = slice(max(-dy, 0), self.h + min(-dy, 0))
        xs = slice(max(dx, 0), self.w + min(dx, 0))
        xd = slice(max(-dx, 0), self.w + min(-dx, 0))
        sh[ys, xs] = m[yd, xd]
        self.fill(m & ~sh, colour)

    def outline(self, m: np.ndarray, colour=INK) -> None:
        g = np.zeros_like(m)
        g[1:, :] |= m[:-1, :]
        g[:-1, :] |= m[1:, :]
        g[:, 1:] |= m[:, :-1]
        g[:, :-1] |= m[:, 1:]
        self.fill(g & ~m, colour)

    # light -------------------------------------------------------------------------------
    def glow(self, cx, cy, r, colour, strength=1.0, levels=4, soft=1.6) -> None:
        """Additive round glow, stepped in `levels` dithered bands like a pixel-art halo."""
        x0, x1 = max(0, int(cx - r)), min(self.w, int(cx + r) + 1)
        y0, y1 = max(0, int(cy - r)), min(self.h, int(cy + r) + 1)
        if x1 <= x0 or y1 <= y0:
            return
        yy, xx = np.mgrid[y0:y1, x0:x1]
        d = np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2) / r
        f = np.clip(1.0 - d, 0, 1) ** soft * strength
        q = np.floor(f * levels + bayer(y1 - y0, x1 - x0, y0, x0)) / levels
        self.px[y0:y1, x0:x1] += q[..., None] * np.array(colour, np.float32)
        np.clip(self.px, 0, 255, out=self.px)

    def sparkle(self, x, y, size, colour, core=(255, 255, 255)) -> None:
        """A four-pointed star of 1-pixel arms."""
        x, y = int(x), int(y)
        for i in range(1, size + 1):
            c = colour if i > 1 or size == 1 else core
            for dx, dy in ((i, 0), (-i, 0), (0, i), (0, -i)):
                self.dot(x + dx, y + dy, c)
        self.dot(x, y, core)

    # output ------------------------------------------------------------------------------
    def image(self, scale: int = 2) -> Image.Image:
        a = np.clip(self.px + 0.5, 0, 255).astype(np.uint8)
        if not self.solid.all():
            a[~self.solid] = common.KEY
        img = Image.fromarray(a, "RGB")
        return img.resize((self.w * scale, self.h * scale), Image.NEAREST)


def ramp_pick(ramp, t: np.ndarray, dth: np.ndarray) -> np.ndarray:
    """Colours of a ramp for values t in 0..1, dithered between neighbouring steps."""
    n = len(ramp)
    idx = np.clip(np.floor(np.clip(t, 0, 1) * (n - 1) + dth), 0, n - 1).astype(int)
    return np.array(ramp, np.float32)[idx]


def gradient(c: Canvas, ramp, y0: float, y1: float, m: np.ndarray | None = None) -> None:
    ys = np.arange(c.h, dtype=np.float32)
    t = np.clip((ys - y0) / max(1.0, y1 - y0), 0, 1)
    t = np.repeat(t[:, None], c.w, axis=1)
    col = ramp_pick(ramp, t, bayer(c.h, c.w))
    if m is None:
        c.px[:] = col
        c.solid[:] = True
    else:
        c.px[m] = col[m]
        c.solid |= m


def stars(c: Canvas, rnd, n: int, y1: int, colours=((255, 255, 255), (200, 210, 255),
                                                    (255, 236, 190)), big: int = 6) -> None:
    for i in range(n):
        x, y = rnd.randrange(c.w), rnd.randrange(max(1, y1))
        col = colours[rnd.randrange(len(colours))]
        if i < big:
            c.sparkle(x, y, 2, tuple(v * 0.7 for v in col), col)
        else:
            k = rnd.random()
            c.dot(x, y, tuple(v * (0.45 + 0.55 * k) for v in col))


def crescent(c: Canvas, cx, cy, r, lit=(255, 244, 200), shade=(220, 196, 150)) -> None:
    c.glow(cx, cy, r * 3.2, (60, 56, 90), 0.9, levels=3)
    disc = c.mask(lambda d: d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=255))
    cut = c.mask(lambda d: d.ellipse((cx - r + r * 0.7, cy - r - r * 0.25,
                                      cx + r + r * 0.7, cy + r - r * 0.25), fill=255))
    moon = disc & ~cut
    c.fill(moon, lit)
    c.shade_edge(moon, shade, -1, -1)


def cloud(c: Canvas, x, y, w, h, ramp, rnd, rim=None) -> np.ndarray:
    """A puffy cloud bank: overlapping discs, shaded darker to the bottom, rim-lit on top."""
    n = max(3, int(w / (h * 0.9)))
    def draw(d):
        for i in range(n):
            px = x + (i + 0.5) * w / n + rnd.uniform(-3, 3)
            r = h * rnd.uniform(0.45, 0.75) * (1.15 if 0 < i < n - 1 else 0.85)
            d.ellipse((px - r * 1.3, y + h - r * 2.0, px + r * 1.3, y + h), fill=255)
        d.rectangle((x + w * 0.08, y + h * 0.55, x + w * 0.92, y + h), fill=255)
    m = c.mask(draw)
    ys = np.arange(c.h, dtype=np.float32)[:, None].repeat(c.w, 1)
    t = 1 - np.clip((ys - y) / max(1, h), 0, 1)
    col = ramp_pick(ramp, t, bayer(c.h, c.w))
    c.px[m] = col[m]
    c.solid |= m
    if rim is not None:
        c.shade_edge(m, rim, 1, 2)
    return m


def hills(c: Canvas, base, amp, colour, rnd, freq=1.0, top=None) -> np.ndarray:
    ph = [rnd.uniform(0, 6.28) for _ in range(3)]
    xs = np.arange(c.w, dtype=np.float32)
    yline = (base + amp * (0.55 * np.sin(xs * 0.021 * freq + ph[0])
                           + 0.3 * np.sin(xs * 0.053 * freq + ph[1])
                           + 0.15 * np.sin(xs * 0.11 * freq + ph[2])))
    ys = np.arange(c.h, dtype=np.float32)[:, None]
    m = ys >= yline[None, :]
    c.fill(m, colour)
    if top is not None:
        c.shade_edge(m, top, 0, 1)
    return m


def pines(c: Canvas, rnd, x0, x1, base, hmin, hmax, colour, light=None, step=(5, 9)) -> None:
    x = x0
    while x < x1:
        h = rnd.randint(hmin, hmax)
        w = max(3, h // 3)
        pts = [(x, base - h), (x - w, base), (x + w, base)]
        m = c.poly(pts, colour)
        if light is not None:
            c.shade_edge(m, light, 1, 1)
        x += rnd.randint(*step)


# ---------------------------------------------------------------------------------------------
# the tower
# ---------------------------------------------------------------------------------------------
def tower(c: Canvas, cx, base, top, wb, wt, stone, rnd, roof=True, windows=0.35,
          ledge_every=36, light=(255, 214, 130)) -> None:
    """The trial tower: a slightly tapering round tower of bricks with ledges, lit windows
    and a pointed roof with a pennant."""
    n = len(stone)
    span = max(1, base - top)
    for y in range(max(0, int(top)), min(c.h, int(base))):
        f = (y - top) / span
        hw = (wt + (wb - wt) * f) / 2
        rel = y - top
        ledge = (rel % ledge_every) < 3 and rel > 4
        if ledge:
            hw += 2
        x0, x1 = int(round(cx - hw)), int(round(cx + hw))
        xs = np.arange(max(0, x0), min(c.w, x1 + 1))
        if xs.size == 0:
            continue
        u = (xs - (cx - hw)) / max(1.0, 2 * hw)
        lightness = np.clip(np.cos((u - 0.3) * math.pi * 0.95), 0, 1) ** 0.8
        if ledge:
            lightness = lightness * (1.1 if rel % ledge_every == 0 else 0.55 if rel % ledge_every == 2 else 0.85)
        row = rel // 6
        nb = max(4, int(hw / 3.2))
        k = np.floor(u * nb + (0.5 if row % 2 else 0.0))
        d = bayer(1, xs.size, y, int(xs[0]))[0]
        t = lightness * 0.85 + 0.1
        if not ledge:
            joint = np.zeros(xs.size, bool)
            joint[1:] = k[1:] != k[:-1]
            t = np.where(joint | (rel % 6 == 5), t - 0.28, t)
            tint = ((row * 7 + k.astype(int) * 13) % 11 == 0)
            t = np.where(tint, t - 0.14, t)
        idx = np.clip(np.floor(t * (n - 1) + d), 0, n - 1).astype(int)
        c.px[y, xs] = np.array(stone, np.float32)[idx]
        c.solid[y, xs] = True
        if 0 <= x0 < c.w:
            c.px[y, x0] = INK
        if 0 <= x1 < c.w:
            c.px[y, x1] = INK
    # windows: small arches, some lit
    y = top + ledge_every // 2
    i = 0
    while y < base - 14:
        f = (y - top) / span
        hw = (wt + (wb - wt) * f) / 2
        for off in ((-0.35,), (0.2,))[i % 2]:
            wx = int(cx + off * hw)
            wy = int(y)
            lit = rnd.random() < windows
            col = light if lit else (16, 14, 34)
            c.rect(wx - 1, wy - 3, wx + 2, wy + 4, col)
            c.dot(wx, wy - 4, col)
            if lit:
                c.glow(wx + 0.5, wy, 9, (90, 60, 20), 0.8, levels=3)
                c.rect(wx - 1, wy + 1, wx + 2, wy + 2, (200, 140, 70))
        y += ledge_every
        i += 1
    if roof:
        rh = wt * 1.6
        eave = wt / 2 + 4
        pts = [(cx, top - rh), (cx - eave, top + 2), (cx + eave, top + 2)]
        m = c.poly(pts, ROOF[1])
        ys = np.arange(c.h)[:, None].repeat(c.w, 1)
        xs = np.arange(c.w)[None, :].repeat(c.h, 0)
        shingle = m & (((ys - int(top)) % 4) == 0)
        c.fill(shingle, ROOF[0])
        right = m & (xs > cx + 1)
        c.dither(right, ROOF[0], 0.5)
        left = m & (xs < cx - 2)
        c.dither(left, ROOF[2], 0.35)
        c.outline(m)
        c.rect(cx - eave - 1, top + 1, cx + eave + 2, top + 3, ROOF[0])
        # pennant
        c.rect(cx, top - rh - 9, cx + 1, top - rh, (200, 190, 210))
        c.poly([(cx + 1, top - rh - 9), (cx + 9, top - rh - 7), (cx + 1, top - rh - 5)],
               (226, 60, 80))


# ---------------------------------------------------------------------------------------------
# sprites: small pixel figures written as letter grids
# ---------------------------------------------------------------------------------------------
PAL = {
    "K": INK,
    "H": (104, 64, 176), "h": (70, 44, 128), "j": (150, 112, 222),        # Milte's hat
    "Y": (244, 200, 72), "y": (184, 132, 40),                               # gold
    "R": (218, 112, 56), "r": (158, 70, 40), "q": (250, 168, 100),         # Milte's hair
    "S": (252, 222, 194), "s": (228, 172, 142), "P": (244, 140, 150),      # skin, cheek
    "E": (44, 28, 78), "W": (255, 255, 255), "M": (176, 60, 74),           # eye, shine, mouth
    "D": (62, 66, 164), "d": (40, 40, 112), "e": (96, 108, 210),           # Milte's dress
    "C": (222, 56, 74), "c": (152, 36, 56),                                 # ribbon
    "A": (242, 238, 252), "a": (190, 184, 216),                             # collar
    "B": (112, 64, 42), "b": (72, 40, 28), "L": (52, 38, 84),              # boots, stockings
    "N": (50, 78, 92), "n": (32, 50, 64), "o": (82, 118, 130),             # Sage's hat
    "U": (168, 84, 150), "u": (118, 52, 104),                               # Sage's hat band
    "V": (96, 136, 104), "v": (64, 96, 74), "w": (140, 178, 134),          # Sage's robe
    "I": (228, 228, 242), "i": (168, 168, 200),                             # Sage's hair
    "O": (150, 100, 50), "l": (214, 236, 255),                              # glasses
    "T": (170, 110, 56), "t": (110, 66, 34), "G": (150, 240, 255), "g": (72, 170, 232),
}
SHADE_RIGHT = {"j": "H", "q": "R", "e": "D", "o": "N", "w": "V"}


def grid(text: str, width: int | None = None) -> list[str]:
    rows = [r.rstrip() for r in text.strip("\n").split("\n")]
    w = width or max(len(r) for r in rows)
    return [r.ljust(w, ".")[:w] for r in rows]


def mirrored(half: str, width: int) -> list[str]:
    """A front-facing figure from its left half: the right half is the mirror image with the
    highlights turned into the middle tone, so the light still comes from the left."""
    out = []
    for r in grid(half, width):
        right = "".join(SHADE_RIGHT.get(ch, ch) for ch in reversed(r))
        out.append(r + right)
    return out


def sprite(rows: list[str], pal=None) -> np.ndarray:
    pal = {**PAL, **(pal or {})}
    h, w = len(rows), len(rows[0])
    a = np.zeros((h, w, 4), np.uint8)
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            if ch != "." and ch != " ":
                a[y, x, :3] = pal[ch]
                a[y, x, 3] = 255
    return a


def put(c: Canvas, spr: np.ndarray, x: int, y: int, scale: int = 1, flip: bool = False) -> None:
    s = spr[:, ::-1] if flip else spr
    if scale > 1:
        s = s.repeat(scale, 0).repeat(scale, 1)
    h, w = s.shape[:2]
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(c.w, x + w), min(c.h, y + h)
    if x1 <= x0 or y1 <= y0:
        return
    part = s[y0 - y:y1 - y, x0 - x:x1 - x]
    m = part[..., 3] > 0
    c.px[y0:y1, x0:x1][m] = part[..., :3][m]
    c.solid[y0:y1, x0:x1] |= m


MILTE_HAT = """
.............K
............Kj
............KH
...........KjH
...........KjH
..........KjHH
..........KjHH
.........KjHHH
.........KjHHH
........KjHHHH
........KYYYYY
........KyyyyY
....KKKKjHHHHH
..KKjjjjjHHHHH
.KhhhhhhhhhhhH
..KKKKrrrrrrrr
"""

MILTE_FRONT = MILTE_HAT + """
....KrRRRRRRRR
...KRqqRRRRRRR
...KRqRRRRRRRR
...KRRRRRrRRrS
...KRRRSSSrSSS
...KRRSSSSSSSS
...KRSSEESSSSS
...KRSSEWSSSSS
...KRSSEESSSSS
...KRSPPSSSSSS
...KRRSSSSSSSM
...KRRsSSSSSSS
...KRRKsSSSSSS
...KRRRKKssSSS
...KRRKAAAKKKC
..KRRKeAaAAKCC
..KRKDeeAAaKcC
..KRKDeDDDDDKc
..KKDeDDDDDDDK
..KDeDKDDDDDDD
..KDeDKDDDDDDD
..KSsKeDDDDDDD
..KSsKeDDDDDDD
...KKeDDDDDDdd
...KeDDDDDDDdd
..KeDDDDDDDddd
..KKKKKKKKKKKK
........KLLLK.
........KLLLK.
.......KBBBBK.
......KBqBBbK.
......KKKKKKK.
"""

MILTE_BACK = MILTE_HAT + """
....KrRRRRRRRR
...KRqqRRRRRRR
...KRqRRRRRRRR
...KRRqRRRRRRR
...KRRRRRRRRRR
...KRRqRRRRRRR
...KRRRRRRRRRR
...KrRRRRRRRRR
...KrRRRRRRRRR
...KrRRRRRRRRR
...KrRRRRRRRRR
...KrrRRRRRRRR
...KrrRRRRRRRR
..KDKrRRRRRRRR
..KDeKrRRRRRRR
..KDeKrrRRRRRR
..KDeDKrrRRRRR
..KKeDDKKrrrRR
..KDeDKDDKKKrr
..KDeDKDDDDDKK
..KSsKeDDDDDDC
..KSsKeDDDDDCc
...KKeDDDDDDdd
...KeDDDDDDDdd
..KeDDDDDDDddd
..KKKKKKKKKKKK
........KLLLK.
........KLLLK.
.......KBBBBK.
......KBBBBbK.
......KKKKKKK.
"""

SAGE_FRONT = """
...............K
..............Ko
..............KN
.............KoN
.............KoN
............KoNN
............KoNN
...........KoNNN
...........KoNNN
..........KoNNNN
..........KUUUUU
.........KuuuuuU
.KKKKKKKKoNNNNNN
KoooooooooNNNNNN
KnnnnnnnnnnnnnnN
.KKKKKKKiiiiiiii
.....KIIIIIIIIII
....KIIIiIIIIIII
....KIIiSSSSSSSS
....KIISSSiiiSSS
....KISSSSOOOOSS
....KISSSSOlEOOO
....KISPSSOOOOSS
....KIsSSSSSSSSS
....KIIsSSSSSSSM
.....KIIssSSSSSS
.....KIIKKsssSSS
....KVVVKKKKKKKK
...KVwwVVVVUUUUU
..KVwVVVVVVUuuuu
..KVwVKVVVVVVVVV
..KVwVKVVVVVVVVV
..KVwVKVVVVVVVVV
..KVwVKwVVVVVVVV
..KSsKVwVVVVVVVV
..KSsKVwVVVVVVVV
...KKVwVVVVVVVVV
...KVwVVVVVVVVVv
...KVwVVVVVVVVVv
..KVwVVVVVVVVVVv
..KVwVVVVVVVVVvv
..KVwVVVVVVVVVvv
.KVwVVVVVVVVVVvv
.KVwVVVVVVVVVvvv
.KKKKKKKKKKKKKKK
.........KbbbK..
........KbbbbK..
........KKKKKK..
"""

SAGE_BACK = "\n".join(SAGE_FRONT.strip("\n").split("\n")[:16]) + """
.....KIIIIIIIIII
....KIIIiIIIIIII
....KIIiIIIIIIII
....KIIIIIIIIIII
....KIIIIIIIIIII
....KIiIIIIIIIII
....KIIIIIIIIIII
....KIiIIIIIIIII
.....KIIIIIIIIII
.....KKIIIIIIIII
....KVVKKKIIIIII
...KVwwVVVKKKKKK
..KVwVVVVVVVVVVV
..KVwVKVVVVVVVVV
..KVwVKVVVVVVVVV
..KVwVKVVVVVVVVV
..KVwVKwVVVVVVVV
..KSsKVwVVVVVVVV
..KSsKVwVVVVVVVV
...KKVwVVVVVVVVV
...KVwVVVVVVVVVv
...KVwVVVVVVVVVv
..KVwVVVVVVVVVVv
..KVwVVVVVVVVVvv
..KVwVVVVVVVVVvv
.KVwVVVVVVVVVVvv
.KVwVVVVVVVVVvvv
.KKKKKKKKKKKKKKK
.........KbbbK..
........KbbbbK..
........KKKKKK..
"""

W_MILTE = 28
W_SAGE = 32


def milte(kind: str = "front") -> np.ndarray:
    src = {"front": MILTE_FRONT, "back": MILTE_BACK}[kind]
    return sprite(mirrored(src, W_MILTE // 2))


def sage(kind: str = "front") -> np.ndarray:
    return sprite(mirrored({"front": SAGE_FRONT, "back": SAGE_BACK}[kind], W_SAGE // 2))


def staff(c: Canvas, x, y0, y1, tip_glow=True, thick=1) -> None:
    """Milte's wooden staff standing upright with a blue gem on top."""
    t = thick
    c.rect(x - 1, y0, x + t + 1, y1, INK)
    c.rect(x, y0 + 1, x + t, y1 - 1, PAL["T"])
    c.rect(x, y0 + 1, x + t, (y0 + y1) // 2, (200, 140, 80))
    if t > 1:
        c.rect(x + t - 1, y0 + 1, x + t, y1 - 1, PAL["t"])
    r = 3 + t
    gx = x + t / 2
    c.ellipse((gx - r - 0.5, y0 - 2 * r, gx + r + 0.5, y0 + 1), INK)
    c.ellipse((gx - r + 0.5, y0 - 2 * r + 1, gx + r - 0.5, y0), PAL["g"])
    c.rect(gx - r + 2, y0 - 2 * r + 2, gx - r + 2 + t, y0 - 2 * r + 2 + t, PAL["G"])
    c.dot(gx - r + 2, y0 - 2 * r + 2, (255, 255, 255))
    if tip_glow:
        c.glow(gx, y0 - r, 12 + 5 * t, (60, 140, 180), 0.9, levels=3)


def figure(c: Canvas, who: str, x: int, y: int, scale: int = 1, with_staff: bool = False,
           tip_glow: bool = True, staff_up: int = 0) -> tuple:
    """Puts Milte ("milte", "milte_back") or Sage ("sage", "sage_back") with the top left at
    (x, y); with_staff puts the staff in Milte's right hand (on the viewer's right), the hand
    drawn again over the shaft so it holds it. Returns the sprite's size in art pixels."""
    spr = {"milte": lambda: milte("front"), "milte_back": lambda: milte("back"),
           "sage": lambda: sage("front"), "sage_back": lambda: sage("back")}[who]()
    put(c, spr, x, y, scale)
    h, w = spr.shape[:2]
    if with_staff:
        skin = np.array(PAL["S"], np.uint8)
        ys, xs = np.nonzero((spr[..., :3] == skin).all(-1) & (np.arange(w)[None, :] >= w - 5))
        hy = int(ys.mean()) if ys.size else h * 3 // 4
        hx = int(xs.max()) if xs.size else w - 3
        sx = x + hx * scale
        top = y + (hy - 20 - staff_up) * scale
        staff(c, sx, top, y + (hy + 10) * scale, tip_glow, thick=scale)
        hand = spr[hy - 1:hy + 1, hx - 1:hx + 1]
        put(c, hand, x + (hx - 1) * scale, y + (hy - 1) * scale, scale)
    return w * scale, h * scale


# ---------------------------------------------------------------------------------------------
# guardians, treasures and props
# ---------------------------------------------------------------------------------------------
def face(c: Canvas, cx, cy, gap=4, eye=INK, shine=(255, 255, 255), smile=True, tall=2) -> None:
    for sx in (-1, 1):
        ex = int(cx + sx * gap)
        c.rect(ex - 1, cy, ex + 1, cy + tall, eye)
        c.dot(ex - 1, cy, shine)
    if smile:
        c.dot(cx - 1, cy + tall + 1, eye)
        c.dot(cx, cy + tall + 1, eye)


def slime_king(c: Canvas, cx, base, r, col=((36, 70, 170), (64, 120, 226), (140, 190, 255))):
    m = c.mask(lambda d: d.chord((cx - r, base - r * 1.7, cx + r, base + r * 0.3), 180, 360, fill=255))
    m |= c.mask(lambda d: d.rectangle((cx - r, base - r * 0.72, cx + r, base), fill=255))
    ys = np.arange(c.h)[:, None].repeat(c.w, 1)
    t = 1 - np.clip((ys - (base - r * 1.7)) / (r * 1.7), 0, 1)
    col_px = ramp_pick(list(col), t * 0.9 + 0.1, bayer(c.h, c.w))
    c.px[m] = col_px[m]
    c.solid |= m
    c.ellipse((cx - r * 0.6, base - r * 1.25, cx - r * 0.35, base - r * 0.95), (220, 240, 255))
    c.outline(m)
    face(c, cx, int(base - r * 0.6), gap=int(r * 0.32), tall=3)
    # crown
    cy = base - r * 0.86 - r * 0.2
    top = cy - r * 0.55
    pts = [(cx - r * 0.42, cy), (cx - r * 0.42, top + 3), (cx - r * 0.22, top + r * 0.22),
           (cx, top), (cx + r * 0.22, top + r * 0.22), (cx + r * 0.42, top + 3), (cx + r * 0.42, cy)]
    m2 = c.poly(pts, GOLD[2])
    c.shade_edge(m2, GOLD[1], -1, -1)
    c.outline(m2)
    c.dot(cx, cy - 3, GEMS["fire"][1])


def wisp(c: Canvas, cx, cy, r, col=((150, 70, 30), (226, 130, 50), (255, 200, 110), (255, 246, 210))):
    c.glow(cx, cy, r * 2.4, (110, 60, 20), 0.9, levels=3)
    def draw(d):
        d.ellipse((cx - r, cy - r * 0.8, cx + r, cy + r), fill=255)
        d.polygon([(cx - r, cy), (cx - r * 0.5, cy - r * 2.0), (cx - r * 0.1, cy - r * 0.9),
                   (cx + r * 0.3, cy - r * 2.5), (cx + r * 0.6, cy - r * 0.8),
                   (cx + r * 1.0, cy - r * 1.4), (cx + r, cy)], fill=255)
    m = c.mask(draw)
    ys = np.arange(c.h)[:, None].repeat(c.w, 1)
    t = 1 - np.clip((ys - (cy - r * 2.5)) / (r * 3.5), 0, 1)
    t = 1 - t
    col_px = ramp_pick(list(col), 1 - np.abs(t - 0.55) * 1.6, bayer(c.h, c.w))
    c.px[m] = col_px[m]
    c.solid |= m
    c.outline(m, (70, 30, 14))
    face(c, cx, int(cy - 1), gap=int(r * 0.38), eye=(70, 30, 14), tall=3)


def guardian(c: Canvas, cx, base, s, elem: str) -> None:
    """A stone guardian: a squat body with a glowing element gem in its chest."""
    g = GEMS[elem]
    stone = [(58, 54, 80), (92, 86, 112), (132, 124, 150), (170, 162, 186)]
    body = [(cx - s, base), (cx - s * 1.1, base - s * 1.2), (cx - s * 0.7, base - s * 1.9),
            (cx + s * 0.7, base - s * 1.9), (cx + s * 1.1, base - s * 1.2), (cx + s, base)]
    m = c.poly(body, stone[1])
    xs = np.arange(c.w)[None, :].repeat(c.h, 0)
    c.dither(m & (xs > cx + s * 0.3), stone[0], 0.5)
    c.shade_edge(m, stone[3], 1, 1)
    c.outline(m)
    head = (cx - s * 0.55, base - s * 2.75, cx + s * 0.55, base - s * 1.8)
    mh = c.mask(lambda d: d.rounded_rectangle(head, radius=max(1, int(s * 0.2)), fill=255))
    c.fill(mh, stone[2])
    c.shade_edge(mh, stone[3], 1, 1)
    c.outline(mh)
    ey = base - s * 2.3
    for sx in (-1, 1):
        c.rect(cx + sx * s * 0.25 - 1, ey, cx + sx * s * 0.25 + 1, ey + 2, g[3])
    c.glow(cx, base - s * 1.15, s * 1.2, tuple(v * 0.5 for v in g[3]), 0.9, levels=3)
    gem(c, cx, base - s * 1.15, max(3, int(s * 0.35)), elem, glow=False)


def gem(c: Canvas, cx, cy, r, elem: str, glow=True) -> None:
    """A cut gem: an octagon of four facets, lit from the top left."""
    g = GEMS[elem]
    if glow:
        c.glow(cx, cy, r * 3.2, tuple(v * 0.55 for v in g[3]), 1.0, levels=4)
    pts = [(cx - r * 0.5, cy - r), (cx + r * 0.5, cy - r), (cx + r, cy - r * 0.35),
           (cx, cy + r), (cx - r, cy - r * 0.35)]
    m = c.poly(pts, g[1])
    xs = np.arange(c.w)[None, :].repeat(c.h, 0)
    ys = np.arange(c.h)[:, None].repeat(c.w, 1)
    c.fill(m & (ys < cy - r * 0.35), g[2])
    c.fill(m & (ys >= cy - r * 0.35) & (xs > cx), g[0])
    c.fill(m & (ys < cy - r * 0.35) & (xs > cx + r * 0.25), g[1])
    c.outline(m)
    c.dot(cx - r * 0.4, cy - r * 0.7, (255, 255, 255))


def moon_face(c: Canvas, cx, cy, r) -> None:
    c.glow(cx, cy, r * 2.5, (70, 70, 110), 0.9, levels=3)
    m = c.ellipse((cx - r, cy - r, cx + r, cy + r), (250, 232, 170))
    c.shade_edge(m, (214, 186, 120), -2, -2)
    for (dx, dy, rr) in ((-0.35, 0.35, 0.18), (0.4, -0.3, 0.12), (0.2, 0.5, 0.1)):
        c.ellipse((cx + dx * r - rr * r, cy + dy * r - rr * r, cx + dx * r + rr * r,
                   cy + dy * r + rr * r), (226, 204, 140))
    c.outline(m)
    # sleepy eyes
    for sx in (-1, 1):
        ex = int(cx + sx * r * 0.35)
        c.rect(ex - 2, int(cy - r * 0.1), ex + 2, int(cy - r * 0.1) + 1, (120, 90, 50))
    c.rect(cx - 1, int(cy + r * 0.3), cx + 2, int(cy + r * 0.3) + 1, (170, 90, 80))


def hourglass(c: Canvas, cx, cy, r) -> None:
    """The sand clock that hangs over every floor."""
    glass = c.poly([(cx - r * 0.6, cy - r + 2), (cx + r * 0.6, cy - r + 2), (cx + 1, cy), (cx + r * 0.6, cy + r - 2),
                    (cx - r * 0.6, cy + r - 2), (cx - 1, cy)], (200, 230, 250))
    c.poly([(cx - r * 0.35, cy - r * 0.35), (cx + r * 0.35, cy - r * 0.35), (cx, cy)], (240, 200, 110))
    c.poly([(cx - r * 0.55, cy + r - 3), (cx + r * 0.55, cy + r - 3), (cx, cy + r * 0.35)], (240, 200, 110))
    c.rect(cx, cy, cx + 1, cy + r - 3, (240, 200, 110))
    c.outline(glass)
    for yy in (cy - r, cy + r - 2):
        m = c.mask(lambda d: d.rectangle((cx - r * 0.8, yy, cx + r * 0.8, yy + 2), fill=255))
        c.fill(m, WOOD[2])
        c.outline(m)


def bubble(c: Canvas, cx, cy, r, inner) -> None:
    """A round memory picture: a dark disc with a light rim and something drawn inside."""
    m = c.mask(lambda d: d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=255))
    sub = Canvas(c.w, c.h, keyed=True)
    inner(sub)
    c.fill(m, (26, 24, 62))
    c.dither(m, (40, 36, 86), 0.5)
    keep = m & sub.solid
    c.px[keep] = sub.px[keep]
    ring = c.mask(lambda d: d.ellipse((cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1), outline=255, width=2))
    c.fill(ring, (196, 186, 240))
    c.outline(ring | m)


def broom_rider(c: Canvas, x, y, hat, hair, robe, scale=1, flip=False) -> None:
    """A small side view of a witch on a broom, flying to the right."""
    sub = Canvas(40, 28, keyed=True)
    sub.rect(2, 19, 36, 21, PAL["T"])                      # handle
    sub.rect(2, 20, 36, 21, PAL["t"])
    sub.poly([(0, 15), (8, 18), (8, 23), (0, 26)], GOLD[1])  # bristles
    sub.rect(1, 19, 8, 20, GOLD[2])
    sub.poly([(12, 19), (24, 19), (22, 12), (14, 11)], robe)  # body
    sub.rect(20, 19, 24, 24, robe)                          # leg
    sub.rect(21, 23, 26, 25, PAL["b"])                      # boot
    sub.ellipse((15, 4, 24, 13), PAL["S"])                  # head
    sub.rect(14, 5, 19, 12, hair)                           # hair at the back
    sub.poly([(10, 10), (14, 5), (16, 12)], hair)           # hair flowing
    sub.rect(22, 8, 23, 9, INK)                             # eye
    sub.poly([(11, 5), (27, 5), (19, 2)], hat)              # hat brim and cone
    sub.poly([(15, 3), (22, 3), (12, -5 + 5)], hat)
    sub.rect(16, 3, 22, 4, GOLD[2])
    sub.rect(20, 14, 27, 16, PAL["S"])                      # arm to the handle
    sub.outline(sub.solid.copy())
    spr = np.zeros((28, 40, 4), np.uint8)
    spr[..., :3] = np.clip(sub.px, 0, 255).astype(np.uint8)
    spr[..., 3] = np.where(sub.solid, 255, 0)
    put(c, spr, x, y, scale, flip)


# ---------------------------------------------------------------------------------------------
# the story words
# ---------------------------------------------------------------------------------------------
def load_story(path: str = STORY_FILE) -> dict:
    pages: dict = {}
    cur = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            s = line.strip()
            if s.startswith("[") and s.endswith("]"):
                cur = pages.setdefault(s[1:-1], {"lines": [], "staff": [], "big": [], "sub": [], "small": []})
                continue
            if cur is None:
                continue
            if s.startswith("@staff"):
                role, _, name = s[len("@staff"):].partition("|")
                cur["staff"].append((role.strip(), name.strip()))
            elif s.startswith("@big"):
                cur["big"].append(s[4:].strip())
            elif s.startswith("@sub"):
                cur["sub"].append(s[4:].strip())
            elif s.startswith("@small"):
                cur["small"].append(s[6:].strip())
            else:
                cur["lines"].append(line.rstrip())
    return pages


_fonts: dict = {}


def jfont(size: int, face: str = "ipag.ttf") -> ImageFont.FreeTypeFont:
    key = (size, face)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(os.path.join(FONT_DIR, face), size)
    return _fonts[key]


NO_LINE_START = set("、。，．・ー」』）！？…―ぁぃぅぇぉっゃゅょァィゥェォッャュョ")


def wrap(text: str, fnt, width: int) -> list[str]:
    out = []
    rest = text
    while fnt.getlength(rest) > width:
        n = len(rest)
        while n > 1 and fnt.getlength(rest[:n]) > width:
            n -= 1
        while n > 1 and rest[n] in NO_LINE_START:
            n -= 1
        out.append(rest[:n])
        rest = "　" + rest[n:] if rest.startswith("「") else rest[n:]
    out.append(rest)
    return out


def shadow_text(d: ImageDraw.ImageDraw, xy, text, fnt, fill, shadow=SHADOW_COL, off=2) -> None:
    x, y = xy
    d.text((x + off, y + off), text, font=fnt, fill=shadow)
    d.text((x + 1, y + 1), text, font=fnt, fill=shadow)
    d.text((x, y), text, font=fnt, fill=fill)


def panel(img: Image.Image, box, alpha=0.78, fill=TEXT_BOX, edge=TEXT_EDGE, chamfer=4) -> None:
    """A translucent dark window with a light border and cut corners."""
    x0, y0, x1, y1 = box
    a = np.asarray(img).astype(np.float32).copy()
    mi = Image.new("L", img.size, 0)
    dd = ImageDraw.Draw(mi)
    pts = [(x0 + chamfer, y0), (x1 - chamfer, y0), (x1, y0 + chamfer), (x1, y1 - chamfer),
           (x1 - chamfer, y1), (x0 + chamfer, y1), (x0, y1 - chamfer), (x0, y0 + chamfer)]
    dd.polygon(pts, fill=255)
    m = np.asarray(mi) > 0
    a[m] = a[m] * (1 - alpha) + np.array(fill, np.float32) * alpha
    out = Image.fromarray(np.clip(a + 0.5, 0, 255).astype(np.uint8), "RGB")
    d = ImageDraw.Draw(out)
    d.polygon(pts, outline=(10, 8, 24))
    inner = [(x + (1 if x < (x0 + x1) / 2 else -1), y + (1 if y < (y0 + y1) / 2 else -1)) for x, y in pts]
    d.line(inner + [inner[0]], fill=edge, width=2)
    inner2 = [(x + (3 if x < (x0 + x1) / 2 else -3), y + (3 if y < (y0 + y1) / 2 else -3)) for x, y in pts]
    d.line(inner2 + [inner2[0]], fill=(78, 70, 130), width=1)
    img.paste(out)


TEXT_SIZE = 20
LINE_PITCH = 31
BOX_MARGIN = 18
BOX_PAD_X = 24
BOX_PAD_Y = 16


def narration(img: Image.Image, lines: list[str], top: int | None = None) -> None:
    """The text box at the bottom of a story page."""
    if not lines:
        return
    fnt = jfont(TEXT_SIZE)
    width = W - 2 * BOX_MARGIN - 2 * BOX_PAD_X
    rows = []
    for ln in lines:
        rows.extend(wrap(ln, fnt, width))
    if len(rows) > 5:
        raise ValueError(f"story page has {len(rows)} lines after wrapping: {lines}")
    hbox = 2 * BOX_PAD_Y + LINE_PITCH * len(rows) - (LINE_PITCH - TEXT_SIZE)
    y0 = top if top is not None else H - BOX_MARGIN - hbox
    panel(img, (BOX_MARGIN, y0, W - 1 - BOX_MARGIN, y0 + hbox))
    d = ImageDraw.Draw(img)
    speech = False
    for i, r in enumerate(rows):
        if r.startswith("「"):
            speech = True
        elif not r.startswith("　"):
            speech = False
        shadow_text(d, (BOX_MARGIN + BOX_PAD_X, y0 + BOX_PAD_Y + i * LINE_PITCH), r, fnt,
                    SPEECH_COL if speech else TEXT_COL)
        if r.rstrip().endswith("」"):
            speech = False


def credit(img: Image.Image, role: str, name: str, x: int, y: int) -> None:
    """A staff credit: the role small in gold over a rule, the name below."""
    f1, f2 = jfont(16), jfont(22)
    wline = max(140, int(f2.getlength(name)) + 16)
    panel(img, (x - 12, y - 8, x + wline + 14, y + 62), alpha=0.5, edge=(96, 90, 150), chamfer=6)
    d = ImageDraw.Draw(img)
    shadow_text(d, (x, y), role, f1, GOLD[3], off=1)
    d.line((x, y + 22, x + wline, y + 22), fill=SHADOW_COL, width=3)
    d.line((x, y + 21, x + wline, y + 21), fill=GOLD[2], width=1)
    shadow_text(d, (x + 8, y + 30), name, f2, TEXT_COL)


def big_text(img: Image.Image, text: str, cy: int, size: int, fill, stroke=(26, 16, 54),
             sw=3, face="ipag.ttf") -> None:
    d = ImageDraw.Draw(img)
    fnt = jfont(size, face)
    w = fnt.getlength(text)
    x = (img.width - w) / 2
    d.text((x + 3, cy + 3), text, font=fnt, fill=SHADOW_COL, stroke_width=sw, stroke_fill=SHADOW_COL,
           anchor="lm")
    d.text((x, cy), text, font=fnt, fill=fill, stroke_width=sw, stroke_fill=stroke, anchor="lm")


# ---------------------------------------------------------------------------------------------
# shared scenery
# ---------------------------------------------------------------------------------------------
def night_sky(c: Canvas, rnd, horizon=240, n_stars=110) -> None:
    gradient(c, NIGHT, -10, horizon)
    stars(c, rnd, n_stars, int(horizon * 0.85))


def dawn_sky(c: Canvas, rnd, horizon=200, n_stars=30) -> None:
    gradient(c, DUSK, -30, horizon)
    stars(c, rnd, n_stars, int(horizon * 0.3), big=2)


def cottage(c: Canvas, x, base, w=46, lit=True) -> None:
    h = int(w * 0.55)
    wall = c.rect
    wall(x, base - h, x + w, base, WOOD[2])
    for yy in range(base - h + 3, base, 4):
        c.rect(x, yy, x + w, yy + 1, WOOD[1])
    m = np.zeros((c.h, c.w), bool)
    m[max(0, base - h):base, max(0, x):min(c.w, x + w)] = True
    c.outline(m)
    roof = c.poly([(x - 5, base - h + 1), (x + w / 2, base - h - w * 0.5), (x + w + 5, base - h + 1)],
                  (150, 62, 70))
    c.dither(roof, (110, 40, 56), 0.45)
    c.shade_edge(roof, (200, 100, 96), 1, 1)
    c.outline(roof)
    cx = x + int(w * 0.72)
    c.rect(cx, base - h - int(w * 0.42), cx + 5, base - h - 6, (110, 94, 110))
    for i in range(5):
        c.ellipse((cx - 1 + i * 3 - 2, base - h - int(w * 0.42) - 6 - i * 6,
                   cx + 6 + i * 4, base - h - int(w * 0.42) - i * 6), (150, 150, 190))
    wx = x + 8
    c.rect(wx - 1, base - h + 5, wx + 10, base - h + 14, INK)
    c.rect(wx, base - h + 6, wx + 9, base - h + 13, (255, 214, 130) if lit else (40, 40, 70))
    c.rect(wx + 4, base - h + 6, wx + 5, base - h + 13, WOOD[1])
    if lit:
        c.glow(wx + 5, base - h + 10, 18, (90, 60, 20), 0.9, levels=3)
    c.rect(x + w - 16, base - 14, x + w - 6, base, WOOD[0])
    c.rect(x + w - 15, base - 13, x + w - 7, base, (80, 46, 36))
    c.dot(x + w - 9, base - 7, GOLD[2])


def magic_circle(c: Canvas, cx, cy, rx, ry, colour) -> None:
    m = c.mask(lambda d: d.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), outline=255, width=1))
    m |= c.mask(lambda d: d.ellipse((cx - rx + 5, cy - ry + 2, cx + rx - 5, cy + ry - 2), outline=255, width=1))
    c.fill(m, colour)


# ---------------------------------------------------------------------------------------------
# title
# ---------------------------------------------------------------------------------------------
def title_back() -> Image.Image:
    """Deep blue tower stone that tiles top to bottom: bricks of 12 rows, 20 to the height."""
    c = Canvas()
    rnd = common.rng("BG_F026_Blue")
    ys = np.arange(AH)[:, None].repeat(AW, 1)
    xs = np.arange(AW)[None, :].repeat(AH, 0)
    row = ys // 12
    k = (xs + (row % 2) * 12) // 24
    # light falls from the middle of the wall; the sides sink into the dark
    t = 0.5 - 0.45 * (np.abs(xs - AW / 2) / (AW / 2)) ** 1.6
    rough = np.zeros((AH, AW), np.float32)
    for r in range(AH // 12):
        for kk in range(AW // 24 + 2):
            rough[(row == r) & (k == kk)] = rnd.uniform(-0.1, 0.1)
    t = t + rough
    joint_h = (ys % 12) == 11
    joint_v = ((xs + (row % 2) * 12) % 24) == 0
    top_lit = ((ys % 12) == 0) & ~joint_v
    t = np.where(top_lit, t + 0.12, t)
    t = np.where(joint_h | joint_v, t - 0.35, t)
    ramp = [(6, 8, 26), (12, 16, 46), (20, 26, 72), (30, 38, 98), (44, 54, 128), (64, 76, 160)]
    c.px[:] = ramp_pick(ramp, t, bayer(AH, AW))
    # faint runes cut into a few bricks
    for _ in range(14):
        r = rnd.randrange(AH // 12)
        kk = rnd.randrange(1, AW // 24)
        bx = kk * 24 - (r % 2) * 12 + 6
        by = r * 12 + 2
        col = (70, 120, 200) if rnd.random() < 0.6 else (120, 100, 200)
        shape = rnd.randrange(4)
        if shape == 0:
            c.rect(bx + 5, by, bx + 6, by + 8, col)
            c.rect(bx + 2, by + 3, bx + 10, by + 4, col)
        elif shape == 1:
            for i in range(7):
                c.dot(bx + 2 + i, by + 1 + i, col)
                c.dot(bx + 8 - i, by + 1 + i, col)
        elif shape == 2:
            m = c.mask(lambda d: d.ellipse((bx + 2, by, bx + 10, by + 8), outline=255))
            c.fill(m, col)
        else:
            c.rect(bx + 2, by + 1, bx + 10, by + 2, col)
            c.rect(bx + 2, by + 6, bx + 10, by + 7, col)
            c.rect(bx + 6, by + 1, bx + 7, by + 7, col)
    # a few glints between the bricks
    for _ in range(40):
        c.dot(rnd.randrange(AW), rnd.randrange(AH), (90, 110, 190))
    return c.image()


def title_motes() -> Image.Image:
    """Falling sparkles on the key: every mote wraps from the bottom edge to the top."""
    c = Canvas(keyed=True, fill=(0, 0, 0))
    rnd = common.rng("BG_Title01")
    cols = [(255, 240, 170), (170, 220, 255), (255, 170, 220), (220, 200, 255)]
    for i in range(70):
        x, y = rnd.randrange(4, AW - 4), rnd.randrange(AH)
        col = cols[rnd.randrange(len(cols))]
        big = i < 16
        pts = [(0, 0)]
        if big:
            pts += [(1, 0), (-1, 0), (0, 1), (0, -1), (2, 0), (-2, 0), (0, 2), (0, -2)]
        elif i < 40:
            pts += [(1, 0), (0, 1), (1, 1)]
        for dx, dy in pts:
            far = abs(dx) + abs(dy) > 1
            cc = tuple(int(v * 0.75) for v in col) if far else ((255, 255, 255) if (dx, dy) == (0, 0) and big else col)
            c.dot(x + dx, (y + dy) % AH, cc)
        # a short trail above the bigger motes
        if big:
            for j in range(3, 9, 2):
                c.dot(x, (y - j) % AH, tuple(int(v * (0.6 - j * 0.05)) for v in col))
    return c.image()


def grow(m: np.ndarray, n: int = 1) -> np.ndarray:
    """The mask widened by n pixels in the four directions."""
    for _ in range(n):
        g = m.copy()
        g[1:, :] |= m[:-1, :]
        g[:-1, :] |= m[1:, :]
        g[:, 1:] |= m[:, :-1]
        g[:, :-1] |= m[:, 1:]
        m = g
    return m


def logo_mask(text: str, size: int, w: int, h: int, top: int, bold: int = 1):
    """Logo letters as a mask of art pixels, centred across w; also the x where the last
    letter starts, so it can be coloured on its own."""
    fnt = jfont(size)
    img = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(img)
    tw = fnt.getlength(text)
    x0 = (w - tw) / 2
    d.text((x0, top), text, font=fnt, fill=255, anchor="lt")
    m = np.asarray(img) > 110
    g = m.copy()
    for _ in range(bold):
        g[:, 1:] |= g[:, :-1].copy()
        g[1:, :] |= g[:-1, :].copy()
    return g, int(x0 + fnt.getlength(text[:-1]))


def title_picture(story: dict) -> Image.Image:
    """The logo over Milte on a floating stone (left) and the tower on its crag (right); the
    middle below the logo stays clear for the menu window."""
    page = story.get("BG_Title02", {})
    logo = (page.get("big") or ["ミルテ！Q"])[0]
    sub = (page.get("sub") or ["体験版"])[0]
    c = Canvas(TITLE_W // 2, TITLE_H // 2, keyed=True)
    rnd = common.rng("BG_Title02")
    # the tower at the right, standing on a crag
    tower(c, 262, 210, 104, 40, 28, STONE_NIGHT, rnd, windows=0.5, ledge_every=26)
    rock = c.poly([(220, 228), (226, 210), (240, 204), (284, 204), (290, 212), (290, 228)], (44, 42, 76))
    c.dither(rock, (30, 28, 56), 0.5)
    c.shade_edge(rock, (84, 80, 126), 1, 1)
    c.outline(rock)
    for i in range(5):
        c.sparkle(226 + rnd.randrange(60), 60 + rnd.randrange(110), 1, (170, 200, 255))
    # Milte on a floating stone, staff held high
    stone = c.poly([(2, 216), (10, 210), (64, 210), (70, 216), (54, 227), (18, 227)], (62, 60, 100))
    c.dither(stone, (42, 40, 76), 0.5)
    c.shade_edge(stone, (110, 106, 160), 1, 1)
    c.outline(stone)
    figure(c, "milte", 6, 212 - 98, 2, with_staff=True, staff_up=14)
    for i, (dx, dy) in enumerate(((-12, -6), (10, -14), (-2, -22), (14, 4), (-16, 10), (4, -32))):
        c.sparkle(57 + dx, 70 + dy, 2 if i < 2 else 1, (150, 230, 255))
    # the logo: letters thickened, filled warm to hot, the last one in the colour of magic,
    # with a dark rim, a light halo, a second dark rim and a drop shadow
    m, qx = logo_mask(logo, 52, c.w, c.h, 14, bold=2)
    m1, m2, m3 = grow(m, 1), grow(m, 2), grow(m, 3)
    shadow = np.zeros_like(m3)
    shadow[3:, 3:] = m3[:-3, :-3]
    c.fill(shadow & ~m3, (10, 6, 30))
    c.fill(m3, INK)
    c.fill(m2 & ~m1, (255, 250, 236))
    c.fill(m1 & ~m, (70, 26, 90))
    rows = np.nonzero(m.any(axis=1))[0]
    ly0, ly1 = int(rows[0]), int(rows[-1])
    ys = np.arange(c.h)[:, None].repeat(c.w, 1)
    t = (ys - ly0) / max(1, ly1 - ly0)
    warm = ramp_pick([(255, 250, 214), (255, 226, 124), (252, 178, 76), (236, 110, 92)], t, bayer(c.h, c.w))
    cool = ramp_pick([(236, 252, 255), (150, 226, 255), (84, 156, 242), (116, 94, 224)], t, bayer(c.h, c.w))
    c.px[m] = warm[m]
    qm = m & (np.arange(c.w)[None, :] >= qx - 1)
    c.px[qm] = cool[qm]
    c.solid |= m
    c.shade_edge(m, (255, 255, 255), 0, 1)
    cols = np.nonzero(m.any(axis=0))[0]
    lx1 = int(cols[-1])
    c.sparkle(lx1 + 1, ly0 - 1, 3, (170, 230, 255))
    c.sparkle(int(cols[0]) + 2, ly1 + 4, 2, (255, 236, 170))
    img = c.image()
    # the ribbon with the edition name, at screen resolution (its letters are smoothed against
    # the ribbon only, never against the key)
    d = ImageDraw.Draw(img)
    fnt = jfont(30)
    tw = int(fnt.getlength(sub))
    rx1 = lx1 * 2 + 8
    rx0 = rx1 - tw - 44
    ry0 = ly1 * 2 + 14
    ry1 = ry0 + 42
    d.polygon([(rx0 - 16, ry0 + 8), (rx0, ry0 + 8), (rx0, ry1 + 8), (rx0 - 16, ry1 + 8), (rx0 - 7, ry0 + 29)],
              fill=(140, 30, 56), outline=INK)
    d.rectangle((rx0 - 2, ry0 - 2, rx1 + 2, ry1 + 2), fill=INK)
    d.rectangle((rx0, ry0, rx1, ry1), fill=(214, 52, 76))
    d.rectangle((rx0, ry0, rx1, ry0 + 3), fill=(246, 120, 130))
    d.rectangle((rx0, ry1 - 4, rx1, ry1), fill=(160, 34, 60))
    d.text((rx0 + 22 + 2, ry0 + 7 + 2), sub, font=fnt, fill=(90, 16, 40))
    d.text((rx0 + 22, ry0 + 7), sub, font=fnt, fill=(255, 248, 232))
    return img


# ---------------------------------------------------------------------------------------------
# opening
# ---------------------------------------------------------------------------------------------
def scene_tower_night() -> Canvas:
    """The trial tower rising through the clouds over the forest, the cottage at its foot."""
    c = Canvas()
    rnd = common.rng("opening-1")
    night_sky(c, rnd, horizon=200)
    crescent(c, 62, 40, 15)
    cloud(c, -20, 96, 120, 20, [(30, 32, 80), (52, 52, 112), (80, 78, 140)], rnd)
    hills(c, 128, 8, HILL_NIGHT[1], rnd, 0.8, top=HILL_NIGHT[2])
    tower(c, 214, 150, -10, 58, 40, STONE_NIGHT, rnd, roof=False, windows=0.45, ledge_every=34)
    cloud(c, 150, 4, 150, 26, [(40, 42, 96), (66, 66, 130), (104, 102, 170)], rnd, rim=(150, 150, 210))
    cloud(c, 240, 50, 100, 18, [(34, 36, 88), (58, 58, 122), (90, 90, 160)], rnd, rim=(130, 130, 196))
    hills(c, 146, 6, HILL_NIGHT[0], rnd, 1.3, top=HILL_NIGHT[1])
    pines(c, rnd, -4, 96, 156, 12, 26, (10, 14, 30), light=(24, 34, 58))
    pines(c, rnd, 150, 330, 158, 12, 26, (10, 14, 30), light=(24, 34, 58))
    cottage(c, 104, 152, 38)
    c.rect(0, 156, AW, AH, (8, 10, 24))
    pines(c, rnd, -6, 330, 200, 20, 44, (6, 8, 20), light=(16, 22, 42), step=(8, 14))
    c.rect(0, 198, AW, AH, (6, 8, 20))
    for _ in range(18):   # fireflies over the forest
        x, y = rnd.randrange(8, AW - 8), rnd.randrange(150, 230)
        c.glow(x, y, 5, (90, 90, 20), 1.0, levels=2)
        c.dot(x, y, (240, 240, 150))
    return c


def scene_cottage_room(gems: bool = False) -> Canvas:
    """Inside the cottage: Milte on the left, Sage on the right, the scorched cauldron between."""
    c = Canvas()
    rnd = common.rng("opening-2")
    xs = np.arange(AW)[None, :].repeat(AH, 0)
    plank = (xs // 22)
    t = 0.55 + ((plank * 37) % 7) / 30 - (np.abs(xs - 160) / 320)
    t = np.where(xs % 22 == 0, t - 0.35, t)
    c.px[:] = ramp_pick(WOOD, t, bayer(AH, AW))
    # the window with the tower at night
    wx0, wy0, wx1, wy1 = 116, 14, 204, 86
    win = Canvas(wx1 - wx0, wy1 - wy0)
    night_sky(win, rnd, horizon=70, n_stars=22)
    tower(win, 50, 74, -4, 24, 18, STONE_NIGHT, rnd, roof=False, windows=0.5, ledge_every=22)
    hills(win, 60, 4, HILL_NIGHT[0], rnd, 2.0, top=HILL_NIGHT[1])
    c.px[wy0:wy1, wx0:wx1] = win.px
    c.rect(wx0 - 4, wy0 - 4, wx1 + 4, wy0, WOOD[1])
    c.rect(wx0 - 4, wy1, wx1 + 4, wy1 + 5, WOOD[3])
    c.rect(wx0 - 4, wy0, wx0, wy1, WOOD[1])
    c.rect(wx1, wy0, wx1 + 4, wy1, WOOD[1])
    c.rect((wx0 + wx1) // 2 - 1, wy0, (wx0 + wx1) // 2 + 2, wy1, WOOD[1])
    c.rect(wx0, (wy0 + wy1) // 2 - 1, wx1, (wy0 + wy1) // 2 + 1, WOOD[1])
    m = np.zeros((AH, AW), bool)
    m[wy0 - 4:wy1 + 5, wx0 - 4:wx1 + 4] = True
    c.outline(m)
    # shelves of bottles and books on both walls
    for sx0, sx1, sy in ((8, 96, 36), (8, 96, 72), (226, 314, 36)):
        c.rect(sx0, sy, sx1, sy + 4, WOOD[3])
        c.rect(sx0, sy + 4, sx1, sy + 6, WOOD[0])
        x = sx0 + 4
        while x < sx1 - 8:
            colr = [(220, 70, 90), (80, 170, 230), (150, 230, 160), (250, 200, 90), (180, 120, 230)][rnd.randrange(5)]
            if rnd.randrange(3) == 0:
                bm = c.ellipse((x, sy - 9, x + 8, sy), colr)
                c.rect(x + 3, sy - 13, x + 5, sy - 8, (200, 200, 220))
                c.dot(x + 2, sy - 7, (255, 255, 255))
                c.outline(bm)
                x += 11
            else:
                for b in range(rnd.randint(2, 4)):
                    bh = rnd.randint(11, 16)
                    c.rect(x, sy - bh, x + 4, sy, colr if b % 2 == 0 else tuple(v * 0.7 for v in colr))
                    c.rect(x, sy - bh + 2, x + 4, sy - bh + 3, GOLD[2])
                    x += 5
                x += 4
    # floor
    c.rect(0, 140, AW, AH, WOOD[1])
    for yy in range(146, AH, 10):
        c.rect(0, yy, AW, yy + 1, WOOD[0])
    c.rect(0, 138, AW, 141, WOOD[0])
    rug = c.ellipse((70, 150, 250, 200), (150, 50, 70))
    c.dither(rug, (120, 36, 58), 0.3)
    c.fill(c.mask(lambda d: d.ellipse((80, 155, 240, 195), outline=255)), GOLD[1])
    c.outline(rug)
    c.glow(160, 50, 100, (40, 28, 10), 0.8, levels=3)
    # the cauldron in the middle of the room
    cx = 160
    pot = c.ellipse((cx - 24, 128, cx + 24, 164), (54, 50, 66))
    c.shade_edge(pot, (96, 92, 114), 1, 1)
    c.outline(pot)
    c.rect(cx - 28, 128, cx + 28, 134, (40, 36, 50))
    c.rect(cx - 28, 128, cx + 28, 129, (110, 106, 128))
    c.outline(c.mask(lambda d: d.rectangle((cx - 28, 128, cx + 27, 133), fill=255)))
    if gems:
        c.rect(cx - 24, 130, cx + 24, 133, (120, 220, 255))
        c.glow(cx, 128, 40, (30, 90, 120), 1.0)
        beam = c.mask(lambda d: d.polygon([(cx - 22, 130), (cx + 22, 130), (cx + 44, 50), (cx - 44, 50)], fill=255))
        c.dither(beam, (120, 200, 240), 0.16)
        magic_circle(c, cx, 116, 40, 6, (150, 230, 255))
        for i, e in enumerate(GEM_ORDER):
            a = math.pi + i * math.pi / 3
            gem(c, cx + math.cos(a) * 34, 90 + math.sin(a) * 22 + 10, 6, e)
        for _ in range(12):
            c.sparkle(cx + rnd.randint(-44, 44), 60 + rnd.randint(0, 60), 1, (190, 240, 255))
    else:
        # yesterday's little accident is still smoking
        c.rect(cx - 22, 130, cx + 22, 133, (30, 26, 34))
        for i, (px, py, r) in enumerate(((cx - 4, 118, 8), (cx + 6, 102, 10), (cx - 6, 84, 9), (cx + 8, 68, 7))):
            sm = c.mask(lambda d: d.ellipse((px - r, py - r, px + r, py + r), fill=255))
            core = c.mask(lambda d: d.ellipse((px - r + 3, py - r + 2, px + r - 2, py + r - 3), fill=255))
            c.dither(sm, (120, 112, 124), 0.5 - i * 0.08)
            c.dither(core, (176, 168, 178), 0.85 - i * 0.15)
            c.dither(core & ~grow(~core, 0), (210, 204, 214), 0.0)
        for dx, dy in ((-30, 122), (28, 118), (-20, 104)):
            c.sparkle(cx + dx, dy, 1, (255, 200, 120))
    # the two of them, close to us
    figure(c, "milte", 18, 84, 2)
    figure(c, "sage", 236, 76, 2)
    return c


def scene_gems() -> Canvas:
    """The four replica treasures floating in the dark: the picture between the pages."""
    c = Canvas()
    rnd = common.rng("opening-3-1")
    ys = np.arange(AH)[:, None].repeat(AW, 1)
    xs = np.arange(AW)[None, :].repeat(AH, 0)
    d = np.sqrt(((xs - AW / 2) / 1.3) ** 2 + (ys - AH / 2) ** 2) / 150
    c.px[:] = ramp_pick([(8, 6, 22), (16, 12, 42), (30, 22, 70), (46, 34, 100)], 1 - d, bayer(AH, AW))
    stars(c, rnd, 60, AH, big=4)
    magic_circle(c, AW // 2, AH // 2 + 52, 96, 16, (90, 150, 220))
    magic_circle(c, AW // 2, AH // 2 + 52, 70, 11, (140, 120, 230))
    pos = [(AW / 2 - 78, AH / 2 + 4), (AW / 2 - 26, AH / 2 - 22), (AW / 2 + 26, AH / 2 - 22),
           (AW / 2 + 78, AH / 2 + 4)]
    for (x, y), e in zip(pos, GEM_ORDER):
        gem(c, x, y, 13, e)
        for _ in range(5):
            c.sparkle(x + rnd.randint(-22, 22), y + rnd.randint(-22, 22), rnd.randint(1, 2), GEMS[e][2])
    return c


def orb(c: Canvas, cx, cy, r, kind: str) -> None:
    """The three shots: a Blaze flame, a Gravity sphere with its ring, a Magical star."""
    if kind == "blaze":
        c.glow(cx, cy, r * 3, (140, 50, 10), 1.0)
        m = c.poly([(cx - r, cy + r * 0.3), (cx - r * 0.6, cy - r * 1.2), (cx - r * 0.1, cy - r * 0.4),
                    (cx + r * 0.2, cy - r * 1.8), (cx + r * 0.7, cy - r * 0.6), (cx + r, cy + r * 0.3),
                    (cx, cy + r)], (250, 120, 40))
        c.shade_edge(m, (255, 220, 120), 1, 1)
        c.ellipse((cx - r * 0.45, cy - r * 0.3, cx + r * 0.45, cy + r * 0.7), (255, 236, 160))
        c.outline(m, (110, 30, 10))
    elif kind == "gravity":
        c.glow(cx, cy, r * 3, (70, 30, 120), 1.0)
        m = c.ellipse((cx - r, cy - r, cx + r, cy + r), (96, 46, 170))
        c.shade_edge(m, (170, 120, 240), 1, 1)
        c.ellipse((cx - r * 0.4, cy - r * 0.4, cx + r * 0.4, cy + r * 0.4), (30, 10, 60))
        ring = c.mask(lambda d: d.ellipse((cx - r * 1.7, cy - r * 0.5, cx + r * 1.7, cy + r * 0.5), outline=255))
        c.fill(ring & ~m, (200, 170, 255))
        c.outline(m)
    else:
        c.glow(cx, cy, r * 3, (20, 90, 110), 1.0)
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r * (1.15 if i % 2 == 0 else 0.5)
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        m = c.poly(pts, (250, 230, 120))
        c.shade_edge(m, (255, 255, 230), 1, 1)
        c.outline(m, (120, 80, 20))


def magic_block(c: Canvas, x, y, s=10) -> None:
    """The block a Magical shot leaves behind."""
    m = c.mask(lambda d: d.rectangle((x, y, x + s - 1, y + s - 1), fill=255))
    c.fill(m, (110, 190, 240))
    c.shade_edge(m, (210, 246, 255), 1, 1)
    c.shade_edge(m, (60, 120, 190), -1, -1)
    c.outline(m)
    c.sparkle(x + s // 2, y + s // 2, 1, (230, 250, 255))


def scene_practice() -> Canvas:
    """Milte showing off her three shots in the meadow at sunset."""
    c = Canvas()
    rnd = common.rng("opening-3")
    dawn_sky(c, rnd, horizon=150, n_stars=20)
    c.glow(250, 130, 120, (70, 40, 20), 0.7, levels=3)
    cloud(c, 90, 20, 110, 16, [(120, 70, 130), (190, 110, 140), (240, 170, 150)], rnd, rim=(255, 220, 190))
    cloud(c, 200, 62, 80, 12, [(130, 76, 132), (200, 120, 140), (250, 180, 150)], rnd, rim=(255, 226, 200))
    tower(c, 284, 134, 30, 28, 20, STONE_DUSK, rnd, windows=0.3, ledge_every=24)
    hills(c, 132, 5, (60, 50, 90), rnd, 1.0, top=(100, 80, 120))
    hills(c, 142, 4, (44, 70, 72), rnd, 0.7, top=(86, 120, 96))
    gradient(c, [(36, 70, 62), (50, 96, 74), (70, 122, 86)], 240, 150,
             c.mask(lambda d: d.rectangle((0, 150, AW, AH), fill=255)))
    c.rect(0, 148, AW, 150, (86, 140, 96))
    for _ in range(60):
        x, y = rnd.randrange(AW), rnd.randrange(152, AH)
        c.dot(x, y, (96, 150, 100))
        c.dot(x, y - 1, (96, 150, 100))
    # a little slime that did not get away
    magic_block(c, 228, 136, 12)
    magic_block(c, 240, 136, 12)
    magic_block(c, 234, 124, 12)
    figure(c, "milte", 26, 66, 2, with_staff=True, staff_up=14)
    orb(c, 132, 50, 12, "blaze")
    orb(c, 196, 78, 11, "gravity")
    orb(c, 144, 112, 11, "magical")
    for _ in range(14):
        c.sparkle(100 + rnd.randrange(130), 30 + rnd.randrange(100), 1, (255, 240, 200))
    return c


def scene_tower_door() -> Canvas:
    """Morning at the foot of the tower: Milte before its great door."""
    c = Canvas()
    rnd = common.rng("opening-4")
    dawn_sky(c, rnd, horizon=190, n_stars=40)
    cloud(c, -10, 30, 90, 16, [(96, 64, 130), (170, 100, 140), (230, 160, 150)], rnd, rim=(255, 220, 190))
    cloud(c, 250, 56, 90, 14, [(110, 70, 134), (190, 110, 140), (246, 176, 150)], rnd, rim=(255, 226, 200))
    tower(c, 160, 182, -20, 190, 172, STONE_DUSK, rnd, roof=False, windows=0.2, ledge_every=48)
    for i, (w, y) in enumerate(((110, 170), (126, 176), (142, 182))):
        m = c.mask(lambda d: d.rectangle((160 - w / 2, y, 160 + w / 2, y + 6), fill=255))
        c.fill(m, STONE_DUSK[3 - i % 2])
        c.shade_edge(m, STONE_DUSK[4], 0, 1)
        c.outline(m)
    dm = c.mask(lambda d: (d.rectangle((130, 92, 190, 170), fill=255),
                           d.pieslice((130, 62, 190, 122), 180, 360, fill=255)))
    c.fill(dm, (70, 40, 34))
    for x in range(134, 190, 8):
        c.fill(dm & (np.arange(AW)[None, :] == x), (48, 26, 24))
    c.rect(130, 118, 190, 121, (40, 40, 60))
    c.rect(130, 150, 190, 153, (40, 40, 60))
    c.rect(159, 72, 161, 170, INK)
    c.outline(dm)
    arch = c.mask(lambda d: d.arc((124, 56, 196, 128), 180, 360, fill=255, width=5))
    c.fill(arch & ~dm, STONE_DUSK[3])
    c.shade_edge(arch & ~dm, STONE_DUSK[4], 1, 1)
    c.outline(arch | dm)
    for i in range(4):
        x = 143 + i * 11
        c.ellipse((x - 2, 80, x + 3, 85), (30, 22, 40))
    c.ellipse((154, 48, 166, 60), GOLD[1])
    c.ellipse((156, 50, 164, 58), GOLD[3])
    c.outline(c.mask(lambda d: d.ellipse((154, 48, 166, 60), fill=255)))
    hills(c, 196, 3, (50, 70, 64), rnd, 1.0, top=(84, 112, 90))
    c.rect(0, 204, AW, AH, (40, 56, 56))
    for lx in (100, 220):
        c.rect(lx - 1, 130, lx + 2, 172, INK)
        c.rect(lx - 4, 120, lx + 5, 132, INK)
        c.rect(lx - 3, 121, lx + 4, 131, (255, 214, 130))
        c.glow(lx + 0.5, 126, 22, (110, 70, 20), 0.9, levels=3)
    figure(c, "milte_back", 132, 112, 2, with_staff=True, tip_glow=False, staff_up=6)
    return c


# ---------------------------------------------------------------------------------------------
# ending
# ---------------------------------------------------------------------------------------------
def final_hall(opened: bool) -> Canvas:
    """The top floor's hall and its last door, shut with four sockets, or opened and shining."""
    c = Canvas()
    ys = np.arange(AH)[:, None].repeat(AW, 1)
    xs = np.arange(AW)[None, :].repeat(AH, 0)
    row = ys // 10
    t = 0.5 - (np.abs(xs - AW / 2) / AW) * 0.7 - (ys / AH) * 0.15
    t = np.where(((ys % 10) == 9) | (((xs + (row % 2) * 10) % 20) == 0), t - 0.25, t)
    c.px[:] = ramp_pick(STONE_NIGHT, t, bayer(AH, AW))
    for px in (86, 220):
        c.rect(px, 0, px + 14, 160, STONE_NIGHT[3])
        c.rect(px + 9, 0, px + 14, 160, STONE_NIGHT[1])
        c.rect(px + 1, 0, px + 3, 160, STONE_NIGHT[4])
        m = np.zeros((AH, AW), bool)
        m[0:160, px:px + 14] = True
        c.outline(m)
    gradient(c, [(20, 20, 44), (34, 34, 70), (50, 50, 96)], 240, 160,
             c.mask(lambda d: d.rectangle((0, 160, AW, AH), fill=255)))
    c.rect(0, 159, AW, 161, STONE_NIGHT[4])
    cx = 160
    dm = c.mask(lambda d: (d.rectangle((cx - 36, 76, cx + 36, 160), fill=255),
                           d.pieslice((cx - 36, 40, cx + 36, 112), 180, 360, fill=255)))
    if opened:
        c.glow(cx, 110, 170, (120, 100, 60), 1.0, levels=5)
        c.fill(dm, (255, 236, 180))
        c.fill(dm & (np.abs(xs - cx) < 10), (255, 255, 240))
        c.poly([(cx - 36, 76), (cx - 26, 82), (cx - 26, 156), (cx - 36, 160)], (90, 56, 60))
        c.poly([(cx + 36, 76), (cx + 26, 82), (cx + 26, 156), (cx + 36, 160)], (70, 42, 50))
        for i in range(9):
            a = -math.pi + i * math.pi / 8
            x1, y1 = cx + math.cos(a) * 220, 100 + math.sin(a) * 220
            beam = c.mask(lambda d: d.polygon([(cx, 100), (x1 - 9, y1), (x1 + 9, y1)], fill=255))
            c.dither(beam & ~dm, (210, 190, 140), 0.3)
        c.px[160:, :] = np.clip(c.px[160:, :] + np.array((34, 30, 18), np.float32), 0, 255)
    else:
        c.fill(dm, (74, 44, 70))
        c.dither(dm & (xs > cx), (56, 32, 56), 0.5)
        c.rect(cx - 1, 44, cx + 1, 160, INK)
        for yy in (98, 132):
            c.rect(cx - 36, yy, cx + 36, yy + 3, GOLD[0])
            c.rect(cx - 36, yy, cx + 36, yy + 1, GOLD[1])
        c.outline(dm)
    arch = c.mask(lambda d: d.arc((cx - 44, 32, cx + 44, 120), 180, 360, fill=255, width=7))
    arch |= c.mask(lambda d: (d.rectangle((cx - 44, 76, cx - 37, 160), fill=255),
                              d.rectangle((cx + 37, 76, cx + 44, 160), fill=255)))
    c.fill(arch & ~dm, STONE_NIGHT[3])
    c.shade_edge(arch & ~dm, STONE_NIGHT[4], 1, 1)
    c.outline(arch | dm)
    for i, e in enumerate(GEM_ORDER):
        x = cx - 27 + i * 18
        if opened:
            gem(c, x, 20, 5, e)
        else:
            sm = c.ellipse((x - 5, 15, x + 5, 25), (20, 16, 34))
            c.shade_edge(sm, (80, 80, 130), -1, -1)
            c.outline(sm)
    if not opened:
        # memories of the way up
        bubble(c, 40, 30, 23, lambda s: slime_king(s, 40, 46, 14))
        bubble(c, 280, 30, 23, lambda s: wisp(s, 280, 38, 9))
        bubble(c, 40, 82, 23, lambda s: [guardian(s, 31, 98, 6, "fire"), guardian(s, 49, 98, 6, "aqua")])
        bubble(c, 280, 82, 23, lambda s: [guardian(s, 271, 98, 6, "wind"), guardian(s, 289, 98, 6, "earth")])
        bubble(c, 40, 134, 20, lambda s: moon_face(s, 40, 134, 12))
        bubble(c, 280, 134, 20, lambda s: hourglass(s, 280, 134, 12))
    figure(c, "milte_back", 132, 96, 2, with_staff=True, tip_glow=not opened, staff_up=6)
    return c


def sea_of_clouds(c: Canvas, rnd, horizon=150) -> None:
    gradient(c, [(70, 90, 180), (100, 104, 194), (130, 120, 200), (180, 134, 186), (230, 150, 170),
                 (246, 176, 160), (255, 200, 150), (255, 236, 190)], -10, horizon)
    c.glow(250, horizon - 6, 60, (120, 80, 30), 1.0, levels=4)
    c.ellipse((238, horizon - 18, 262, horizon + 6), (255, 246, 210))
    for i, y in enumerate(range(horizon - 8, AH + 20, 16)):
        x = -30 + (i % 2) * 24
        while x < AW + 30:
            w = rnd.randint(60, 100)
            shade = min(1.0, 0.4 + i * 0.12)
            rampc = [tuple(int(v * (0.75 + 0.25 * shade)) for v in col) for col in
                     [(180, 150, 200), (230, 190, 210), (255, 230, 230), (255, 250, 246)]]
            cloud(c, x, y, w, 12 + i * 2, rampc, rnd, rim=(255, 255, 250))
            x += w - 12


def rooftop(c: Canvas, rnd, wall_y=112) -> None:
    """The garden on the roof: a low parapet with flower pots over the sea of clouds."""
    c.rect(0, wall_y + 12, AW, AH, STONE_DAY[2])
    for yy in range(wall_y + 16, AH, 8):
        c.rect(0, yy, AW, yy + 1, STONE_DAY[1])
    c.rect(0, wall_y, AW, wall_y + 12, STONE_DAY[3])
    c.rect(0, wall_y, AW, wall_y + 1, STONE_DAY[4])
    for x in range(0, AW, 16):
        c.rect(x, wall_y, x + 1, wall_y + 12, STONE_DAY[1])
    c.rect(0, wall_y + 11, AW, wall_y + 13, INK)
    for px, colf in ((104, (240, 90, 120)), (226, (250, 200, 80)), (312, (180, 120, 240))):
        pot = c.poly([(px - 8, wall_y - 10), (px + 8, wall_y - 10), (px + 6, wall_y + 4), (px - 6, wall_y + 4)],
                     (190, 100, 70))
        c.shade_edge(pot, (230, 150, 110), 1, 0)
        c.outline(pot)
        for i in range(5):
            fx, fy = px - 8 + i * 4, wall_y - 20 + (i % 2) * 4
            c.rect(fx, fy + 2, fx + 1, wall_y - 10, (70, 130, 80))
            c.ellipse((fx - 2, fy - 2, fx + 3, fy + 3), colf)
            c.dot(fx, fy, (255, 250, 220))


def tea_table(c: Canvas, cx, top) -> None:
    c.rect(cx - 3, top + 6, cx + 3, top + 40, WOOD[1])
    c.rect(cx - 3, top + 6, cx - 1, top + 40, WOOD[3])
    tm = c.ellipse((cx - 30, top, cx + 30, top + 10), (236, 232, 242))
    c.shade_edge(tm, (200, 196, 214), 0, -1)
    c.outline(tm)
    tp = c.ellipse((cx - 10, top - 14, cx + 8, top + 3), (120, 180, 230))
    c.rect(cx + 7, top - 9, cx + 14, top - 6, (120, 180, 230))
    c.rect(cx - 4, top - 17, cx + 2, top - 13, (120, 180, 230))
    c.shade_edge(tp, (190, 226, 250), 1, 1)
    c.outline(tp | c.mask(lambda d: d.rectangle((cx + 7, top - 9, cx + 13, top - 7), fill=255)))
    for i, dx in enumerate((-24, 16)):
        cup = c.mask(lambda d: d.rectangle((cx + dx, top - 5, cx + dx + 6, top + 2), fill=255))
        c.fill(cup, (255, 255, 255))
        c.outline(cup)
    for i in range(4):
        c.dot(cx - 21 + (i % 2), top - 8 - i * 3, (255, 255, 255))


def teacup_in_hand(c: Canvas, x, y) -> None:
    cup = c.mask(lambda d: d.rectangle((x, y, x + 9, y + 7), fill=255))
    c.fill(cup, (255, 255, 255))
    c.rect(x + 1, y + 1, x + 9, y + 2, (170, 100, 60))
    c.rect(x - 3, y + 7, x + 13, y + 9, (230, 230, 245))
    c.outline(cup | c.mask(lambda d: d.rectangle((x - 3, y + 7, x + 12, y + 8), fill=255)))
    for i in range(4):
        c.dot(x + 3 + (i % 2) * 2, y - 3 - i * 3, (255, 255, 255))


def exclaim(c: Canvas, x, y, colour=(255, 250, 200)) -> None:
    """A startled "!?" over someone's head."""
    bars = [(0, 0, 2, 10), (0, 13, 2, 15),                      # "!"
            (6, 0, 12, 2), (10, 0, 12, 6), (7, 5, 11, 7), (7, 7, 9, 10), (7, 13, 9, 15)]   # "?"
    m = c.mask(lambda d: [d.rectangle((x + x0, y + y0, x + x1, y + y1), fill=255) for x0, y0, x1, y1 in bars])
    c.fill(m, colour)
    c.outline(m)


def scene_rooftop() -> Canvas:
    """Beyond the last door: a garden above the clouds, and Sage already having tea."""
    c = Canvas()
    rnd = common.rng("ending-roof")
    sea_of_clouds(c, rnd, horizon=92)
    rooftop(c, rnd, 114)
    tea_table(c, 160, 128)
    figure(c, "milte", 28, 72, 2, with_staff=True, tip_glow=False)
    exclaim(c, 88, 52)
    figure(c, "sage", 232, 66, 2)
    teacup_in_hand(c, 228, 124)
    return c


def scene_replicas_in_hand() -> Canvas:
    """The four replicas resting in Milte's cupped hands."""
    c = Canvas()
    rnd = common.rng("ending-4")
    ys = np.arange(AH)[:, None].repeat(AW, 1)
    xs = np.arange(AW)[None, :].repeat(AH, 0)
    d = np.sqrt(((xs - 170) / 1.3) ** 2 + (ys - 110) ** 2) / 180
    c.px[:] = ramp_pick([(60, 40, 90), (100, 64, 120), (130, 90, 140), (180, 120, 146), (220, 150, 150),
                         (244, 186, 160), (255, 214, 170)], 1 - d, bayer(AH, AW))
    cx, top = 170, 132
    for side in (-1, 1):
        sl = c.poly([(cx + side * 18, top + 30), (cx + side * 62, top + 24), (cx + side * 90, AH), (cx + side * 30, AH)],
                    PAL["D"])
        c.dither(sl, PAL["d"], 0.4)
        cuff = c.poly([(cx + side * 22, top + 26), (cx + side * 62, top + 20), (cx + side * 66, top + 30),
                       (cx + side * 24, top + 36)], PAL["A"])
        c.outline(sl | cuff)
    bowl = c.mask(lambda d: d.chord((cx - 58, top - 30, cx + 58, top + 40), 0, 180, fill=255))
    c.fill(bowl, PAL["S"])
    c.dither(bowl & (ys > top + 24), PAL["s"], 0.5)
    c.fill(bowl & (ys > top + 32), PAL["s"])
    for side in (-1, 1):
        # fingertips curl up at the two rims of the cup
        tips = c.mask(lambda d: d.ellipse((cx + side * 50 - 8, top - 6, cx + side * 50 + 8, top + 8), fill=255))
        c.fill(tips, PAL["S"])
        c.shade_edge(tips, PAL["s"], -side, -1)
        bowl = bowl | tips
        for k in range(2):
            fx = cx + side * (34 + k * 10)
            seam = c.mask(lambda d: d.arc((fx - 6, top + 12 - k * 4, fx + 6, top + 30 - k * 4),
                                          (0 if side > 0 else 90), (90 if side > 0 else 180), fill=255))
            c.fill(seam & bowl, PAL["s"])
    seam = c.mask(lambda d: d.line((cx, top + 14, cx, top + 38), fill=255))
    c.fill(seam & bowl, PAL["s"])
    c.outline(bowl)
    for i, e in enumerate(GEM_ORDER):
        gem(c, cx - 36 + i * 24, top - 12 - (5 if i in (1, 2) else 0), 10, e)
    for _ in range(26):
        c.sparkle(90 + rnd.randrange(160), 40 + rnd.randrange(100), rnd.randint(1, 2), (255, 250, 220))
    return c


DAY_SKY = [(58, 98, 196), (72, 116, 212), (90, 136, 226), (110, 156, 236), (134, 176, 242),
           (162, 198, 248), (194, 218, 250), (224, 234, 252)]


def scene_world_view() -> Canvas:
    """Looking out from the top: far lands, and four gleams where the real treasures sleep."""
    c = Canvas()
    rnd = common.rng("ending-5")
    gradient(c, DAY_SKY, -20, 112)
    for i in range(3):
        cloud(c, rnd.randint(-20, 280), 14 + i * 24, rnd.randint(60, 90), 10,
              [(190, 200, 235), (226, 232, 250), (255, 255, 255)], rnd, rim=(255, 255, 255))
    hills(c, 104, 6, (120, 140, 190), rnd, 0.6, top=(150, 170, 210))
    hills(c, 116, 7, (90, 120, 150), rnd, 0.9, top=(120, 150, 170))
    c.rect(0, 124, AW, 132, (120, 170, 210))
    c.rect(0, 124, AW, 125, (200, 230, 250))
    hills(c, 138, 6, (70, 110, 100), rnd, 1.3, top=(100, 140, 110))
    for (x, y), e in zip(((28, 100), (70, 128), (258, 126), (298, 102)), GEM_ORDER):
        c.glow(x, y, 16, GEMS[e][3], 0.9, levels=3)
        c.sparkle(x, y, 3, GEMS[e][2])
    c.rect(0, 160, AW, AH, STONE_DAY[2])
    for x in range(0, AW, 24):
        m = c.mask(lambda d: d.rectangle((x + 2, 146, x + 16, 162), fill=255))
        c.fill(m, STONE_DAY[3])
        c.shade_edge(m, STONE_DAY[4], 1, 1)
        c.outline(m)
    c.rect(0, 162, AW, 164, INK)
    c.rect(0, 164, AW, 168, STONE_DAY[4])
    figure(c, "milte_back", 96, 124, 2)
    figure(c, "sage_back", 168, 110, 2)
    return c


def scene_celebration() -> Canvas:
    """Milte hears the word she wanted: confetti over the roof garden."""
    c = Canvas()
    rnd = common.rng("ending-6")
    sea_of_clouds(c, common.rng("ending-roof"), horizon=92)
    rooftop(c, rnd, 114)
    cols = [(255, 120, 140), (255, 220, 100), (140, 220, 255), (200, 160, 255), (160, 240, 180)]
    for _ in range(90):
        x, y = rnd.randrange(AW), rnd.randrange(0, 180)
        col = cols[rnd.randrange(len(cols))]
        if rnd.random() < 0.5:
            c.rect(x, y, x + 2, y + 1, col)
        else:
            c.rect(x, y, x + 1, y + 2, col)
    figure(c, "milte", 74, 80, 2, with_staff=True, staff_up=16)
    figure(c, "sage", 184, 74, 2)
    heart = c.mask(lambda d: (d.ellipse((58, 60, 67, 69), fill=255), d.ellipse((65, 60, 74, 69), fill=255),
                              d.polygon([(58, 66), (74, 66), (66, 76)], fill=255)))
    c.fill(heart, (255, 110, 140))
    c.shade_edge(heart, (255, 200, 210), 1, 1)
    c.outline(heart)
    for (x, y) in ((50, 86), (150, 70), (62, 44), (160, 98)):
        c.sparkle(x, y, 2, (255, 240, 170))
    return c


def scene_brooms() -> Canvas:
    """Home on two brooms through the sunrise."""
    c = Canvas()
    rnd = common.rng("ending-7")
    gradient(c, [(50, 70, 160), (84, 90, 176), (120, 110, 190), (176, 128, 182), (230, 150, 170),
                 (246, 174, 154), (255, 196, 140), (255, 232, 180)], -10, 200)
    c.glow(60, 200, 90, (120, 80, 30), 1.0, levels=4)
    for i in range(3):
        cloud(c, rnd.randint(-20, 260), 40 + i * 50, rnd.randint(70, 110), 14,
              [(170, 120, 170), (230, 170, 180), (255, 220, 210)], rnd, rim=(255, 246, 236))
    tower(c, 40, 240, 70, 34, 24, STONE_DUSK, rnd, windows=0.2, ledge_every=28)
    cloud(c, -10, 200, 340, 30, [(190, 140, 180), (240, 190, 200), (255, 236, 230)], rnd, rim=(255, 255, 250))
    broom_rider(c, 140, 66, (60, 90, 100), PAL["I"], PAL["V"], scale=2)
    broom_rider(c, 200, 106, PAL["H"], PAL["R"], PAL["D"], scale=2)
    for i in range(8):
        c.sparkle(130 - i * 12, 108 + (i % 2) * 3, 1, (255, 250, 220))
        c.sparkle(190 - i * 12, 148 + (i % 2) * 3, 1, (200, 236, 255))
    return c


def scene_tower_far() -> Canvas:
    """The tower far away on a quiet day, waiting for the next one to try."""
    c = Canvas()
    rnd = common.rng("ending-8")
    gradient(c, DAY_SKY, -20, 170)
    for i in range(4):
        cloud(c, rnd.randint(-20, 280), 20 + i * 26, rnd.randint(60, 100), 12,
              [(190, 200, 235), (226, 232, 250), (255, 255, 255)], rnd, rim=(255, 255, 255))
    hills(c, 170, 10, (110, 150, 190), rnd, 0.6, top=(150, 180, 210))
    tower(c, 214, 178, 30, 26, 20, STONE_DAY, rnd, windows=0.0, ledge_every=24)
    hills(c, 182, 8, (70, 130, 90), rnd, 1.0, top=(110, 170, 110))
    hills(c, 196, 6, (50, 104, 72), rnd, 1.5, top=(80, 140, 90))
    pines(c, rnd, -4, 330, 206, 12, 24, (36, 78, 56), light=(70, 120, 80))
    c.rect(0, 204, AW, AH, (36, 78, 56))
    cottage(c, 60, 200, 34, lit=False)
    return c


def scene_score() -> Canvas:
    c = Canvas()
    rnd = common.rng("score")
    night_sky(c, rnd, horizon=260, n_stars=90)
    tower(c, 296, 250, 40, 40, 30, STONE_NIGHT, rnd, windows=0.5, ledge_every=30)
    tower(c, 24, 250, 120, 30, 24, STONE_NIGHT, rnd, windows=0.3, ledge_every=30, roof=True)
    return c


STAT_TOP, STAT_STEP, STAT_X = 160, 40, 176   # where the game writes its six result lines


def stat_icon(kind: str) -> Image.Image:
    """A 10 x 10 art-pixel icon for one result line, on the key."""
    c = Canvas(12, 12, keyed=True)
    if kind == "time":
        hourglass(c, 6, 6, 5)
    elif kind == "miss":
        m = c.mask(lambda d: (d.ellipse((1, 2, 6, 7), fill=255), d.ellipse((5, 2, 10, 7), fill=255),
                              d.polygon([(1, 5), (10, 5), (5, 10)], fill=255)))
        c.fill(m, (230, 70, 100))
        c.shade_edge(m, (255, 170, 190), 1, 1)
        for i, (x, y) in enumerate(((6, 3), (5, 4), (6, 5), (5, 6), (6, 7))):
            c.dot(x, y, INK)
        c.outline(m)
    elif kind == "mp":
        m = c.ellipse((2, 3, 9, 10), (70, 120, 240))
        c.rect(4, 1, 7, 3, (200, 200, 220))
        c.shade_edge(m, (160, 200, 255), 1, 1)
        c.outline(m | c.mask(lambda d: d.rectangle((4, 1, 6, 2), fill=255)))
    elif kind == "item":
        gem(c, 6, 6, 4, "wind", glow=False)
    elif kind == "key":
        ring = c.mask(lambda d: d.ellipse((1, 1, 6, 6), fill=255))
        c.fill(ring, GOLD[2])
        c.px[3:5, 3:5] = (0, 0, 0)
        c.solid[3:5, 3:5] = False
        c.rect(5, 5, 10, 7, GOLD[2])
        c.rect(8, 7, 9, 9, GOLD[1])
        c.rect(6, 7, 7, 8, GOLD[1])
        c.outline(c.solid.copy())
    else:
        m = c.mask(lambda d: d.rectangle((1, 3, 10, 10), fill=255))
        c.fill(m, WOOD[2])
        c.rect(1, 3, 11, 5, WOOD[3])
        c.rect(5, 3, 7, 11, GOLD[2])
        c.dot(5, 6, INK)
        c.outline(m)
    return c.image()


def score_sheet(img: Image.Image) -> None:
    """The result window: a dark panel with an icon and a rule for each of the game's lines."""
    panel(img, (136, STAT_TOP - 26, 504, STAT_TOP + 5 * STAT_STEP + 42), alpha=0.74)
    d = ImageDraw.Draw(img)
    for i, kind in enumerate(("time", "miss", "mp", "item", "key", "box")):
        y = STAT_TOP + i * STAT_STEP
        ic = stat_icon(kind)
        a = np.asarray(ic)
        mask = Image.fromarray(np.where((a == common.KEY).all(-1), 0, 255).astype(np.uint8))
        img.paste(ic, (STAT_X - 30, y - 3), mask)
        if i < 5:
            ry = y + 29
            d.line((STAT_X - 28, ry, 486, ry), fill=(54, 52, 104), width=1)
            d.line((STAT_X - 28, ry + 1, 486, ry + 1), fill=(8, 8, 24), width=1)


def scene_the_end() -> Canvas:
    c = Canvas()
    rnd = common.rng("ending-9")
    night_sky(c, rnd, horizon=240, n_stars=120)
    crescent(c, 268, 42, 14)
    hills(c, 196, 8, HILL_NIGHT[1], rnd, 0.8, top=HILL_NIGHT[2])
    tower(c, 250, 200, 56, 36, 26, STONE_NIGHT, rnd, windows=0.5, ledge_every=30)
    hills(c, 210, 6, HILL_NIGHT[0], rnd, 1.2, top=HILL_NIGHT[1])
    c.rect(0, 214, AW, AH, (10, 14, 30))
    figure(c, "milte", 14, 132, 2, with_staff=True, staff_up=10)
    return c


# ---------------------------------------------------------------------------------------------
# pages
# ---------------------------------------------------------------------------------------------
def page(canvas: Canvas, lines=(), staff_credit=None, credit_at=(36, 28)) -> Image.Image:
    img = canvas.image()
    if staff_credit:
        role, name = staff_credit
        credit(img, role, name, *credit_at)
    narration(img, list(lines))
    return img


def build(story: dict) -> dict:
    def words(name):
        return story.get(name, {"lines": [], "staff": [], "big": [], "sub": [], "small": []})

    def staff_of(name):
        s = words(name)["staff"]
        return s[0] if s else None

    out = {}
    out["BG_F026_Blue"] = title_back()
    out["BG_Title01"] = title_motes()
    out["BG_Title02"] = title_picture(story)

    night = scene_tower_night()
    out["BG_Opening1-1"] = page(night)
    out["BG_Opening1-2"] = page(night, words("BG_Opening1-2")["lines"])
    room = scene_cottage_room()
    out["BG_Opening2-1"] = page(room)
    out["BG_Opening2-2"] = page(room, words("BG_Opening2-2")["lines"])
    out["BG_Opening2-3"] = page(scene_cottage_room(gems=True), words("BG_Opening2-3")["lines"])
    out["BG_Opening3-1"] = page(scene_gems())
    out["BG_Opening3-2"] = page(scene_practice(), words("BG_Opening3-2")["lines"])
    door = scene_tower_door()
    out["BG_Opening4-1"] = page(door)
    out["BG_Opening4-2"] = page(door, words("BG_Opening4-2")["lines"])

    out["BG_Black"] = Image.new("RGB", (W, H), (0, 0, 0))
    out["BG_Ending_01"] = page(final_hall(False), words("BG_Ending_01")["lines"])
    out["BG_Ending_02"] = page(final_hall(True), words("BG_Ending_02")["lines"])
    out["BG_Ending_03"] = page(scene_rooftop(), words("BG_Ending_03")["lines"])
    out["BG_Ending_04"] = page(scene_replicas_in_hand(), words("BG_Ending_04")["lines"], staff_of("BG_Ending_04"))
    out["BG_Ending_05"] = page(scene_world_view(), words("BG_Ending_05")["lines"], staff_of("BG_Ending_05"))
    out["BG_Ending_06"] = page(scene_celebration(), words("BG_Ending_06")["lines"], staff_of("BG_Ending_06"))
    out["BG_Ending_07"] = page(scene_brooms(), words("BG_Ending_07")["lines"], staff_of("BG_Ending_07"),
                               credit_at=(400, 28))
    out["BG_Ending_08"] = page(scene_tower_far(), words("BG_Ending_08")["lines"], staff_of("BG_Ending_08"))

    score = scene_score().image()
    score_sheet(score)
    sw = words("BG_Score")
    big_text(score, (sw["big"] or ["RESULT"])[0], 70, 56, GOLD[3], sw=3)
    if sw["sub"]:
        big_text(score, sw["sub"][0], 116, 20, TEXT_COL, sw=2)
    out["BG_Score"] = score

    end = scene_the_end().image()
    ew = words("BG_Ending_09")
    big_text(end, (ew["big"] or ["おしまい"])[0], 150, 72, (255, 244, 210), sw=4)
    if ew["sub"]:
        big_text(end, ew["sub"][0], 236, 22, TEXT_COL, sw=2)
    if ew["small"]:
        big_text(end, ew["small"][0], 282, 26, GOLD[3], sw=2)
    out["BG_Ending_09"] = end
    return out


def generate(out_dir: str) -> None:
    pics = build(load_story())
    for a in ASSETS:
        name = a.file[:-4]
        img = pics[name]
        if name not in KEYED:
            arr = np.asarray(img)
            key = (arr[..., 0] == 0) & (arr[..., 1] == 255) & (arr[..., 2] == 0)
            if key.any():
                raise ValueError(f"{a.file}: an opaque picture holds the colour key")
        common.save(img, out_dir, a)


if __name__ == "__main__":
    import sys
    generate(sys.argv[1] if len(sys.argv) > 1 else "out")
