"""Effect animations (muzzle flashes, hits, explosions, block magic, sparkles): glowing pixel art on black, drawn additively."""
from __future__ import annotations

import math

import numpy as np
from PIL import Image

import common
from common import Asset

# Every effect is drawn with additive blending, so each sheet sits on black (black adds nothing).
# Cells are built as an intensity field 0..1, then painted through a 7-step glow ramp with an
# ordered 4x4 dither between the steps: crisp pixel bands instead of smooth gradients.

ASSETS = [
    Asset("ef_shot1.bmp", "data", 64, 64, 6, 2, 12, "Blaze muzzle flash, drawn at the shot's angle"),
    Asset("ef_shot2.bmp", "data", 64, 64, 6, 2, 12, "Gravity muzzle flash, any angle"),
    Asset("ef_shot3.bmp", "data", 64, 64, 6, 2, 12, "Magical muzzle flash, any angle"),
    Asset("ef_doublejump.bmp", "data", 96, 16, 4, 2, 8, "spring launch puff along the spring top"),
    Asset("ef_bullet_change.bmp", "data", 40, 40, 16, 1, 16, "flash on the shot icon, small enemy bullet flash"),
    Asset("ef_bullet_change2.bmp", "data", 80, 80, 10, 2, 20, "magic circle: shot change, magic block, big bursts"),
    Asset("ef_hit01.bmp", "data", 24, 24, 8, 1, 8, "small hit spark"),
    Asset("ef_hit02.bmp", "data", 48, 48, 13, 2, 16, "Milte hurt"),
    Asset("ef_hit03.bmp", "data", 128, 128, 5, 3, 12, "shot damages an enemy"),
    Asset("ef_hit_blast.bmp", "data", 80, 80, 8, 2, 16, "Blaze blast shock ring"),
    Asset("ef_bom01.bmp", "data", 80, 80, 8, 3, 24, "explosion"),
    Asset("ef_block_break.bmp", "data", 48, 48, 8, 2, 16, "wall broken: flying debris"),
    Asset("ef_block_create.bmp", "data", 64, 64, 8, 2, 16, "block made: sparkles gather into a block"),
    Asset("ef_block_decreate.bmp", "data", 64, 64, 8, 2, 16, "warp departure: a block of light scatters"),
    Asset("ef_mpcharge.bmp", "data", 32, 32, 16, 1, 16, "twinkle on an MP gauge point"),
]

BY_FILE = {a.file: a for a in ASSETS}

# Glow ramps, black first and white-hot last.
BLACK = (0, 0, 0)
FIRE = [BLACK, (72, 12, 8), (150, 32, 12), (222, 72, 20), (255, 140, 40), (255, 206, 96), (255, 246, 206)]
GRAVITY = [BLACK, (8, 46, 26), (18, 98, 50), (44, 168, 84), (104, 224, 124), (178, 255, 176), (236, 255, 232)]
MAGIC = [BLACK, (30, 16, 82), (62, 40, 162), (102, 82, 232), (152, 134, 255), (206, 192, 255), (246, 242, 255)]
GOLD = [BLACK, (64, 40, 10), (132, 92, 26), (202, 152, 52), (250, 210, 100), (255, 240, 172), (255, 255, 236)]
CYAN = [BLACK, (8, 40, 74), (18, 90, 142), (42, 150, 212), (102, 210, 250), (182, 240, 255), (240, 252, 255)]
HURT = [BLACK, (82, 8, 26), (160, 22, 50), (230, 52, 72), (255, 112, 120), (255, 186, 186), (255, 242, 242)]
IMPACT = [BLACK, (82, 26, 42), (170, 52, 60), (240, 112, 72), (255, 182, 104), (255, 232, 172), (255, 255, 242)]
STONE = [BLACK, (50, 38, 30), (98, 78, 58), (152, 126, 94), (202, 178, 142), (236, 222, 192), (255, 250, 236)]
VIOLET = [BLACK, (50, 12, 66), (102, 28, 132), (162, 62, 204), (212, 122, 242), (240, 192, 255), (255, 242, 255)]

BAYER4 = (np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]], float) + 0.5) / 16.0


# ---------------------------------------------------------------------------------------------
# Intensity-field kit
# ---------------------------------------------------------------------------------------------

class Field:
    """Pixel-centre coordinates of one cell, relative to its centre, plus polar forms."""

    def __init__(self, w, h, cx=None, cy=None):
        self.w, self.h = w, h
        ys, xs = np.mgrid[0:h, 0:w].astype(float)
        self.cx = (w - 1) / 2.0 if cx is None else cx
        self.cy = (h - 1) / 2.0 if cy is None else cy
        self.dx = xs - self.cx
        self.dy = ys - self.cy
        self.d = np.hypot(self.dx, self.dy)
        self.a = np.arctan2(self.dy, self.dx)

    def zero(self):
        return np.zeros((self.h, self.w))


def clip01(v):
    return np.clip(v, 0.0, 1.0)


def blob(f, x, y, r, core=0.45):
    """A round glow: full inside core*r, falling to 0 at r."""
    d = np.hypot(f.dx - x, f.dy - y)
    if r <= 0:
        return f.zero()
    return clip01((r - d) / max(r * (1 - core), 0.5))


def ring(f, r, width, x=0.0, y=0.0):
    d = np.hypot(f.dx - x, f.dy - y)
    return clip01(1.0 - np.abs(d - r) / max(width, 0.5))


def sparkle(f, x, y, size, rot=0.0):
    """A four-pointed twinkle (concave star), `size` = half the arm length."""
    if size <= 0:
        return f.zero()
    c, s = math.cos(rot), math.sin(rot)
    u = (f.dx - x) * c + (f.dy - y) * s
    v = -(f.dx - x) * s + (f.dy - y) * c
    n = (np.sqrt(np.abs(u)) + np.sqrt(np.abs(v))) ** 2
    return clip01(1.0 - n / size)


def dot(f, x, y, value=1.0):
    """A plus-shaped spark of five pixels (a single bright pixel with dimmer arms)."""
    out = f.zero()
    ix, iy = int(round(f.cx + x)), int(round(f.cy + y))
    for ox, oy, k in ((0, 0, 1.0), (1, 0, 0.55), (-1, 0, 0.55), (0, 1, 0.55), (0, -1, 0.55)):
        px, py = ix + ox, iy + oy
        if 0 <= px < f.w and 0 <= py < f.h:
            out[py, px] = max(out[py, px], value * k)
    return out


def lens(f, angle, length, width, offset=0.0):
    """A thin pointed streak through the centre along `angle` (both ways), shifted along it."""
    c, s = math.cos(angle), math.sin(angle)
    u = f.dx * c + f.dy * s - offset
    v = -f.dx * s + f.dy * c
    if length <= 0:
        return f.zero()
    along = clip01(1.0 - np.abs(u) / length)
    taper = np.maximum(width * np.sqrt(along), 0.3)
    return clip01(1.5 - np.abs(v) / taper) * (along > 0) * clip01(along * 3)


def polygon_edge(f, n, r, width, rot=0.0, skip=1):
    """Lines of a regular n-gon (or star polygon when skip > 1) of circumradius r."""
    out = f.zero()
    pts = [(r * math.cos(rot + 2 * math.pi * k / n), r * math.sin(rot + 2 * math.pi * k / n)) for k in range(n)]
    for k in range(n):
        (x0, y0), (x1, y1) = pts[k], pts[(k + skip) % n]
        ex, ey = x1 - x0, y1 - y0
        ln2 = ex * ex + ey * ey
        t = np.clip(((f.dx - x0) * ex + (f.dy - y0) * ey) / ln2, 0, 1)
        dist = np.hypot(f.dx - (x0 + t * ex), f.dy - (y0 + t * ey))
        out = np.maximum(out, clip01(1.0 - dist / width))
    return out


def value_noise(w, h, cells, rnd):
    """Smooth repeatable noise 0..1: a random lattice of cells x cells, bilinearly blown up."""
    g = np.array([[rnd.random() for _ in range(cells + 1)] for _ in range(cells + 1)])
    ys = np.linspace(0, cells, h, endpoint=False)
    xs = np.linspace(0, cells, w, endpoint=False)
    y0, x0 = ys.astype(int), xs.astype(int)
    ty, tx = (ys - y0)[:, None], (xs - x0)[None, :]
    ty, tx = ty * ty * (3 - 2 * ty), tx * tx * (3 - 2 * tx)
    a = g[y0][:, x0]
    b = g[y0][:, x0 + 1]
    c = g[y0 + 1][:, x0]
    d = g[y0 + 1][:, x0 + 1]
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty


def paint(val, pal):
    """Intensity 0..1 -> RGB through a glow ramp, ordered-dithered between its steps."""
    h, w = val.shape
    n = len(pal) - 1
    v = np.clip(val, 0.0, 1.0) * n
    base = np.floor(v)
    thr = np.tile(BAYER4, (h // 4 + 1, w // 4 + 1))[:h, :w]
    idx = np.clip(base + ((v - base) > thr), 0, n).astype(int)
    return np.array(pal, np.uint8)[idx]


def add(*layers):
    """Adds painted layers like the game's additive blend does."""
    out = np.zeros_like(layers[0], dtype=np.int32)
    for l in layers:
        out += l
    return np.clip(out, 0, 255).astype(np.uint8)


def fade(t, power=1.0):
    """Envelope that is 1 at the first frame and exactly 0 at the last."""
    return max(0.0, 1.0 - t) ** power


def to_cell(rgb):
    return Image.fromarray(np.asarray(rgb, np.uint8), "RGB")


def black_sheet(asset, cell_fn):
    """Like common.sheet, but unused grid cells stay black: these sheets are added, not keyed."""
    img = Image.new("RGB", (asset.width, asset.height), BLACK)
    for i in range(asset.total):
        cell = cell_fn(i)
        if cell.size != (asset.cell_w, asset.cell_h):
            raise ValueError(f"{asset.file}: cell {i} is {cell.size}")
        img.paste(cell, ((i % asset.cols) * asset.cell_w, (i // asset.cols) * asset.cell_h))
    return img


def particles(rnd, count, speed=(0.6, 1.0), size=(0.5, 1.0)):
    """Random outward particles: (angle, speed factor, size factor, phase) tuples."""
    out = []
    for k in range(count):
        a = 2 * math.pi * (k + rnd.random() * 0.8) / count
        out.append((a, rnd.uniform(*speed), rnd.uniform(*size), rnd.random()))
    return out


def t_of(i, n):
    return i / (n - 1)


# ---------------------------------------------------------------------------------------------
# Muzzle flashes (12 frames of 64 x 64). Blaze is drawn at the shot's angle: 0 points right.
# ---------------------------------------------------------------------------------------------

def blaze_flash(i, n=12):
    f = Field(64, 64)
    rnd = common.rng(f"blaze{i}")
    t = t_of(i, n)
    env = fade(t, 1.1)
    v = f.zero()
    # white-hot burst at the wand tip, stretched forward, then a flame tongue licking ahead
    ex = 1.0 + 0.8 * min(1.0, i / 3.0)
    d = np.hypot((f.dx + 4) / ex, f.dy)
    burst = clip01((11 * (1 - t) + 3 - d) / 6.0)
    v = np.maximum(v, burst * (1.1 if i < 2 else env * 1.1))
    u = f.dx + 8
    length = 14 + 20 * t ** 0.5
    width = 2.0 + np.clip(u, 0, None) * (0.34 + 0.12 * t) - np.clip(u - length * 0.6, 0, None) * 0.5
    flick = value_noise(64, 64, 6, rnd)
    tongue = clip01(1 - u / length) * clip01(1 - np.abs(f.dy + 2 * t * np.sin(u * 0.5)) / np.maximum(width, 0.5))
    v = np.maximum(v, tongue * (u > -3) * (0.6 + 0.6 * flick) * env * 1.2)
    # embers thrown forward in a cone, each at its own speed
    erng = common.rng("blaze-embers")
    for k in range(10):
        a = erng.uniform(-0.9, 0.9)
        sp = erng.uniform(4, 34)
        r = 4 + erng.uniform(0, 8) + sp * t ** 0.8
        x = -2 + r * math.cos(a)
        y = r * math.sin(a) - 4 * t * erng.random()
        if i >= 1:
            v = np.maximum(v, dot(f, x, y, 0.95 * fade(t, 0.6)))
    return to_cell(paint(v, FIRE))


def gravity_flash(i, n=12):
    f = Field(64, 64)
    t = t_of(i, n)
    env = fade(t, 1.1)
    v = f.zero()
    # bright core that sinks in, three swirl arms turning about it, a pulse ring pushed outward
    v = np.maximum(v, blob(f, 0, 0, 12 * (1 - t) ** 1.3 + 2, 0.4) * (1.0 if i < 2 else env))
    rmax = 10 + 20 * t ** 0.6
    arms = 0.5 + 0.5 * np.cos(3 * f.a - f.d * 0.32 + t * 5.0)
    v = np.maximum(v, (arms ** 5) * clip01(1 - f.d / rmax) * clip01(f.d / 3) * env * 1.2)
    v = np.maximum(v, ring(f, 4 + 25 * t ** 0.7, 1.8) * env * 1.1)
    if i >= 2:
        v = np.maximum(v, ring(f, 2 + 18 * ((t - 0.15) / 0.85) ** 0.8, 1.0) * env * 0.6)
    return to_cell(paint(v, GRAVITY))


def magical_flash(i, n=12):
    f = Field(64, 64)
    t = t_of(i, n)
    env = fade(t, 1.0)
    v = f.zero()
    # a big twinkle that turns and shrinks, with five motes spiralling away from it
    v = np.maximum(v, sparkle(f, 0, 0, 30 * (1 - t) + 4, rot=t * 1.2) * (1.0 if i < 2 else env) * 1.1)
    v = np.maximum(v, sparkle(f, 0, 0, 14 * (1 - t) + 2, rot=math.pi / 4 + t) * env * 0.8)
    v = np.maximum(v, blob(f, 0, 0, 6 * (1 - t) + 1, 0.5) * env)
    for k in range(5):
        a = 2 * math.pi * k / 5 + t * 2.2
        r = 5 + 24 * t ** 0.75
        x, y = r * math.cos(a), r * math.sin(a)
        v = np.maximum(v, sparkle(f, x, y, 5 * fade(t, 0.6) + 1.5) * fade(t, 0.8))
    if i < 8:
        v = np.maximum(v, ring(f, 3 + 30 * t, 1.0) * (1 - t) * 0.7 * (np.cos(f.a * 8) > 0.2))
    return to_cell(paint(v, MAGIC))


# ---------------------------------------------------------------------------------------------
# Spring launch puff (8 frames of 96 x 16): the spring's top edge is row 4, its cell x 32..63.
# ---------------------------------------------------------------------------------------------

def spring_puff(i, n=8):
    f = Field(96, 16, cx=47.5, cy=4.0)
    t = t_of(i, n)
    env = fade(t, 0.9)
    v = f.zero()
    # a flat flash on the spring top, then puffs of air squeezed out to both sides
    v = np.maximum(v, clip01(1 - np.abs(f.dx) / (18 * (1 - t) + 2)) * clip01(1 - np.abs(f.dy) / 2.5) * env * 1.2)
    for side in (-1, 1):
        for lag, size in ((0.0, 1.0), (0.35, 0.7)):
            tt = max(0.0, t - lag)
            x = side * (8 + 34 * tt ** 0.7 * size)
            rx, ry = (6 + 4 * tt) * size, (3 + 1.5 * tt) * size
            d = np.hypot((f.dx - x) / rx, (f.dy - 1.5 * tt) / ry)
            v = np.maximum(v, clip01((1 - d) / 0.45) * env * (0.9 if lag else 1.1))
    rnd = common.rng("spring-dust")
    for k in range(8):
        sx = rnd.uniform(-14, 14)
        rise = rnd.uniform(2, 4)
        v = np.maximum(v, dot(f, sx * (1 + 1.8 * t), 2 - rise * t + 6 * t * t, 0.8 * env))
    return to_cell(paint(v, CYAN))


# ---------------------------------------------------------------------------------------------
# Shot-icon flash (16 of 40 x 40) and the magic circle (20 of 80 x 80)
# ---------------------------------------------------------------------------------------------

def icon_flash(i, n=16):
    f = Field(40, 40)
    t = t_of(i, n)
    env = fade(t, 1.0)
    v = f.zero()
    v = np.maximum(v, blob(f, 0, 0, 15 * (1 - t) ** 2 + 1, 0.3) * (1.0 if i < 2 else env))
    v = np.maximum(v, ring(f, 5 + 14 * t ** 0.6, 1.4) * env * 1.1)
    v = np.maximum(v, sparkle(f, 0, 0, 20 * (1 - t) + 2, rot=t * 0.8) * env)
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2 + t * 1.5
        r = 6 + 11 * t ** 0.7
        v = np.maximum(v, sparkle(f, r * math.cos(a), r * math.sin(a), 4 * env + 1) * env)
    return to_cell(paint(v, GOLD))


def magic_circle(i, n=20):
    f = Field(80, 80)
    t = t_of(i, n)
    # opens in 5 frames, turns, then fades out while its motes fly off
    grow = min(1.0, 0.3 + 0.7 * (i / 4.0)) if i < 5 else 1.0
    env = 1.0 if i < 12 else fade((i - 12) / (n - 1 - 12), 1.0)
    rot = t * math.pi * 0.6
    flash = blob(f, 0, 0, 30 * (1 - i / 5.0), 0.3) if i < 5 else f.zero()
    outer = ring(f, 35 * grow, 1.2) + ring(f, 30 * grow, 0.9) * 0.8
    ticks = ring(f, 32.5 * grow, 1.4) * (np.cos(24 * (f.a - rot)) > 0.55) * 0.9
    star = polygon_edge(f, 8, 27 * grow, 1.0, rot=-rot, skip=3) * 0.85
    inner = ring(f, 12 * grow, 1.0) * 0.8 + polygon_edge(f, 4, 12 * grow, 0.9, rot=rot * 2)
    gems = f.zero()
    for k in range(8):
        a = rot + 2 * math.pi * (k + 0.5) / 8
        gems = np.maximum(gems, sparkle(f, 32.5 * grow * math.cos(a), 32.5 * grow * math.sin(a), 4.5))
    gold = np.maximum.reduce([outer, ticks, gems, flash]) * env
    violet = np.maximum(star, inner) * env
    if i >= 12:
        s = (i - 12) / (n - 1 - 12)
        for k in range(10):
            a = rot + 2 * math.pi * k / 10
            r = 35 + 6 * s
            gold = np.maximum(gold, dot(f, r * math.cos(a), r * math.sin(a), 0.9 * fade(s, 0.7)))
    return to_cell(add(paint(gold, GOLD), paint(violet * 0.95, MAGIC)))


# ---------------------------------------------------------------------------------------------
# Hits
# ---------------------------------------------------------------------------------------------

def small_hit(i, n=8):
    f = Field(24, 24)
    t = t_of(i, n)
    env = fade(t, 0.9)
    v = f.zero()
    v = np.maximum(v, sparkle(f, 0, 0, 13 * (1 - t) + 1, rot=math.pi / 4 * (i % 2)) * env * 1.1)
    v = np.maximum(v, blob(f, 0, 0, 5 * (1 - t) + 0.5) * env)
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        r = 3 + 8 * t ** 0.7
        v = np.maximum(v, dot(f, r * math.cos(a), r * math.sin(a), 0.9 * env))
    return to_cell(paint(v, GOLD))


def hurt_hit(i, n=16):
    f = Field(48, 48)
    t = t_of(i, n)
    env = fade(t, 1.0)
    v = f.zero()
    # jagged eight-spike burst, a shock ring and a scatter of sparks
    spikes = 0.55 + 0.45 * np.abs(np.cos(4 * f.a)) ** 6 + 0.25 * (np.cos(8 * f.a + 0.7) > 0.6)
    reach = (10 + 12 * t ** 0.5) * spikes
    burst = clip01(1 - f.d / reach) * (1.0 if i < 3 else fade((t - 0.13) / 0.87, 1.3))
    v = np.maximum(v, burst * 1.2)
    v = np.maximum(v, blob(f, 0, 0, 9 * (1 - t) + 1, 0.4) * env)
    v = np.maximum(v, ring(f, 6 + 17 * t ** 0.6, 1.3) * env)
    rnd = common.rng("hurt-sparks")
    for a, sp, sz, ph in particles(rnd, 10, (0.7, 1.0)):
        r = 4 + 21 * sp * t ** 0.7
        v = np.maximum(v, dot(f, r * math.cos(a), r * math.sin(a), env))
    return to_cell(paint(v, HURT))


def enemy_hit(i, n=12):
    f = Field(128, 128)
    t = t_of(i, n)
    env = fade(t, 1.0)
    v = f.zero()
    # a white flash, two crossing slashes, long spikes that shoot out and pull back, a ring, shards
    v = np.maximum(v, blob(f, 0, 0, 26 * (1 - t) ** 1.5 + 2, 0.35) * (1.0 if i < 2 else env))
    slash = min(1.0, (i + 1) / 3.0)
    v = np.maximum(v, lens(f, 0.5, 58 * slash, 3.2 * (1 - t) + 0.6) * fade(t, 1.6) * 1.1)
    v = np.maximum(v, lens(f, 0.5 + math.pi / 2 + 0.25, 38 * slash, 2.4 * (1 - t) + 0.5) * fade(t, 1.6))
    rnd = common.rng("enemy-hit-spikes")
    for k in range(8):
        a = 2 * math.pi * k / 8 + rnd.uniform(-0.2, 0.2)
        ln = rnd.uniform(30, 52) * math.sin(math.pi * min(1.0, t * 1.6 + 0.25))
        v = np.maximum(v, lens(f, a, ln / 2, 1.4, offset=ln / 2) * env)
    v = np.maximum(v, ring(f, 12 + 44 * t ** 0.6, 2.2 * (1 - t) + 0.8) * env * 0.9)
    for a, sp, sz, ph in particles(common.rng("enemy-hit-shards"), 12, (0.6, 1.0)):
        r = 10 + 50 * sp * t ** 0.8
        v = np.maximum(v, sparkle(f, r * math.cos(a), r * math.sin(a), 3 + 3 * sz) * fade(t, 0.7))
    return to_cell(paint(v, IMPACT))


# ---------------------------------------------------------------------------------------------
# Fire: the Blaze blast ring (16 of 80 x 80) and the explosion (24 of 80 x 80)
# ---------------------------------------------------------------------------------------------

def blast_ring(i, n=16):
    f = Field(80, 80)
    t = t_of(i, n)
    env = fade(t, 1.1)
    rnd = common.rng(f"blast{i}")
    billow = value_noise(80, 80, 7, rnd)
    r = 6 + 31 * t ** 0.55
    band = 3 + 6 * t
    v = clip01(1 - np.abs(f.d - r) / band) * (0.6 + 0.6 * billow)
    inner = clip01(1 - f.d / r) * (0.25 + 0.5 * billow) * (1 - t) * 0.9
    v = np.maximum(v, inner)
    if i < 3:
        v = np.maximum(v, blob(f, 0, 0, 22 - 5 * i, 0.4))
    v = v * (1.0 if i < 2 else env) * 1.1
    for a, sp, sz, ph in particles(common.rng("blast-embers"), 14, (0.8, 1.15)):
        rr = r * sp + 2
        if rr < 39:
            v = np.maximum(v, dot(f, rr * math.cos(a), rr * math.sin(a), 0.9 * env))
    return to_cell(paint(v, FIRE))


def explosion(i, n=24):
    f = Field(80, 80)
    t = t_of(i, n)
    rnd = common.rng(f"bom{i}")
    billow = value_noise(80, 80, 6, rnd) * 0.6 + value_noise(80, 80, 12, rnd) * 0.4
    v = f.zero()
    if i < 4:
        # the first flash: a white-hot ball swelling fast
        v = np.maximum(v, blob(f, 0, 0, 15 + 4 * i, 0.55) * 1.2)
    # the fireball swells until frame 8, then breaks into puffs that drift apart and cool
    grow = min(1.0, (i + 1) / 7.0) ** 0.6
    heat = 1.0 if i < 8 else fade((i - 8) / (n - 1 - 8), 1.25)
    core = clip01(1 - f.d / (30 * grow + 1)) ** 0.6 * (0.55 + 0.7 * billow)
    v = np.maximum(v, core * heat * 1.15)
    puffs = common.rng("bom-puffs")
    drift = max(0.0, (i - 6) / (n - 7))
    for k in range(7):
        a = 2 * math.pi * k / 7 + puffs.uniform(-0.3, 0.3)
        dist = (14 + 8 * puffs.random()) * grow + 16 * drift
        pr = (7 + 5 * puffs.random()) * grow * (1 + 0.4 * drift)
        p = blob(f, dist * math.cos(a), dist * math.sin(a), pr, 0.3) * (0.5 + 0.6 * billow)
        v = np.maximum(v, p * heat)
    for a, sp, sz, ph in particles(common.rng("bom-embers"), 12, (0.7, 1.0)):
        r = 8 + 34 * sp * t ** 0.6
        if i >= 2:
            v = np.maximum(v, dot(f, r * math.cos(a), r * math.sin(a), fade(t, 0.8)))
    return to_cell(paint(v, FIRE))


# ---------------------------------------------------------------------------------------------
# Block magic
# ---------------------------------------------------------------------------------------------

def debris(i, n=16):
    f = Field(48, 48)
    t = t_of(i, n)
    env = fade(t, 0.9)
    v = f.zero()
    if i < 3:
        v = np.maximum(v, blob(f, 0, 0, 14 - 3 * i, 0.5) * 0.8)
    v = np.maximum(v, blob(f, 0, 0, 8 + 14 * t ** 0.6, 0.2) * fade(t, 2.0) * 0.45)
    rnd = common.rng("debris")
    for k in range(12):
        a = 2 * math.pi * (k + rnd.random() * 0.7) / 12
        sp = rnd.uniform(5, 22)
        r = 3 + sp * (1 - (1 - t) ** 2)
        x, y = r * math.cos(a), r * math.sin(a)
        size = rnd.choice((1.6, 2.1, 2.6, 3.1))
        spin = rnd.uniform(-2, 2) * t + rnd.random()
        # a chunk: a small turning square, lit on its upper-left half
        c, s = math.cos(spin), math.sin(spin)
        u = (f.dx - x) * c + (f.dy - y) * s
        w = -(f.dx - x) * s + (f.dy - y) * c
        chunk = (np.maximum(np.abs(u), np.abs(w)) <= size)
        lit = np.where((f.dx - x) + (f.dy - y) < 0, 1.0, 0.68)
        v = np.maximum(v, chunk * lit * (0.1 + 0.95 * fade(t, 0.7)) * (1.0 if i < n - 1 else 0.0))
    return to_cell(paint(v, STONE))


def block_create(i, n=16):
    f = Field(64, 64)
    t = t_of(i, n)
    v = f.zero()
    # sparkles spiral in for 8 frames, then the block's shape flashes and fades
    gather = min(1.0, i / 8.0)
    if i <= 8:
        for k in range(8):
            a = 2 * math.pi * k / 8 + gather * 1.6
            r = 29 * (1 - gather) + 2
            v = np.maximum(v, sparkle(f, r * math.cos(a), r * math.sin(a), 9 - 3 * gather) * 1.1)
            v = np.maximum(v, blob(f, r * math.cos(a), r * math.sin(a), 3.5, 0.3))
        v = np.maximum(v, ring(f, 29 * (1 - gather) + 3, 0.9) * 0.45)
    if i >= 7:
        s = (i - 7) / (n - 1 - 7)
        square = clip01(1 - (np.maximum(np.abs(f.dx), np.abs(f.dy)) - 10.5) / 1.5)
        edge = clip01(1 - np.abs(np.maximum(np.abs(f.dx), np.abs(f.dy)) - 10.5) / 1.2)
        v = np.maximum(v, (square * 0.5 + edge * 0.6) * fade(s, 1.2) * 1.2)
        v = np.maximum(v, ring(f, 11 + 18 * s ** 0.7, 1.0) * fade(s, 1.0) * 0.8)
        v = np.maximum(v, sparkle(f, 0, 0, 22 * fade(s, 1.5) + 0.1) * fade(s, 1.0))
    return to_cell(paint(v, CYAN))


def block_decreate(i, n=16):
    f = Field(64, 64)
    t = t_of(i, n)
    env = fade(t, 1.0)
    v = f.zero()
    # the block's outline of light swells and breaks into motes that spiral away
    box = np.maximum(np.abs(f.dx), np.abs(f.dy))
    side = 10.5 + 8 * t
    v = np.maximum(v, clip01(1 - np.abs(box - side) / 1.3) * fade(min(1.0, t * 1.8), 1.0) * 1.1)
    v = np.maximum(v, clip01(1 - (box - 10.5) / 2) * fade(min(1.0, t * 3), 1.0) * 0.8)
    v = np.maximum(v, ring(f, 6 + 24 * t ** 0.6, 1.1) * env * 0.7)
    for k in range(10):
        a = 2 * math.pi * k / 10 - t * 2.5
        r = 12 + (14 + 4 * (k % 3)) * t ** 0.8
        v = np.maximum(v, sparkle(f, r * math.cos(a), r * math.sin(a), 8 * env + 2) * min(1.0, env * 1.3))
        v = np.maximum(v, blob(f, r * math.cos(a), r * math.sin(a), 2.5 * env + 0.5, 0.3) * env)
    return to_cell(paint(v, VIOLET))


def mp_twinkle(i, n=16):
    f = Field(32, 32)
    t = t_of(i, n)
    env = fade(t, 1.0)
    v = f.zero()
    v = np.maximum(v, sparkle(f, 0, 0, 15 * (1 - t) ** 0.8 + 1, rot=0) * env * 1.15)
    v = np.maximum(v, sparkle(f, 0, 0, 7 * (1 - t) + 1, rot=math.pi / 4) * env * 0.9)
    for k, (x0, y0) in enumerate(((-6, 5), (6, 3), (0, 8))):
        rise = 10 * t
        tw = 0.5 + 0.5 * math.cos(t * 9 + k * 2)
        v = np.maximum(v, dot(f, x0, y0 - rise, tw * env))
    return to_cell(paint(v, CYAN))


BUILDERS = {
    "ef_shot1.bmp": blaze_flash,
    "ef_shot2.bmp": gravity_flash,
    "ef_shot3.bmp": magical_flash,
    "ef_doublejump.bmp": spring_puff,
    "ef_bullet_change.bmp": icon_flash,
    "ef_bullet_change2.bmp": magic_circle,
    "ef_hit01.bmp": small_hit,
    "ef_hit02.bmp": hurt_hit,
    "ef_hit03.bmp": enemy_hit,
    "ef_hit_blast.bmp": blast_ring,
    "ef_bom01.bmp": explosion,
    "ef_block_break.bmp": debris,
    "ef_block_create.bmp": block_create,
    "ef_block_decreate.bmp": block_decreate,
    "ef_mpcharge.bmp": mp_twinkle,
}


def build(asset):
    fn = BUILDERS[asset.file]
    return black_sheet(asset, lambda i: fn(i, asset.total))


def check(asset, img):
    """Guards the rules of an additive sheet: strong start, black end, no key-green pixels."""
    a = np.asarray(img).astype(int)
    cells = [a[(i // asset.cols) * asset.cell_h:(i // asset.cols + 1) * asset.cell_h,
               (i % asset.cols) * asset.cell_w:(i % asset.cols + 1) * asset.cell_w] for i in range(asset.total)]
    first, last = cells[0].max(axis=2), cells[-1].max(axis=2)
    if first.max() < 200:
        raise ValueError(f"{asset.file}: first frame is not bright ({first.max()})")
    if last.max() > 60 or (last > 0).sum() > asset.cell_w * asset.cell_h // 40:
        raise ValueError(f"{asset.file}: last frame does not fade to black")
    key = (a[..., 0] == 0) & (a[..., 1] == 255) & (a[..., 2] == 0)
    if key.any():
        raise ValueError(f"{asset.file}: holds key-green pixels")


def generate(out_dir: str) -> None:
    for asset in ASSETS:
        img = build(asset)
        check(asset, img)
        common.save(img, out_dir, asset)
