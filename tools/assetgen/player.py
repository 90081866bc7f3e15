"""Milte's sprite sheets and afterimages, her shot sprites, enemy bullets, laser beams and death stars."""
from __future__ import annotations

import math
from dataclasses import dataclass, replace

import numpy as np
from PIL import Image

import common
from common import Asset, KEY

# ---------------------------------------------------------------------------------------------
# Assets

PLAYER = Asset("pat_player_RGB.png", "data", 64, 64, 23, 9, 207)
SQUATS = Asset("pat_player_RGB_squats.png", "data", 96, 64, 9, 3, 27)
DASH = Asset("pat_player_RGB_dash.png", "data", 64, 64, 7, 3, 21)
DASH_SHADOW = Asset("pat_player_dash_shadow.png", "data", 64, 64, 7, 1, 7)
SHOTS = Asset("pat_bullet01.png", "data", 24, 24, 6, 3, 18)
ENEMY_BULLETS = Asset("pat_bullet02.png", "data", 24, 24, 12, 8, 96)
LASER_H = Asset("pat_bullet_laser01.png", "data", 3, 9, 6, 1, 6)
LASER_V = Asset("pat_bullet_laser02.png", "data", 9, 3, 1, 6, 6)
STARS = Asset("st_star.png", "data", 32, 32, 6, 1, 6)

ASSETS = [PLAYER, SQUATS, DASH, DASH_SHADOW, SHOTS, ENEMY_BULLETS, LASER_H, LASER_V, STARS]

# ---------------------------------------------------------------------------------------------
# Colours

# The three magic shots: Blaze (warm red), Gravity (green), Magical (blue-violet).
SHOT_COLOURS = [(226, 74, 40), (62, 170, 72), (84, 96, 226)]

# Glow of each shot's magic: halo, bright, core.
GLOW = [[(255, 128, 48), (255, 206, 104), (255, 252, 228)],
        [(96, 232, 110), (184, 255, 172), (244, 255, 238)],
        [(120, 132, 255), (188, 198, 255), (246, 246, 255)]]

SHADOW_TINT = (58, 30, 104)     # shadows lean toward violet
LIGHT_TINT = (255, 244, 206)    # highlights lean toward warm white


def _mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def hramp(base, light=0.35, dark=0.45):
    """A 4-step ramp from common.ramp with hue-shifted ends: [darkest, dark, light, lightest]."""
    r = common.ramp(base, 4, light, dark)
    return [_mix(r[0], SHADOW_TINT, 0.18), _mix(r[1], SHADOW_TINT, 0.08),
            r[2], _mix(r[3], LIGHT_TINT, 0.10)]


def outline_of(base):
    """The outline tint of a material: a deep, violet-leaning darkening of its colour."""
    d = common.ramp(base, 4)[0]
    return tuple(int(v) for v in _mix(tuple(c * 0.45 for c in d), (24, 12, 40), 0.35))


@dataclass
class Material:
    ramp: list
    line: tuple
    outlined: bool = True


def materials(variant: int) -> dict:
    """Every material of Milte's drawing; the dress, hat band, cape trim and wand gem take the
    colour of the selected shot."""
    v = SHOT_COLOURS[variant]
    mats = {
        "skin": (250, 206, 172),
        "hair": (236, 178, 86),
        "hat": (70, 58, 96),
        "cape": (64, 54, 90),
        "dress": v,
        "trim": common.ramp(v, 4)[2],
        "band": v,
        "legs": (70, 56, 88),
        "boot": (142, 86, 52),
        "wood": (156, 104, 60),
        "gold": (236, 192, 76),
        "collar": (240, 236, 226),
    }
    out = {k: Material(hramp(c), outline_of(c)) for k, c in mats.items()}
    out["hat"].ramp = hramp(mats["hat"], light=0.42)
    out["cape"].ramp = hramp(mats["cape"], light=0.4)
    out["glow"] = Material([(0, 0, 0)] + GLOW[variant], (0, 0, 0), outlined=False)
    out["gem"] = Material(hramp(_mix(v, (255, 255, 255), 0.25)), outline_of(v))
    return out


# ---------------------------------------------------------------------------------------------
# Masks on a pixel grid (pixel (x, y) is the point (x, y))

class Grid:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.Y, self.X = np.mgrid[0:h, 0:w].astype(np.float64)

    def ellipse(self, cx, cy, rx, ry, angle=0.0):
        dx, dy = self.X - cx, self.Y - cy
        if angle:
            c, s = math.cos(angle), math.sin(angle)
            dx, dy = dx * c + dy * s, -dx * s + dy * c
        return (dx / rx) ** 2 + (dy / ry) ** 2 <= 1.0

    def capsule(self, x0, y0, x1, y1, r0, r1=None):
        """A thick segment whose radius goes from r0 to r1."""
        r1 = r0 if r1 is None else r1
        vx, vy = x1 - x0, y1 - y0
        ll = vx * vx + vy * vy
        if ll < 1e-9:
            t = np.zeros_like(self.X)
        else:
            t = np.clip(((self.X - x0) * vx + (self.Y - y0) * vy) / ll, 0.0, 1.0)
        px, py = x0 + t * vx, y0 + t * vy
        r = r0 + (r1 - r0) * t
        return (self.X - px) ** 2 + (self.Y - py) ** 2 <= r * r

    def chain(self, pts, radii):
        m = np.zeros((self.h, self.w), bool)
        for i in range(len(pts) - 1):
            m |= self.capsule(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], radii[i], radii[i + 1])
        return m

    def polygon(self, pts):
        inside = np.zeros((self.h, self.w), bool)
        n = len(pts)
        for i in range(n):
            x0, y0 = pts[i]
            x1, y1 = pts[(i + 1) % n]
            if y0 == y1:
                continue
            cond = (y0 > self.Y) != (y1 > self.Y)
            xint = x0 + (self.Y - y0) * (x1 - x0) / (y1 - y0)
            inside ^= cond & (self.X < xint)
        return inside

    def empty(self):
        return np.zeros((self.h, self.w), bool)


def _shift(m, dy, dx):
    """out[y, x] = m[y - dy, x - dx], outside is False."""
    out = np.zeros_like(m)
    h, w = m.shape
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    out[yd, xd] = m[ys, xs]
    return out


def _grow(m):
    return m | _shift(m, 1, 0) | _shift(m, -1, 0) | _shift(m, 0, 1) | _shift(m, 0, -1)


# ---------------------------------------------------------------------------------------------
# A layered figure: parts are painted back to front into a material map and a shade map
# (0 darkest .. 3 lightest), then turned into colours with outlines.

class Figure:
    def __init__(self, w, h):
        self.g = Grid(w, h)
        self.mat = np.full((h, w), -1, np.int16)
        self.lvl = np.zeros((h, w), np.int8)
        self.names: list[str] = []
        self.pixels: list = []
        self.checker = ((self.g.X + self.g.Y) % 2 == 0)

    def _id(self, name):
        if name not in self.names:
            self.names.append(name)
        return self.names.index(name)

    def part(self, mask, name, base=2, rim=True, soft=None, sep=False, flat=None):
        """Paints a part. Light comes from the top left: its top/left rim is one step lighter
        and its bottom/right rim one step darker. soft=(x0, y0, x1, y1) adds a dithered
        shadow over the lower right of that box. sep draws a dark contact line on what lies
        just outside the part."""
        if not mask.any():
            return
        if sep:
            ring = _grow(mask) & ~mask & (self.mat >= 0)
            self.lvl[ring] = 0
        if flat is not None:
            lv = np.full(mask.shape, flat, np.int8)
        else:
            lv = np.full(mask.shape, base, np.int8)
            if rim:
                top = mask & ~_shift(mask, 1, 0)
                left = mask & ~_shift(mask, 0, 1)
                bot = mask & ~_shift(mask, -1, 0)
                right = mask & ~_shift(mask, 0, -1)
                lo = bot | right
                hi = (top | left) & ~lo
                lv[hi] = base + 1
                lv[lo & ~(top | left)] = base - 1
            if soft is not None:
                x0, y0, x1, y1 = soft
                t = ((self.g.X - x0) / max(1.0, x1 - x0) + (self.g.Y - y0) / max(1.0, y1 - y0)) * 0.5
                deep = t > 0.72
                half = (t > 0.6) & ~deep & self.checker
                lv[(deep | half) & (lv >= base)] = base - 1
        np.clip(lv, 0, 3, out=lv)
        i = self._id(name)
        self.mat[mask] = i
        self.lvl[mask] = lv[mask]

    def recolour(self, mask, name, level=None):
        """Gives already painted pixels inside mask another material (a trim, a band)."""
        sel = mask & (self.mat >= 0)
        self.mat[sel] = self._id(name)
        if level is not None:
            self.lvl[sel] = level

    def shade(self, mask, delta):
        sel = mask & (self.mat >= 0)
        self.lvl[sel] = np.clip(self.lvl[sel] + delta, 0, 3)

    def pixel(self, x, y, colour):
        self.pixels.append((int(x), int(y), colour))

    def render(self, mats: dict) -> np.ndarray:
        h, w = self.mat.shape
        out = np.zeros((h, w, 3), np.uint8)
        out[:] = KEY
        lines = np.zeros((len(self.names), 3), np.uint8)
        solid = self.mat >= 0
        for i, n in enumerate(self.names):
            m = mats[n]
            sel = self.mat == i
            ramp = np.array(m.ramp, np.uint8)
            out[sel] = ramp[self.lvl[sel]]
            lines[i] = m.line
        # outline: empty pixels next to an outlined material take that material's line colour
        outlined = np.array([mats[n].outlined for n in self.names] or [False])
        src = np.where(solid, self.mat, 0)
        ok = solid & outlined[src]
        edge_mat = np.full((h, w), -1, np.int16)
        for dy, dx in ((-1, 0), (0, 1), (0, -1), (1, 0)):
            nb_ok = _shift(ok, dy, dx)
            nb_mat = np.roll(np.roll(self.mat, dy, 0), dx, 1)
            take = nb_ok & ~solid & (edge_mat < 0)
            edge_mat[take] = nb_mat[take]
        e = edge_mat >= 0
        out[e] = lines[edge_mat[e]]
        for x, y, c in self.pixels:
            if 0 <= x < w and 0 <= y < h:
                out[y, x] = c
        return out


# ---------------------------------------------------------------------------------------------
# Milte: a pose is a handful of joint targets; the drawing builds her from parts around them.
# Local coordinates face right in a 64 x 64 cell; her body stays within about x 16..48, her
# boot soles on row 62 with the outline on row 63.

GROUND = 59.5          # ankle height when standing on the floor
THIGH, SHIN = 7.5, 7.0
UPPER_ARM, FOREARM = 5.5, 5.0
NECK = 15.0            # hip to neck


@dataclass
class Pose:
    hip: tuple = (32.0, 46.0)
    lean: float = 0.0                        # torso lean, radians, + forward
    head: tuple = (0, 0)                     # extra head offset
    feet: tuple = ((29.0, GROUND), (35.0, GROUND))   # ankle targets: back (far) leg, front (near) leg
    toes: tuple = (0.0, 0.0)                 # boot pitch, + toe down
    hands: tuple = ((27.0, 43.0), (39.0, 43.0))      # back hand, front hand (holding the wand)
    wand: float = 0.75                       # wand direction, radians (0 right, + down)
    wand_len: float = 11.0
    glow: int = 0                            # 0 none, 1 small, 2 full
    glow_turn: int = 0                       # 0 straight rays, 1 diagonal rays (twinkle)
    cape: float = 0.35                       # 0 hanging, pi/2 streaming straight back, more = lifted
    cape_phase: float = 0.0
    cape_amp: float = 0.6
    cape_len: float = 17.0
    skirt: float = 0.0                       # hem sway, + backward
    skirt_lift: float = 0.0                  # hem flared up (air)
    hair: tuple = (0.0, 0.0)                 # sway of the hair ends
    hat: tuple = (0.0, 0.0)                  # sway of the hat tip
    breathe: int = 0


def _rot(vx, vy, a):
    c, s = math.cos(a), math.sin(a)
    return vx * c - vy * s, vx * s + vy * c


def _ik(root, target, a, b, bend):
    """Two-bone joint: the middle joint for a limb from root to target; bend +1 puts it on the
    forward side (knees), -1 on the backward side (elbows)."""
    dx, dy = target[0] - root[0], target[1] - root[1]
    d = math.hypot(dx, dy)
    if d < 1e-6:
        return (root[0], root[1] + a), (root[0], root[1] + a - b)
    d2 = min(d, a + b - 0.05)
    ux, uy = dx / d, dy / d
    end = (root[0] + ux * d2, root[1] + uy * d2)
    ca = max(-1.0, min(1.0, (a * a + d2 * d2 - b * b) / (2 * a * d2)))
    al = math.acos(ca)
    px, py = uy, -ux              # forward side of a downward limb
    mid = (root[0] + a * (math.cos(al) * ux + bend * math.sin(al) * px),
           root[1] + a * (math.cos(al) * uy + bend * math.sin(al) * py))
    return mid, end


class Body:
    """Joint positions worked out from a pose."""

    def __init__(self, p: Pose, xoff: float):
        self.p = p
        hx, hy = round(p.hip[0] + xoff), round(p.hip[1])
        self.hip = (hx, hy)
        self.u = (math.sin(p.lean), -math.cos(p.lean))      # up the spine
        self.f = (math.cos(p.lean), math.sin(p.lean))       # forward, across the spine
        self.xoff = xoff
        nx, ny = self.at(NECK, 0)
        self.neck = (round(nx), round(ny))
        self.head = (self.neck[0] + 1 + p.head[0], self.neck[1] - 8 + p.head[1] - p.breathe)

    def at(self, s, q):
        """A point s up the spine from the hip and q forward of it."""
        return (self.hip[0] + self.u[0] * s + self.f[0] * q, self.hip[1] + self.u[1] * s + self.f[1] * q)

    def leg(self, k):
        q = -2.0 if k == 0 else 1.5
        root = self.at(0.5, q)
        tx, ty = self.p.feet[k]
        knee, ankle = _ik(root, (tx + self.xoff, ty), THIGH, SHIN, +1)
        return root, knee, ankle

    def arm(self, k):
        q = -3.0 if k == 0 else 2.0
        sh = self.at(13.0 + 0.5 * self.p.breathe, q)
        tx, ty = self.p.hands[k]
        elbow, hand = _ik(sh, (tx + self.xoff, ty), UPPER_ARM, FOREARM, -1)
        return sh, elbow, hand


def _cape(fig: Figure, b: Body):
    p = b.p
    ax, ay = b.at(13.5, -2.0)
    n = 9
    left, right, spine = [], [], []
    for i in range(n + 1):
        t = i / n
        th = p.cape * (0.6 + 0.5 * t) + 0.25 * t * math.sin(p.cape_phase) * p.cape_amp
        dx, dy = -math.sin(th), math.cos(th)
        if i == 0:
            x, y = ax, ay
        else:
            x, y = spine[-1][0] + dx * p.cape_len / n, spine[-1][1] + dy * p.cape_len / n
        wob = p.cape_amp * math.sin(p.cape_phase + 5.0 * t) * t
        nx, ny = -dy, dx                       # across the cape
        x += nx * wob
        y += ny * wob
        spine.append((x, y))
        w = 3.2 + 2.6 * t
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    ex, ey = spine[-1]
    dx, dy = ex - spine[-2][0], ey - spine[-2][1]
    ll = math.hypot(dx, dy) or 1.0
    dx, dy = dx / ll, dy / ll
    nx, ny = -dy, dx
    w = 3.2 + 2.6
    hem = []
    for k, (acr, out) in enumerate(((1.0, 1.2), (0.55, -0.8), (0.0, 1.6), (-0.55, -0.6), (-1.0, 1.0))):
        j = 0.9 * math.sin(p.cape_phase * 1.7 + k * 1.9) * p.cape_amp
        hem.append((ex + nx * w * acr + dx * (out + j), ey + ny * w * acr + dy * (out + j)))
    left[-1] = hem[0]
    right[-1] = hem[-1]
    pts = left + hem[1:-1] + right[::-1]
    mask = fig.g.polygon(pts)
    xs = [q[0] for q in pts]
    ys = [q[1] for q in pts]
    fig.part(mask, "cape", base=2, soft=(min(xs), min(ys), max(xs), max(ys)))
    # trim along the hem
    band = fig.g.chain(hem, [1.4] * len(hem))
    fig.recolour(band & mask, "trim")


def _leg(fig: Figure, b: Body, k: int):
    root, knee, ankle = b.leg(k)
    base = 1 if k == 0 else 2
    g = fig.g
    m = g.capsule(root[0], root[1], knee[0], knee[1], 2.1, 1.9) | g.capsule(knee[0], knee[1], ankle[0], ankle[1], 1.9, 1.6)
    fig.part(m, "legs", base=base, sep=(k == 1))
    # boot: shaft along the shin and the foot along the ground
    sx, sy = knee[0] - ankle[0], knee[1] - ankle[1]
    sl = math.hypot(sx, sy) or 1.0
    sx, sy = sx / sl, sy / sl
    top = (ankle[0] + sx * 3.4, ankle[1] + sy * 3.4)
    a = b.p.toes[k]
    hx, hy = ankle[0] + _rot(-1.3, 1.6, a)[0], ankle[1] + _rot(-1.3, 1.6, a)[1]
    tx, ty = ankle[0] + _rot(3.4, 1.7, a)[0], ankle[1] + _rot(3.4, 1.7, a)[1]
    boot = g.capsule(ankle[0], ankle[1], top[0], top[1], 2.2, 2.3) | g.capsule(hx, hy, tx, ty, 1.6, 1.4) \
        | g.capsule(ankle[0], ankle[1], hx, hy, 2.0, 1.6)
    fig.part(boot, "boot", base=base, sep=True)
    cuff = g.capsule(top[0] - sy * 2.3, top[1] + sx * 2.3, top[0] + sy * 2.3, top[1] - sx * 2.3, 0.9)
    fig.recolour(cuff & boot, "boot", level=base + 1)


def _arm(fig: Figure, b: Body, k: int):
    sh, el, hand = b.arm(k)
    base = 1 if k == 0 else 2
    g = fig.g
    sleeve = g.ellipse(sh[0], sh[1] + 0.5, 2.4, 2.4) | g.capsule(sh[0], sh[1], el[0], el[1], 2.0, 1.7) \
        | g.capsule(el[0], el[1], hand[0], hand[1], 1.7, 1.5)
    fig.part(sleeve, "dress", base=base, sep=True)
    fx, fy = hand[0] - el[0], hand[1] - el[1]
    fl = math.hypot(fx, fy) or 1.0
    cx, cy = hand[0] - fx / fl * 1.0, hand[1] - fy / fl * 1.0
    if k == 1:
        fig.recolour(g.ellipse(cx, cy, 1.9, 1.9) & sleeve, "collar", level=base)
    hm = g.ellipse(hand[0] + fx / fl * 0.8, hand[1] + fy / fl * 0.8, 1.6, 1.6)
    fig.part(hm, "skin", base=base, rim=False, sep=False)
    return hand


def _wand(fig: Figure, p: Pose, hand):
    g = fig.g
    a = p.wand
    dx, dy = math.cos(a), math.sin(a)
    x0, y0 = hand[0] - dx * 1.5, hand[1] - dy * 1.5
    x1, y1 = hand[0] + dx * p.wand_len, hand[1] + dy * p.wand_len
    fig.part(g.capsule(x0, y0, x1, y1, 0.75), "wood", base=2, rim=False)
    gx, gy = round(x1 + dx * 1.0), round(y1 + dy * 1.0)
    gem = g.ellipse(gx, gy, 1.5, 1.5)
    fig.part(gem, "gem", base=2)
    fig.pixel(gx - (1 if dx >= 0 else 0), gy - 1, (255, 255, 255))
    return gx, gy


def _rays(g: Grid, cx, cy, long, short, turn):
    """A four-point sparkle: long rays on one cross, short ones on the other."""
    a, b = (long, short) if turn == 0 else (short, long)
    d = 0.7071
    return g.capsule(cx - a, cy, cx + a, cy, 0.55) | g.capsule(cx, cy - a, cx, cy + a, 0.55) \
        | g.capsule(cx - b * d, cy - b * d, cx + b * d, cy + b * d, 0.5) | g.capsule(cx - b * d, cy + b * d, cx + b * d, cy - b * d, 0.5)


def _glow(fig: Figure, tip, size, turn):
    if size <= 0:
        return
    g = fig.g
    cx, cy = tip
    if size == 1:
        halo = g.ellipse(cx, cy, 2.6, 2.6) | _rays(g, cx, cy, 4.0, 2.5, turn)
        core = g.ellipse(cx, cy, 1.2, 1.2)
    else:
        halo = g.ellipse(cx, cy, 3.6, 3.6) | _rays(g, cx, cy, 7.0, 4.8, turn)
        core = g.ellipse(cx, cy, 2.0, 2.0)
    fig.part(halo, "glow", flat=1)
    fig.part(g.ellipse(cx, cy, 2.6 if size == 2 else 1.8, 2.6 if size == 2 else 1.8), "glow", flat=2)
    fig.part(core, "glow", flat=3)


def _head(fig: Figure, b: Body, variant: int):
    g = fig.g
    p = b.p
    hx, hy = b.head
    # hair behind: a bob that swings with motion
    dx, dy = p.hair
    bob = g.polygon([(hx - 5.5, hy - 5), (hx - 8.0 + dx * 0.6, hy + 2 + dy * 0.5), (hx - 8.0 + dx, hy + 7 + dy),
                     (hx - 5.5 + dx * 0.8, hy + 6.5 + dy), (hx - 3.5 + dx * 0.6, hy + 8.5 + dy * 0.8),
                     (hx - 1.0 + dx * 0.3, hy + 6.0 + dy * 0.5), (hx + 1, hy - 3)])
    fig.part(bob, "hair", base=1)
    face = g.ellipse(hx + 0.5, hy + 0.5, 6.8, 6.6) | g.ellipse(hx + 2.5, hy + 3.0, 4.8, 4.0)
    fig.part(face, "skin", base=2)
    window = g.ellipse(hx + 4.6, hy + 3.6, 5.6, 6.8)
    cap = (g.ellipse(hx - 0.5, hy - 2.0, 7.6, 6.6) | (face & (g.X < hx))) & ~window
    bangs = g.polygon([(hx - 1, hy - 7), (hx + 7.8, hy - 5.5), (hx + 7.6, hy - 2.2), (hx + 6.2, hy - 3.8),
                       (hx + 4.6, hy - 1.6), (hx + 3.4, hy - 3.6), (hx + 1.8, hy - 1.0), (hx + 0.2, hy - 2.6)])
    fig.part(cap | bangs, "hair", base=2, sep=True, soft=(hx - 8, hy - 9, hx + 2, hy + 5))
    # eyes, mouth, blush
    lash = (46, 28, 56)
    iris = common.ramp(SHOT_COLOURS[variant], 4)[0]
    for ex, w in ((hx + 1, 2), (hx + 5, 2)):
        for i in range(w):
            fig.pixel(ex + i, hy - 1, lash)
            fig.pixel(ex + i, hy, iris)
            fig.pixel(ex + i, hy + 1, iris)
        fig.pixel(ex, hy, (255, 255, 255))
    fig.pixel(hx + 5, hy + 4, (204, 118, 104))
    fig.pixel(hx + 1, hy + 3, (248, 170, 156))
    fig.pixel(hx + 2, hy + 3, (248, 170, 156))


def _hat(fig: Figure, b: Body):
    g = fig.g
    p = b.p
    hx, hy = b.head
    bx, by = hx - 0.5, hy - 5.5
    brim = g.ellipse(bx, by, 12.8, 2.3, angle=-0.06)
    tdx, tdy = p.hat
    p0 = (bx + 0.5, by - 1.0)
    p1 = (bx + 1.5, by - 11.0)
    p2 = (bx - 7.5 + tdx, by - 14.5 + tdy)
    left, right = [], []
    n = 10
    for i in range(n + 1):
        t = i / n
        x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
        y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
        tx = 2 * (1 - t) * (p1[0] - p0[0]) + 2 * t * (p2[0] - p1[0])
        ty = 2 * (1 - t) * (p1[1] - p0[1]) + 2 * t * (p2[1] - p1[1])
        tl = math.hypot(tx, ty) or 1.0
        nx, ny = -ty / tl, tx / tl
        w = 6.6 * (1 - t) ** 1.1 + 0.5
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    cone = g.polygon(left + right[::-1])
    fig.part(cone, "hat", base=2, sep=True, soft=(bx - 8, by - 15, bx + 7, by))
    band = cone & (g.Y >= by - 3.5) & (g.Y <= by - 1.5)
    fig.recolour(band, "band", level=2)
    fig.recolour(band & (g.X <= bx - 3), "band", level=1)
    fig.part(brim, "hat", base=2, sep=True)
    fig.recolour(brim & (g.Y <= by - 1.5), "hat", level=3)
    fig.part(g.ellipse(bx + 4.5, by - 2.5, 1.2, 1.2), "gold", base=2, rim=False)


def _torso(fig: Figure, b: Body):
    g = fig.g
    p = b.p
    br = 0.5 * p.breathe
    pts = [b.at(5.5, 3.0), b.at(9.5, 3.8 + br), b.at(12.5, 3.6 + br), b.at(14.3, 2.2), b.at(15.0, 0.0),
           b.at(14.3, -2.8), b.at(12.5, -3.6), b.at(9.0, -3.2), b.at(5.5, -3.2)]
    torso = g.polygon(pts)
    fig.part(torso, "dress", base=2)
    # skirt
    hem_y = b.hip[1] + 2.5 - p.skirt_lift
    w0 = b.at(6.2, -3.6)
    w1 = b.at(6.2, 3.4)
    sw = p.skirt
    fl = 8.0 + 0.8 * p.skirt_lift
    cx = b.at(0, 0)[0]
    hem = [(cx + fl - sw * 0.6, hem_y - 0.5), (cx + 4.5 - sw, hem_y + 0.6), (cx + 1.5 - sw, hem_y - 0.2),
           (cx - 1.5 - sw, hem_y + 0.6), (cx - 4.5 - sw, hem_y - 0.2), (cx - fl - sw * 1.2, hem_y - 0.6)]
    skirt = g.polygon([w0, w1] + hem)
    fig.part(skirt, "dress", base=2, sep=True, soft=(cx - fl, w0[1] - 2, cx + fl, hem_y + 2))
    for fx in (-3.5, 1.0, 5.0):
        fold = g.capsule(w0[0] + 3.6 + fx * 0.4, w0[1] + 2.0, cx + fx - sw * 0.9, hem_y - 0.5, 0.45)
        fig.shade(fold & skirt, -1)
    fig.recolour(g.capsule(w0[0], w0[1] + 0.2, w1[0], w1[1] + 0.2, 0.8) & (skirt | torso), "gold", level=2)


def _collar(fig: Figure, b: Body):
    """The cape's edge over her near shoulder, the white collar and the gold clasp."""
    g = fig.g
    a = b.at(15.0, 0.5)
    c = b.at(13.6, -4.0)
    fig.part(g.capsule(a[0], a[1], c[0], c[1], 1.7, 2.0), "cape", base=2, sep=True)
    nx, ny = b.at(15.0, 0.8)
    fig.part(g.ellipse(nx, ny, 3.4, 1.5), "collar", base=2, sep=True)
    fig.part(g.ellipse(nx + 1.6, ny + 1.2, 1.1, 1.1), "gold", base=2, rim=False)


def draw_milte(p: Pose, variant: int, width: int = 64, xoff: float = 0.0) -> Figure:
    fig = Figure(width, 64)
    b = Body(p, xoff)
    _cape(fig, b)
    _arm(fig, b, 0)
    _leg(fig, b, 0)
    _leg(fig, b, 1)
    _torso(fig, b)
    _collar(fig, b)
    _head(fig, b, variant)
    hand = _arm(fig, b, 1)
    _hat(fig, b)
    tip = _wand(fig, p, hand)
    _glow(fig, tip, p.glow, p.glow_turn)
    fig.mat[63:, :] = -1          # nothing below the soles
    return fig


# ---------------------------------------------------------------------------------------------
# Animation: the poses of every cell

TAU = 2.0 * math.pi

# Where the shot leaves the wand (the game's shot and muzzle flash positions), per sheet.
AIM_STAND = (57.0, 19.0)
AIM_WALK = (61.0, 21.0)
AIM_SQUAT = (70.0, 41.0)       # in body coordinates; the squat cell adds 16


def _smooth(t):
    return t * t * (3 - 2 * t)


def pose_idle(i: int) -> Pose:
    """Breathing, stage 0 (rest) to 4 (full breath); the game plays them back and forth."""
    t = i / 4.0
    return Pose(breathe=1 if i >= 2 else 0,
                hands=((27.0, 43.0 - 0.6 * t), (39.0, 43.0 - 0.8 * t)),
                wand=0.75 - 0.08 * t,
                hat=(-1.2 * t, 0.8 * t),
                hair=(0.0, 0.6 * t),
                cape=0.35 + 0.05 * t, cape_phase=t * 2.2, cape_amp=0.5)


def _walk_foot(psi, stride):
    psi %= 1.0
    if psi < 0.5:
        s = psi / 0.5
        x = stride / 2 - stride * s
        y = GROUND
        toe = 0.3 * max(0.0, s - 0.7) / 0.3
    else:
        s = (psi - 0.5) / 0.5
        x = -stride / 2 + stride * _smooth(s)
        y = GROUND - 4.5 * math.sin(math.pi * s)
        toe = 0.35 * (1 - s) - 0.25 * s
    return x, y, toe


def pose_walk(i: int) -> Pose:
    ph = i / 12.0
    c = math.cos(TAU * ph)
    bob = round(0.5 + 0.5 * math.cos(2 * TAU * ph))    # low at each contact, high when passing
    hipx = 32.5
    fx0, fy0, t0 = _walk_foot(ph + 0.5, 12.0)
    fx1, fy1, t1 = _walk_foot(ph, 12.0)
    return Pose(hip=(hipx, 46.0 + bob), lean=0.08,
                feet=((hipx - 1.0 + fx0, fy0), (hipx + 2.0 + fx1, fy1)), toes=(t0, t1),
                hands=((29.0 + 3.5 * c, 43.0 + bob), (38.5 - 3.0 * c, 43.0 + bob)),
                wand=0.7 + 0.25 * c,
                hat=(-1.0 - 0.5 * math.sin(2 * TAU * ph), 0.8 * math.sin(2 * TAU * ph - 1.0)),
                hair=(-0.8 + 0.6 * math.sin(2 * TAU * ph - 0.8), 0.5 * math.sin(2 * TAU * ph)),
                cape=0.75 + 0.08 * math.sin(2 * TAU * ph), cape_phase=2 * TAU * ph, cape_amp=1.0,
                skirt=1.0 + 0.7 * math.sin(2 * TAU * ph))


def pose_rise(i: int) -> Pose:
    """Take-off, tuck, then the rising pose that holds."""
    if i == 0:
        return Pose(hip=(32.0, 43.0), lean=0.03, feet=((31.0, 59.5), (33.5, 59.5)), toes=(0.9, 0.8),
                    hands=((26.5, 40.0), (40.0, 34.5)), wand=-0.9,
                    hat=(0.0, 1.5), hair=(0.0, 1.0), cape=0.25, cape_phase=0.5, cape_amp=0.5,
                    skirt=-0.5, skirt_lift=-0.5)
    if i == 1:
        return Pose(hip=(32.0, 44.0), lean=0.04, feet=((29.5, 58.5), (36.5, 55.0)), toes=(0.6, 0.2),
                    hands=((25.5, 37.0), (41.0, 37.0)), wand=-0.3,
                    hat=(0.3, 2.0), hair=(0.0, 1.5), cape=0.25, cape_phase=1.5, cape_amp=0.7,
                    skirt=-0.5, skirt_lift=-0.3)
    return Pose(hip=(32.0, 44.0), lean=0.02, feet=((29.0, 58.0), (37.5, 53.0)), toes=(0.7, 0.25),
                hands=((25.0, 36.0), (41.5, 35.0)), wand=-0.7,
                hat=(0.6, 2.2), hair=(0.0, 1.8), cape=0.3, cape_phase=2.5, cape_amp=0.6,
                skirt=-0.3, skirt_lift=-0.2)


def pose_fall(i: int) -> Pose:
    """The turn at the top, then the falling pose that holds: cape, skirt and hair lift."""
    k = (0.35, 0.7, 1.0)[i]
    return Pose(hip=(32.0, 45.0), lean=-0.02,
                feet=((28.5 - 1.0 * k, 58.0 - 1.0 * k), (36.0 + 1.5 * k, 58.5 - 1.0 * k)), toes=(0.4, -0.1),
                hands=((27.0, 39.0 - 1.0 * k), (40.0 + 1.5 * k, 38.5 - 4.0 * k)),
                wand=0.4 - 1.2 * k,
                hat=(-0.5 - 1.0 * k, -1.5 * k), hair=(-0.5 * k, -2.0 * k),
                cape=0.6 + 0.85 * k, cape_phase=1.0 + 2.0 * i, cape_amp=0.9, cape_len=16.0,
                skirt=0.2, skirt_lift=1.6 * k)


def pose_squat(i: int) -> Pose:
    """Going down: knees bending, deeper, full crouch (held)."""
    k = (0.4, 0.75, 1.0)[i]
    return Pose(hip=(31.5 + 1.5 * k, 46.0 + 10.0 * k), lean=0.36 * k,
                feet=((28.0 - 2.0 * k, GROUND), (35.0 + 2.5 * k, GROUND)), toes=(0.5 * k, 0.0),
                hands=((29.0, 43.0 + 8.0 * k), (40.5 + 2.0 * k, 43.0 + 10.0 * k)),
                wand=0.75 - 0.65 * k,
                hat=(-1.2 * k, 1.0 * k), hair=(0.3 * k, 0.8 * k),
                cape=0.35 + 0.7 * k, cape_phase=1.5 * k, cape_amp=0.5, cape_len=17.0 - 4.0 * k,
                skirt=1.5 * k, skirt_lift=2.5 * k)


def pose_dash(i: int) -> Pose:
    """Cell 0 leans into the dash; cells 1..6 loop the gliding run with the cape streaming."""
    if i == 0:
        return Pose(hip=(32.0, 47.0), lean=0.28, feet=((25.5, GROUND), (37.5, 58.0)), toes=(0.45, -0.1),
                    hands=((27.0, 42.0), (40.5, 44.0)), wand=0.35,
                    hat=(-2.0, 1.0), hair=(-1.5, -0.5), cape=1.0, cape_phase=0.0, cape_amp=1.0,
                    skirt=1.8)
    ph = (i - 1) / 6.0
    s, c = math.sin(TAU * ph), math.cos(TAU * ph)
    return Pose(hip=(31.0, 48.0), lean=0.5,
                feet=((20.5 - 1.5 * s, 54.5 - 1.2 * c), (39.5 + 1.2 * s, GROUND)),
                toes=(0.9, -0.1),
                hands=((28.0 - 0.5 * s, 44.0), (42.0 + 0.5 * s, 46.0)), wand=0.2,
                hat=(-4.0 + 0.7 * s, 2.0 + 0.4 * c), hair=(-3.5 + 0.6 * c, -1.0 + 0.5 * s),
                cape=1.5 + 0.08 * s, cape_phase=TAU * ph * 2.0, cape_amp=1.4, cape_len=18.5,
                skirt=2.8 + 0.4 * c)


def shooting(p: Pose, q: int, aim, lean=0.06) -> Pose:
    """The same pose with the wand arm raised toward the aim point: q 1 on the way up (small
    glow), q 2 fully stretched (full glow), leaning into the cast."""
    if q == 0:
        return p
    p = replace(p, lean=p.lean + lean * q / 2)
    b = Body(p, 0.0)
    sh = b.arm(1)[0]
    a = math.atan2(aim[1] - sh[1], aim[0] - sh[0])
    if q == 1:
        a = a + 0.55
        reach = UPPER_ARM + FOREARM - 1.5
        wand = a - 0.5
    else:
        reach = UPPER_ARM + FOREARM - 0.1
        wand = a
    hand = (sh[0] + math.cos(a) * reach, sh[1] + math.sin(a) * reach)
    back = (p.hands[0][0] - 1.5, p.hands[0][1] - 1.0)
    return replace(p, hands=(back, hand), wand=wand, glow=q)


# ---------------------------------------------------------------------------------------------
# Sheets of Milte

def main_pose(n: int) -> tuple:
    """Pose of cell n (0..22) of a row of the main sheet, and whether she is walking."""
    if n < 5:
        return pose_idle(n), False
    if n < 17:
        return pose_walk(n - 5), True
    if n < 20:
        return pose_rise(n - 17), False
    return pose_fall(n - 20), False


GROUNDED = set(range(0, 17))


def _to_image(arr) -> Image.Image:
    return Image.fromarray(arr, "RGB")


def make_player_sheet() -> Image.Image:
    mats = [materials(v) for v in range(3)]

    def cell(i):
        row, n = divmod(i, 23)
        v, q = divmod(row, 3)
        p, walking = main_pose(n)
        p = replace(shooting(p, q, AIM_WALK if walking else AIM_STAND), glow_turn=n % 2)
        fig = draw_milte(p, v)
        _check_feet(fig, n in GROUNDED, f"main cell {i}")
        return _to_image(fig.render(mats[v]))
    return common.sheet(PLAYER, cell)


def make_squat_sheet() -> Image.Image:
    mats = [materials(v) for v in range(3)]

    def cell(i):
        v, c = divmod(i, 9)
        q, n = divmod(c, 3)
        p = replace(shooting(pose_squat(n), q, AIM_SQUAT, 0.22), glow_turn=n % 2)
        fig = draw_milte(p, v, 96, 16.0)
        _check_feet(fig, True, f"squat cell {i}")
        return _to_image(fig.render(mats[v]))
    return common.sheet(SQUATS, cell)


def make_dash_sheet() -> Image.Image:
    mats = [materials(v) for v in range(3)]

    def cell(i):
        v, n = divmod(i, 7)
        fig = draw_milte(pose_dash(n), v)
        _check_feet(fig, True, f"dash cell {i}")
        return _to_image(fig.render(mats[v]))
    return common.sheet(DASH, cell)


SHADOW_FILL = (206, 220, 255)
SHADOW_EDGE = (150, 170, 236)


def make_dash_shadow_sheet() -> Image.Image:
    """Flat light silhouettes of the dash cells for the afterimages."""
    def cell(n):
        fig = draw_milte(pose_dash(n), 0)
        solid = fig.mat >= 0
        ring = _grow(solid) & ~solid
        out = np.zeros((64, 64, 3), np.uint8)
        out[:] = KEY
        out[solid] = SHADOW_FILL
        out[ring] = SHADOW_EDGE
        return _to_image(out)
    return common.sheet(DASH_SHADOW, cell)


def _check_feet(fig: Figure, grounded: bool, what: str):
    rows = np.nonzero((fig.mat >= 0).any(axis=1))[0]
    if grounded and rows.max() != 62:
        raise ValueError(f"{what}: feet end on row {rows.max()}, not on the floor row 62")


# ---------------------------------------------------------------------------------------------
# Shots, enemy bullets, lasers and stars: drawn from masks in colour bands, outlined dark.

def _canvas(w, h, fill=KEY):
    a = np.zeros((h, w, 3), np.uint8)
    a[:] = fill
    return a


def _paint_bands(a, masks_colours, line=None):
    """Paints (mask, colour) pairs in order; then a 1-pixel outline in `line` around their union."""
    union = np.zeros(a.shape[:2], bool)
    for m, c in masks_colours:
        a[m] = c
        union |= m
    if line is not None:
        ring = _grow(union) & ~union
        a[ring] = line
    return union


def _star_points(cx, cy, r_out, r_in, n, rot):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = rot + math.pi * k / n - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def _gauss(g: Grid, cx, cy, sx, sy):
    return np.exp(-(((g.X - cx) / sx) ** 2 + ((g.Y - cy) / sy) ** 2))


def shot_blaze(frame: int) -> np.ndarray:
    """A fireball flying right: a hot head and a flickering tail of flame tongues."""
    g = Grid(24, 24)
    r = common.rng(f"blaze{frame}")
    f = 1.25 * _gauss(g, 15.0, 11.5, 4.6, 4.2)
    ph = TAU * frame / 6.0
    for k in range(4):
        x = 10.5 - 2.6 * k
        y = 11.5 + (1.6 + 0.4 * k) * math.sin(ph + k * 1.7)
        f += (0.75 - 0.14 * k) * _gauss(g, x, y, 3.2 - 0.35 * k, 2.4 - 0.3 * k)
    for _ in range(2):
        x, y = 3.0 + 6 * r.random(), 11.5 + (r.random() - 0.5) * 9.0
        f += 0.55 * _gauss(g, x, y, 0.9, 0.9)
    a = _canvas(24, 24)
    bands = [(f > 0.28, (214, 52, 22)), (f > 0.55, (250, 122, 30)), (f > 0.85, (255, 200, 70)),
             (f > 1.1, (255, 246, 200))]
    _paint_bands(a, bands, (104, 20, 14))
    return a


def shot_gravity(frame: int) -> np.ndarray:
    """A heavy green orb with a dark heart, girdled by a thin ring with two motes circling."""
    g = Grid(24, 24)
    cx, cy = 12.0, 11.5
    a = _canvas(24, 24)
    orb = g.ellipse(cx, cy, 6.0, 6.0)
    rim = orb & ~g.ellipse(cx - 0.5, cy - 0.5, 4.8, 4.8)
    heart = g.ellipse(cx + 0.5, cy + 0.5, 3.0, 3.0)
    swirl_t = TAU * frame / 6.0
    swirl = orb & ~heart & (np.cos(np.arctan2(g.Y - cy, g.X - cx) * 2 - swirl_t
                                   - 0.45 * np.hypot(g.X - cx, g.Y - cy)) > 0.55)
    hi = g.ellipse(cx - 2.2, cy - 2.4, 1.4, 1.1)
    ang = -0.35
    ring = g.ellipse(cx, cy, 10.6, 3.4, angle=ang) & ~g.ellipse(cx, cy, 9.0, 2.1, angle=ang)
    rel_y = -(g.X - cx) * math.sin(ang) + (g.Y - cy) * math.cos(ang)
    back = ring & (rel_y < 0)
    front = ring & (rel_y >= 0)
    motes = []
    for k in range(2):
        t = swirl_t + math.pi * k
        mx, my = 9.8 * math.cos(t), 2.8 * math.sin(t)
        mx, my = cx + mx * math.cos(ang) - my * math.sin(ang), cy + mx * math.sin(ang) + my * math.cos(ang)
        motes.append((g.ellipse(mx, my, 1.7, 1.7), math.sin(t) >= 0))
    layers = [(back, (60, 168, 72))]
    layers += [(m, (190, 250, 180)) for m, fr in motes if not fr]
    layers += [(orb, (52, 150, 64)), (swirl, (100, 210, 104)), (rim, (150, 240, 140)), (heart, (18, 70, 34)),
               (hi, (236, 255, 226)), (front, (140, 238, 132))]
    layers += [(m, (246, 255, 240)) for m, fr in motes if fr]
    _paint_bands(a, layers, (10, 44, 20))
    return a


def shot_magical(frame: int) -> np.ndarray:
    """A spinning five-point star with a twinkle trailing behind."""
    g = Grid(24, 24)
    cx, cy = 14.0, 11.5
    rot = math.radians(12 * frame)
    a = _canvas(24, 24)
    star = g.polygon(_star_points(cx, cy, 8.0, 3.6, 5, rot))
    inner = g.polygon(_star_points(cx - 0.4, cy - 0.4, 5.4, 2.4, 5, rot))
    core = g.ellipse(cx - 0.5, cy - 0.5, 1.6, 1.6)
    tw = [(4.5, 8.0), (3.0, 14.5), (5.5, 12.0)][frame % 3]
    size = (2.8, 1.8)[frame % 2]
    spark = _rays(g, tw[0], tw[1], size, 0.0, 0)
    layers = [(spark, (170, 180, 255)), (star, (96, 108, 246)), (inner, (170, 184, 255)), (core, (250, 250, 255))]
    _paint_bands(a, layers, (30, 26, 92))
    return a


def make_shot_sheet() -> Image.Image:
    draw = [shot_blaze, shot_gravity, shot_magical]
    return common.sheet(SHOTS, lambda i: _to_image(draw[i // 6](i % 6)))


# Enemy bullet colours, one per row: red, blue, green, yellow, violet, cyan, orange, white.
BULLET_COLOURS = [(236, 52, 52), (58, 116, 255), (62, 206, 72), (248, 214, 40),
                  (178, 72, 244), (40, 212, 228), (255, 136, 30), (226, 228, 240)]


def _bullet_ramp(c):
    dark = tuple(int(v * 0.55) for v in c)
    light = _mix(c, (255, 255, 255), 0.5)
    line = _mix(tuple(int(v * 0.22) for v in c), (16, 10, 24), 0.4)
    return dark, c, light, line


def enemy_bullet(design: int, frame: int, colour) -> np.ndarray:
    g = Grid(24, 24)
    cx = cy = 11.5
    dark, mid, light, line = _bullet_ramp(colour)
    white = (255, 255, 250)
    a = _canvas(24, 24)
    if design == 0:        # orb, pulsing core
        body = g.ellipse(cx, cy, 5.6, 5.6)
        shade = body & ~g.ellipse(cx - 0.7, cy - 0.7, 4.9, 4.9)
        inner = g.ellipse(cx - 0.6, cy - 0.6, 3.6 + 0.4 * (frame == 1), 3.6 + 0.4 * (frame == 1))
        core = g.ellipse(cx - 1.0, cy - 1.0, (1.5, 2.1, 1.8)[frame], (1.5, 2.1, 1.8)[frame])
        layers = [(body, mid), (shade, dark), (inner, light), (core, white)]
    elif design == 1:      # spiky star, turning
        rot = math.radians(15 * frame)
        body = g.polygon(_star_points(cx, cy, 8.6, 4.0, 8, rot))
        inner = g.ellipse(cx, cy, 3.8, 3.8)
        core = g.ellipse(cx - 0.4, cy - 0.4, 2.0, 2.0)
        tips = body & ~g.ellipse(cx, cy, 6.5, 6.5)
        layers = [(body, mid), (tips, dark), (inner, light), (core, white)]
    elif design == 2:      # needle pointing right, a glint running along it
        lens = g.ellipse(cx, cy + 13.5, 16.5, 16.5) & g.ellipse(cx, cy - 13.5, 16.5, 16.5)
        body = lens & (g.X >= cx - 8.5)
        shade = body & ((g.Y > cy + 0.9) | (g.X < cx - 5.5))
        inner = g.ellipse(cx + 1.5, cy - 0.4, 6.0, 1.1)
        tip = g.ellipse(cx + 6.5, cy, 2.2, 1.0)
        gx = cx - 4.0 + 4.0 * frame
        glint = g.ellipse(gx, cy - 0.5, 1.2, 0.9)
        layers = [(body, mid), (shade, dark), (inner, light), (tip, white), (glint, white)]
    else:                  # ring with a bright arc going round
        outer = g.ellipse(cx, cy, 7.4, 7.4)
        hole = g.ellipse(cx, cy, 3.9, 3.9)
        body = outer & ~hole
        ang = np.arctan2(g.Y - cy, g.X - cx)
        t = TAU * frame / 3.0 - 2.2
        arc = body & (np.cos(ang - t) > 0.55)
        glow = body & g.ellipse(cx, cy, 6.0, 6.0) & ~g.ellipse(cx, cy, 5.0, 5.0)
        layers = [(body, mid), (body & (np.sin(ang + 0.8) > 0.5), dark), (glow, light), (arc & glow, white)]
        union = _paint_bands(a, layers, None)
        a[(_grow(union) & ~union)] = line
        return a
    _paint_bands(a, layers, line)
    return a


def make_enemy_bullet_sheet() -> Image.Image:
    def cell(i):
        row, col = divmod(i, 12)
        return _to_image(enemy_bullet(col // 3, col % 3, BULLET_COLOURS[row]))
    return common.sheet(ENEMY_BULLETS, cell)


LASER_GLOW = [(90, 10, 60), (200, 30, 110), (255, 90, 170), (255, 200, 230), (255, 255, 255)]


def laser_profile(frame: int) -> list:
    """Colours across the beam (9 pixels) for animation frame 0..5, on black."""
    pulse = 0.5 + 0.5 * math.cos(TAU * frame / 6.0)
    out = []
    for k in range(9):
        d = abs(k - 4) / 4.0
        inten = math.exp(-(d / (0.42 + 0.16 * pulse)) ** 2) * (0.82 + 0.18 * pulse)
        if inten < 0.05:
            out.append((0, 0, 0))
            continue
        x = inten * (len(LASER_GLOW) - 1)
        i = min(int(x), len(LASER_GLOW) - 2)
        out.append(_mix(LASER_GLOW[i], LASER_GLOW[i + 1], x - i))
    return out


def make_laser_sheets() -> tuple:
    h = np.zeros((9, 18, 3), np.uint8)
    v = np.zeros((18, 9, 3), np.uint8)
    for f in range(6):
        prof = laser_profile(f)
        for k, c in enumerate(prof):
            h[k, 3 * f:3 * f + 3] = c
            v[3 * f:3 * f + 3, k] = c
    return _to_image(h), _to_image(v)


STAR_COLOURS = [(255, 226, 70), (255, 150, 60), (255, 120, 190), (190, 130, 255), (90, 210, 255), (255, 250, 200)]


def death_star(frame: int) -> np.ndarray:
    """One frame of the spinning, colour-changing star of the death burst."""
    g = Grid(32, 32)
    cx = cy = 15.5
    rot = math.radians(12 * frame)
    r = (9.0, 10.5, 11.5, 10.5, 9.0, 8.0)[frame]
    c = STAR_COLOURS[frame]
    light = _mix(c, (255, 255, 255), 0.55)
    line = _mix(tuple(int(v * 0.3) for v in c), (20, 10, 30), 0.4)
    a = _canvas(32, 32)
    star = g.polygon(_star_points(cx, cy, r, r * 0.45, 5, rot))
    inner = g.polygon(_star_points(cx - 0.5, cy - 0.5, r * 0.6, r * 0.27, 5, rot))
    core = g.ellipse(cx - 0.8, cy - 0.8, 1.2 + r * 0.08, 1.2 + r * 0.08)
    union = _paint_bands(a, [(star, c), (inner, light), (core, (255, 255, 255))], line)
    # a glint off one tip
    sx, sy = [(24, 7), (7, 9), (25, 24), (6, 23), (16, 4), (27, 15)][frame]
    glint = _rays(g, sx, sy, 3.0 if frame % 2 == 0 else 2.0, 0.0, 0) & ~union
    a[glint] = (255, 255, 255)
    return a


def make_star_sheet() -> Image.Image:
    return common.sheet(STARS, lambda i: _to_image(death_star(i)))


# ---------------------------------------------------------------------------------------------

def generate(out_dir: str) -> None:
    common.save(make_player_sheet(), out_dir, PLAYER)
    common.save(make_squat_sheet(), out_dir, SQUATS)
    common.save(make_dash_sheet(), out_dir, DASH)
    common.save(make_dash_shadow_sheet(), out_dir, DASH_SHADOW)
    common.save(make_shot_sheet(), out_dir, SHOTS)
    common.save(make_enemy_bullet_sheet(), out_dir, ENEMY_BULLETS)
    lh, lv = make_laser_sheets()
    common.save(lh, out_dir, LASER_H)
    common.save(lv, out_dir, LASER_V)
    common.save(make_star_sheet(), out_dir, STARS)
