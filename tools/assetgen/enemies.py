"""Enemy, boss and trap pictures of the tower: every creature drawn as lit pixel art by code."""
from __future__ import annotations

import math

import numpy as np
from PIL import Image, ImageDraw

import common
from common import KEY, Asset, dilate, erode

# ---------------------------------------------------------------------------------------------
# Drawing kit: a cell canvas that fills masks with 4-step ramps lit from the top left.
# ---------------------------------------------------------------------------------------------

_L = np.array([-0.52, -0.62, 0.59])
LIGHT = _L / np.linalg.norm(_L)


def _clamp(c):
    return tuple(int(max(0, min(255, round(v)))) for v in c)


def mix(a, b, t):
    return _clamp(a[i] + (b[i] - a[i]) * t for i in range(3))


def darker(c, k):
    return _clamp(v * k for v in c)


class Mat:
    """A material: four shades from dark to light, the tint of its inner lines and a glint."""

    def __init__(self, base, light=0.32, dark=0.5, line=None, glint=None, ramp=None):
        shades = ramp if ramp is not None else common.ramp(base, 4, light, dark)
        self.ramp = [common.safe_colour(c) for c in shades]
        self.line = common.safe_colour(line if line is not None else darker(self.ramp[0], 0.55))
        self.glint = common.safe_colour(glint if glint is not None else mix(self.ramp[3], (255, 255, 255), 0.6))
        self.arr = np.array(self.ramp, np.uint8)

    def __getitem__(self, i):
        return self.ramp[i]


def _box_blur(a, r):
    if r < 1:
        return a
    k = 2 * r + 1
    p = np.pad(a, r, mode="constant")
    c = np.cumsum(np.pad(p, ((1, 0), (0, 0))), axis=0)
    a1 = (c[k:, :] - c[:-k, :]) / k
    c = np.cumsum(np.pad(a1, ((0, 0), (1, 0))), axis=1)
    return (c[:, k:] - c[:, :-k]) / k


class Canvas:
    """One animation cell. Shapes are masks; fills shade them with a material's ramp."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.rgb = np.empty((h, w, 3), np.uint8)
        self.rgb[:] = KEY
        self.solid = np.zeros((h, w), bool)
        yy, xx = np.mgrid[0:h, 0:w]
        self.ix, self.iy = xx, yy
        self.x, self.y = xx + 0.5, yy + 0.5
        self.chk = ((xx + yy) & 1) == 1
        self.ox = self.oy = 0.0
        self.glows = []

    def shift(self, dx, dy):
        """Moves the drawing origin: later shapes land dx, dy further right and down."""
        self.ox += dx
        self.oy += dy
        self.x, self.y = self.x - dx, self.y - dy
        self.ix, self.iy = self.ix - dx, self.iy - dy

    # -- masks ---------------------------------------------------------------------------
    def ell(self, cx, cy, rx, ry, rot=0.0):
        dx, dy = self.x - cx, self.y - cy
        if rot:
            c, s = math.cos(rot), math.sin(rot)
            dx, dy = dx * c + dy * s, -dx * s + dy * c
        return (dx / max(rx, 0.3)) ** 2 + (dy / max(ry, 0.3)) ** 2 < 1.0

    def poly(self, pts):
        im = Image.new("L", (self.w, self.h), 0)
        ImageDraw.Draw(im).polygon([(float(x) + self.ox, float(y) + self.oy) for x, y in pts], fill=255)
        return np.asarray(im) > 0

    def stroke(self, pts, width):
        """A thick line through points (round joints)."""
        im = Image.new("L", (self.w, self.h), 0)
        d = ImageDraw.Draw(im)
        pts = [(float(x), float(y)) for x, y in pts]
        if len(pts) > 1:
            d.line([(x + self.ox, y + self.oy) for x, y in pts], fill=255, width=max(1, int(round(width))))
        m = np.asarray(im) > 0
        if width > 2:
            for x, y in pts:
                m = m | self.ell(x, y, width / 2, width / 2)
        return m

    def rect(self, x0, y0, x1, y1):
        return (self.ix >= x0) & (self.ix < x1) & (self.iy >= y0) & (self.iy < y1)

    # -- shading -------------------------------------------------------------------------
    def ball(self, cx, cy, rx, ry, rot=0.0, amb=0.06, gain=0.92):
        """Shading of an ellipsoid (a sphere squashed to rx, ry and turned by rot)."""
        ux, uy = self.x - cx, self.y - cy
        rx, ry = max(rx, 0.5), max(ry, 0.5)
        if rot:
            c, s = math.cos(rot), math.sin(rot)
            lx, ly = (ux * c + uy * s) / rx, (-ux * s + uy * c) / ry
            dx, dy = lx * c - ly * s, lx * s + ly * c
        else:
            dx, dy = ux / rx, uy / ry
        nz = np.sqrt(1 - np.clip(dx * dx + dy * dy, 0, 1))
        n = np.stack([dx, dy, nz], -1)
        return amb + gain * np.clip(n @ LIGHT, -0.2, 1)

    def soft(self, mask, r=None, amb=0.12, gain=0.9, bulge=1.0, tilt=0.0):
        """Pillow shading for any shape: a blurred mask used as a height field."""
        ys, xs = np.nonzero(mask)
        if len(xs) == 0:
            return np.zeros(mask.shape)
        if r is None:
            r = max(1, int(min(np.ptp(xs) + 1, np.ptp(ys) + 1) / 5))
        h = _box_blur(_box_blur(mask.astype(float), r), r)
        gy, gx = np.gradient(h)
        k = 2.2 * r * bulge
        n = np.stack([-gx * k, -gy * k, np.ones_like(h)], -1)
        n /= np.linalg.norm(n, axis=-1, keepdims=True)
        v = amb + gain * (n @ LIGHT)
        if tilt:
            cx, cy = xs.mean(), ys.mean()
            w, hh = np.ptp(xs) + 1, np.ptp(ys) + 1
            v = v - tilt * ((self.x - cx) / w * 0.8 + (self.y - cy) / hh)
        return v

    def quant(self, v):
        f = np.clip(v, 0, 0.999) * 4 + np.where(self.chk, 0.18, -0.18)
        return np.clip(np.floor(f), 0, 3).astype(np.int32)

    # -- painting ------------------------------------------------------------------------
    def fill(self, mask, mat, v=None, level=None, ring=True, glint=None):
        """Fills mask with mat shaded by v (or one level). ring draws the material's inner line
        where the shape lies over parts drawn before it."""
        if not mask.any():
            return mask
        if ring:
            r = dilate(mask) & ~mask & self.solid
            self.rgb[r] = mat.line
        if level is not None:
            self.rgb[mask] = mat.ramp[level]
        else:
            if v is None:
                v = self.soft(mask)
            lv = self.quant(v)
            self.rgb[mask] = mat.arr[lv[mask]]
            if glint is not None:
                g = mask & (v >= glint)
                self.rgb[g] = mat.glint
        self.solid |= mask
        return mask

    def paint(self, mask, colour):
        self.rgb[mask] = colour
        self.solid |= mask
        return mask

    def glow(self, mask, colour):
        """Light that is laid over the finished picture, after the outline."""
        self.glows.append((mask.copy(), colour))

    def px(self, x, y, colour):
        x, y = int(x + self.ox), int(y + self.oy)
        if 0 <= x < self.w and 0 <= y < self.h:
            self.rgb[y, x] = colour
            self.solid[y, x] = True

    def line(self, m, colour):
        """Paints a 1-pixel line mask only where something is drawn already."""
        self.rgb[m & self.solid] = colour

    def blob(self, cx, cy, rx, ry, mat, rot=0.0, ring=True, glint=None, amb=0.06, gain=0.92):
        m = self.ell(cx, cy, rx, ry, rot)
        return self.fill(m, mat, self.ball(cx, cy, rx, ry, rot, amb, gain), ring=ring, glint=glint)

    def shape(self, mask, mat, ring=True, r=None, glint=None, tilt=0.15, bulge=1.0, amb=0.12):
        return self.fill(mask, mat, self.soft(mask, r, tilt=tilt, bulge=bulge, amb=amb), ring=ring, glint=glint)

    def speckle(self, mask, colour, rng, density):
        noise = np.random.default_rng(rng.randrange(1 << 32)).random((self.h, self.w))
        pick = mask & (noise < density)
        self.rgb[pick] = colour

    def eye(self, cx, cy, rx, ry, look=(1.0, 0.0), white=(250, 250, 255), pupil=(24, 20, 40),
            pr=None, shine=True):
        """A round eye: white, pupil pushed towards look, one shine pixel."""
        m = self.ell(cx, cy, rx, ry)
        self.paint(m, white)
        prx, pry = pr if pr else (max(0.9, rx * 0.6), max(1.0, ry * 0.7))
        px_ = cx + look[0] * (rx - prx) * 0.9
        py_ = cy + look[1] * (ry - pry) * 0.9
        self.paint(self.ell(px_, py_, prx, pry) & m, pupil)
        if shine:
            self.px(px_ - prx * 0.3, py_ - pry * 0.45, (255, 255, 255))
        return m

    def image(self):
        return Image.fromarray(self.rgb, "RGB")


def finish(cv, outline):
    """Outer 1-pixel outline of the silhouette in the creature's dark tint, then the glows."""
    img = common.outline(cv.image(), outline) if outline else cv.image()
    if not cv.glows:
        return img
    a = np.asarray(img).copy()
    for m, colour in cv.glows:
        a[m] = colour
    return Image.fromarray(a, "RGB")


def build(asset, draw_fn, outline):
    def cell(i):
        cv = Canvas(asset.cell_w, asset.cell_h)
        draw_fn(cv, i)
        if not cv.solid.any():
            raise ValueError(f"{asset.file}: cell {i} is empty")
        return finish(cv, outline)
    return common.sheet(asset, cell)


def lerp(a, b, t):
    return a + (b - a) * t


def sparkle(cv, x, y, size, colour, core=(255, 255, 255)):
    """A four-pointed twinkle."""
    for k in range(1, size + 1):
        for dx, dy in ((k, 0), (-k, 0), (0, k), (0, -k)):
            cv.px(x + dx, y + dy, colour)
    cv.px(x, y, core)


# ---------------------------------------------------------------------------------------------
# Slimes: a bouncing jelly drop; cells 0..4 go from squashed flat to stretched tall.
# ---------------------------------------------------------------------------------------------

SLIME_LOOK = {
    "青": dict(mat=Mat((58, 128, 232)), extra="plain"),
    "緑": dict(mat=Mat((64, 178, 72)), extra="sprout"),
    "赤": dict(mat=Mat((222, 58, 52)), extra="peak"),
    "金": dict(mat=Mat((232, 178, 36), light=0.55, dark=0.55), extra="gold"),
    "黒": dict(mat=Mat(None, ramp=[(22, 16, 34), (46, 36, 70), (78, 62, 116), (128, 110, 178)],
                       line=(10, 6, 16)), extra="dark"),
    "ボス": dict(mat=Mat((58, 128, 232)), extra="crown"),
}
SLIME_RX = [24.5, 22.5, 20.5, 18.5, 16.5]
SLIME_H = [25, 29, 33, 37, 41]
GOLD = Mat((236, 186, 40), light=0.6, dark=0.5)
RUBY = Mat((220, 40, 70), light=0.5)
LEAF = Mat((96, 168, 40), line=(30, 60, 16))
SLIME_EYE = (20, 16, 36)


def slime_mask(cv, cx, yb, rx, h):
    hb = h * 0.38
    cy = yb - hb
    top = cv.ell(cx, cy, rx, h - hb) & (cv.y <= cy)
    dx, dy = (cv.x - cx) / rx, (cv.y - cy) / (hb + 0.8)
    low = (dx ** 4 + dy ** 4 <= 1.0) & (cv.y > cy) & (cv.y <= yb)
    return top | low


def draw_slime(cv, i, look):
    mat, extra = look["mat"], look["extra"]
    cx, yb = 31.5, 62.5
    rx, h = SLIME_RX[i], SLIME_H[i]
    ytop = yb - h
    body = slime_mask(cv, cx, yb, rx, h)
    if extra == "peak":
        tip = cv.poly([(cx - 9, ytop + 6), (cx - 2, ytop - 7 - i), (cx + 8, ytop + 6)])
        body |= tip & ~cv.ell(cx - 7.5, ytop - 3 - i * 0.5, 5, 6)
    v = cv.ball(cx, yb - h * 0.55, rx * 1.05, h * 0.62)
    cv.fill(body, mat, v, glint=0.985)
    # jelly: two bubbles drifting inside and a wet highlight
    bub = mat.ramp[3]
    for bx, by, br in ((cx - rx * 0.45, yb - h * 0.25 - i * 0.4, 1.6), (cx - rx * 0.15, yb - h * 0.12, 1.0)):
        cv.paint(cv.ell(bx, by, br, br) & body, bub)
    hx, hy = cx - rx * 0.52, ytop + h * 0.26
    cv.paint(cv.ell(hx, hy, 2.6, 1.6, rot=-0.6) & body, mat.glint)
    cv.px(hx + 3, hy - 2 + 0.5, mat.glint)
    # face, looking right
    ey = yb - h * 0.52
    eh = 2.6 + i * 0.35
    eye_col = (255, 60, 60) if extra == "dark" else SLIME_EYE
    for ex in (cx + rx * 0.18, cx + rx * 0.64):
        cv.paint(cv.ell(ex, ey, 1.9, eh), eye_col)
        cv.px(ex - 0.5, ey - eh * 0.45, (255, 255, 255) if extra != "dark" else (255, 200, 180))
    my = ey + eh + 2.2
    mx = cx + rx * 0.41
    if extra == "dark":
        cv.paint(cv.rect(int(mx - 3), int(my), int(mx + 4), int(my) + 1), (10, 6, 16))
        cv.px(mx + 2, my + 1, (240, 240, 240))
        for k, ex in enumerate((cx + rx * 0.18, cx + rx * 0.64)):
            for j in range(3):
                dj = j if k == 0 else 2 - j
                cv.px(ex - 1 + j, ey - eh - 2 + dj * 0.5, (10, 6, 16))
        # two short horns
        for hxx, lean in ((cx - rx * 0.25, -1), (cx + rx * 0.35, 1)):
            hm = cv.poly([(hxx - 3, ytop + 4), (hxx + lean * 3, ytop - 5), (hxx + 3, ytop + 4)]) & ~body
            cv.fill(hm, Mat((200, 190, 210)), level=2)
    elif extra == "peak":
        cv.paint(cv.rect(int(mx - 1), int(my), int(mx + 2), int(my) + 1), SLIME_EYE)
        for ex in (cx + rx * 0.18, cx + rx * 0.64):
            cv.px(ex - 1, ey - eh - 2, SLIME_EYE)
            cv.px(ex + (1 if ex < mx else -1), ey - eh - 1, SLIME_EYE)
            cv.px(ex, ey - eh - 1 - (0 if ex < mx else 1), SLIME_EYE)
    else:
        cv.px(mx - 1, my, SLIME_EYE)
        cv.px(mx + 1, my, SLIME_EYE)
        cv.px(mx, my + 1, SLIME_EYE)
    if extra == "sprout":
        sy = ytop + 1
        stem = cv.stroke([(cx, sy + 2), (cx, sy - 4)], 1)
        cv.paint(stem & ~body, LEAF[1])
        cv.fill(cv.ell(cx - 4, sy - 6, 4.5, 2.2, rot=0.45) & ~body, LEAF, cv.ball(cx - 4, sy - 6, 4.5, 2.2, 0.45))
        cv.fill(cv.ell(cx + 3.5, sy - 7.5, 4, 2, rot=-0.6) & ~body, LEAF, cv.ball(cx + 3.5, sy - 7.5, 4, 2, -0.6))
    elif extra == "gold":
        sparkle(cv, int(cx + rx * 0.62), int(ytop + h * 0.25), 2, mat.glint)
        sparkle(cv, int(cx - rx * 0.1), int(yb - h * 0.3), 1, mat.glint)
    elif extra == "crown":
        w = 10
        base = ytop + 2
        pts = [(cx - w, base + 5), (cx - w, base - 5), (cx - w * 0.5, base - 1), (cx, base - 8),
               (cx + w * 0.5, base - 1), (cx + w, base - 5), (cx + w, base + 5)]
        cr = cv.poly(pts)
        cv.fill(cr, GOLD, cv.soft(cr, 2, tilt=0.3))
        cv.fill(cv.rect(int(cx - w), int(base + 2), int(cx + w + 1), int(base + 5)) & cr, GOLD, level=1, ring=False)
        for gx, col in ((cx - 5, RUBY), (cx + 5, Mat((60, 120, 235)))):
            cv.fill(cv.ell(gx, base + 3.5, 1.6, 1.4), col, level=2, ring=False)
        cv.px(cx, base - 8, GOLD.glint)
        cv.paint(cv.ell(cx, base - 1.5, 1.8, 1.8), RUBY[2])


def teardrop(cv, cx, by, w, h, lean=0.0):
    """A flame or drop shape: round base of radius w at (cx, by), tip h above it bent by lean."""
    top = by - h
    t = np.clip((cv.y - top) / max(h, 1), 0, 1)
    centre = cx + lean * (1 - t) ** 1.6
    half = w * t ** 0.75
    upper = (cv.y >= top) & (cv.y <= by) & (np.abs(cv.x - centre) <= half)
    return upper | (cv.ell(cx, by, w, w) & (cv.y > by))


def fire_mats(hue):
    """Ramps of a flame: the outer tongue and the hot core."""
    if hue == "blue":
        return (Mat(None, ramp=[(30, 40, 150), (50, 90, 220), (90, 160, 250), (170, 225, 255)], line=(16, 20, 80)),
                Mat(None, ramp=[(140, 200, 255), (190, 230, 255), (225, 245, 255), (255, 255, 255)]))
    if hue == "amber":
        return (Mat(None, ramp=[(84, 44, 22), (132, 76, 36), (184, 118, 50), (226, 166, 80)], line=(44, 20, 10)),
                Mat(None, ramp=[(230, 150, 60), (250, 196, 96), (255, 228, 150), (255, 250, 215)]))
    return (Mat(None, ramp=[(150, 30, 20), (220, 70, 24), (250, 130, 40), (255, 196, 80)], line=(80, 14, 8)),
            Mat(None, ramp=[(250, 160, 40), (255, 210, 80), (255, 240, 150), (255, 255, 225)]))


# ---------------------------------------------------------------------------------------------
# Bees: striped buzzing stingers, two wing beats.
# ---------------------------------------------------------------------------------------------

BEE_LOOK = {
    "黄": (Mat((240, 196, 40), light=0.45), Mat((52, 40, 34))),
    "赤": (Mat((226, 62, 50), light=0.45), Mat((52, 30, 40))),
}
WING = Mat(None, ramp=[(150, 180, 215), (190, 215, 240), (220, 235, 252), (245, 250, 255)], line=(90, 110, 150))


def draw_bee(cv, i, look):
    body, band = look
    cv.shift(0.5, 2)
    up = i == 0
    # far wing behind the body
    wy = 6 if up else 11
    cv.fill(cv.ell(13, wy + 1, 3.5, 5 if up else 3.2, rot=-0.5 if up else 0.2), WING, level=1)
    # abdomen with bands and stinger
    sting = cv.poly([(5, 18), (1.5, 21), (5.5, 21.5)])
    cv.fill(sting, band, level=1)
    ab = cv.ell(12, 19, 8.5, 7, rot=0.25)
    cv.fill(ab, body, cv.ball(12, 19, 8.5, 7, 0.25))
    for bx in (8, 13):
        stripe = ab & (cv.x + (cv.y - 19) * 0.3 >= bx) & (cv.x + (cv.y - 19) * 0.3 < bx + 2.6)
        cv.fill(stripe, band, cv.ball(12, 19, 8.5, 7, 0.25), ring=False)
    # thorax, head, antennae
    cv.blob(20.5, 16, 4.5, 4.5, band)
    ant = cv.stroke([(25, 9), (26, 5), (28, 3)], 1) | cv.stroke([(27, 10), (29.5, 6)], 1)
    cv.glow(ant | cv.rect(28, 2, 29, 3) | cv.rect(29, 5, 30, 6), band[0])
    cv.blob(25, 14.5, 4.8, 5, body)
    cv.eye(27, 13.5, 2, 2.5, look=(1, 0.2), pr=(1.1, 1.6))
    cv.px(29, 17, band[0])
    # legs
    for lx in (17, 20, 23):
        cv.paint(cv.stroke([(lx, 21), (lx - 1, 24 + (lx == 20))], 1), band[0])
    # near wing over the body
    if up:
        cv.fill(cv.ell(16.5, 6, 3.4, 6, rot=-0.45), WING, cv.soft(cv.ell(16.5, 6, 3.4, 6, rot=-0.45), 1), glint=0.95)
    else:
        cv.fill(cv.ell(14, 12, 7, 3.3, rot=0.15), WING, cv.soft(cv.ell(14, 12, 7, 3.3, rot=0.15), 1), glint=0.95)


# ---------------------------------------------------------------------------------------------
# Bats: a round furry body between two wings; cells: wings up, level, down.
# ---------------------------------------------------------------------------------------------

BAT_LOOK = {
    "青": (Mat((72, 92, 206)), Mat((54, 56, 148))),
    "黄": (Mat((232, 186, 54)), Mat((178, 112, 40))),
}


BAT_WING = [(0, -2.5), (4.5, -4.5), (9, -5), (12.5, -3.5), (11.5, 0), (9.5, 1.5), (8.5, 0), (6.5, 3),
            (5, 1.5), (2.5, 5.5), (0, 5)]


def bat_wing(cv, sx, sy, angle, side):
    """A scalloped membrane wing from the shoulder (sx, sy), turned by angle (negative = up)."""
    c, s_ = math.cos(angle), math.sin(angle)
    pts = [(sx + side * (u * c - v * s_) * 0.92, sy + (u * s_ + v * c) * 0.92) for u, v in BAT_WING]
    return cv.poly(pts), (sx + side * 12.5 * c, sy + 12.5 * s_ - 3.5 * c)


def draw_bat(cv, i, look):
    fur, skin = look
    cx, cy = 16, 17 + (i - 1)
    angle = [-0.75, 0.0, 0.7][i]
    for side in (-1, 1):
        m, tip = bat_wing(cv, cx + side * 3, cy - 1, angle, side)
        cv.shape(m, skin, r=1, tilt=0.3)
        cv.line(cv.stroke([(cx + side * 3, cy - 2), tip], 1) & m, skin[3])
    for ex in (-1, 1):
        ear = cv.poly([(cx + ex * 1 - 2.5, cy - 3), (cx + ex * 4, cy - 10), (cx + ex * 5, cy - 2)])
        cv.fill(ear, fur, level=2 if ex < 0 else 1)
    cv.blob(cx, cy, 6, 5.5, fur)
    for ex in (cx + 1, cx + 4):
        cv.paint(cv.rect(ex, cy - 3, ex + 2, cy), (250, 250, 250))
        cv.paint(cv.rect(ex + 1, cy - 2, ex + 2, cy), (20, 16, 30))
    cv.px(cx + 2, cy + 2, (250, 250, 250))
    cv.px(cx + 4, cy + 2, (250, 250, 250))
    cv.px(cx + 3, cy + 1, fur[0])
    for fx in (-2, 1):
        cv.px(cx + fx, cy + 6, fur[0])


# ---------------------------------------------------------------------------------------------
# Fireballs: a drifting flame with a face; four flickers.
# ---------------------------------------------------------------------------------------------

def comet(cv, cx, cy, r, length, wave, amp):
    """A round head at (cx, cy) with a flame tail streaming to the left."""
    t = np.clip((cx - cv.x) / max(length, 1), 0, 1)
    mid = cy + amp * np.sin(wave + t * 5.0) * t
    half = r * (1 - t) ** 0.7 * (0.78 + 0.22 * np.sin(t * 14 + wave * 2))
    tail = (cv.x <= cx) & (cv.x >= cx - length) & (np.abs(cv.y - mid) <= half)
    return tail | cv.ell(cx, cy, r, r)


def draw_fireball(cv, i, hue):
    outer, core = fire_mats(hue)
    ph = i / 4 * math.tau
    head = comet(cv, 19.5, 16.5, 10, 17 + (i % 2) * 1.5, ph, 2.2)
    cv.fill(head, outer, cv.soft(head, 3, tilt=0.1) + 0.05)
    mid = comet(cv, 20, 17, 7, 14, ph + 1.2, 1.6)
    cv.fill(mid, core, cv.soft(mid, 2) - 0.25, ring=False)
    c = cv.ell(20.5, 17.5, 5, 5)
    cv.fill(c, core, cv.ball(20, 17, 6, 6) + 0.25, ring=False)
    eyec = (70, 16, 8) if hue == "red" else (14, 24, 100)
    for ex in (21, 25):
        cv.paint(cv.rect(ex, 14, ex + 1, 18), eyec)
    cv.px(23, 20, eyec)
    cv.px(22, 19, eyec)
    cv.px(24, 19, eyec)


# ---------------------------------------------------------------------------------------------
# Wisp boss: a great smouldering will-o'-wisp with orbiting embers. Cell 0 idles, 1 and 2 flare.
# ---------------------------------------------------------------------------------------------

def draw_wisp(cv, i):
    outer, core = fire_mats("amber")
    ember = Mat(None, ramp=[(120, 70, 30), (200, 120, 50), (250, 190, 100), (255, 240, 190)])
    cx, by = 31.5, 37
    grow = [0, 2, 3][i]
    sway = [0, -2, 2][i]
    # wispy tail curling away below and behind
    tail = np.zeros_like(cv.solid)
    for k in range(13):
        t = k / 12
        tx, ty, tr = lerp(26, 6, t), 52 + 4 * math.sin(t * 3.2 + i * 0.8) * t, lerp(8, 1.6, t)
        tail |= cv.ell(tx, ty, tr, tr * 0.8)
    cv.fill(tail, outer, cv.soft(tail, 2, tilt=0.2) - 0.05)
    # side tongues and the great flame
    for dx, w, h, lean in ((-15, 8, 18, -6), (15, 7, 14, 5)):
        m = teardrop(cv, cx + dx, by - 2, w, h + grow, lean + sway)
        cv.fill(m, outer, cv.soft(m, 3, tilt=0.2))
    body = teardrop(cv, cx, by, 20, 33 + grow, -5 + sway) | cv.ell(cx, by + 2, 20.5, 19)
    cv.fill(body, outer, cv.soft(body, 5, tilt=0.35))
    mid = teardrop(cv, cx + 1, by + 2, 15, 25 + grow, -3 + sway)
    cv.fill(mid, ember, cv.soft(mid, 4, tilt=0.3) + 0.05, ring=False)
    heart = cv.ell(cx + 2, by + 4, 11, 10)
    cv.fill(heart, core, cv.ball(cx + 1, by + 2, 12, 11) + 0.05, ring=False)
    # face
    dark = (64, 26, 10)
    ey = by
    for k, ex in enumerate((cx + 1, cx + 10)):
        if i == 0:
            cv.paint(cv.ell(ex, ey, 2.6, 4), dark)
            cv.paint(cv.rect(int(ex), int(ey - 3), int(ex) + 1, int(ey - 1)), (255, 250, 220))
        else:
            cv.paint(cv.ell(ex, ey + 0.5, 3.2, 2.2), dark)
            cv.paint(cv.stroke([(ex - 3, ey - 4 + k * 2), (ex + 3, ey - 2 - k * 2)], 1), dark)
    mw, mh = [(3, 1.2), (4, 2.5), (5.5, 4.5)][i]
    mouth = cv.ell(cx + 6, by + 9, mw, mh)
    cv.paint(mouth, dark)
    if i:
        cv.paint(cv.ell(cx + 6, by + 9 + mh * 0.45, mw * 0.6, mh * 0.45) & mouth, (255, 170, 60))
    # orbiting embers
    for k in range(3):
        a = (k / 3 + i / 9) * math.tau
        ex, ey2 = cx + math.cos(a) * 27, by + 2 + math.sin(a) * 21
        ex = min(max(ex, 4), 59)
        ey2 = min(max(ey2, 6), 58)
        m = teardrop(cv, ex, ey2, 2.6, 5, lean=-1) & ~body
        cv.fill(m, ember, level=2)
        cv.px(ex, ey2, core[3])


# ---------------------------------------------------------------------------------------------
# Butanuki: a round pig-raccoon, snout, masked eyes, ringed tail; a five-step trot.
# ---------------------------------------------------------------------------------------------

BUTANUKI_LOOK = {
    "青": Mat((96, 128, 210)),
    "黄": Mat((222, 178, 70)),
    "赤": Mat((204, 58, 44)),
}
MASK = Mat((62, 48, 56))
CREAM = Mat((246, 226, 196), light=0.3)
PINK = Mat((242, 150, 158), light=0.3)


def draw_butanuki(cv, i, fur):
    ph = i / 5 * math.tau
    bob = round(-1.5 * abs(math.sin(ph)))
    cx, cy = 31, 41 + bob
    # legs behind (far side)
    for k, lx in enumerate((18, 40)):
        sw = math.sin(ph + math.pi * (k + 1))
        x = lx + 3 * sw
        lift = max(0, -math.cos(ph + math.pi * (k + 1))) * 2.5
        cv.fill(cv.ell(x, 58 - lift, 4, 4.5), fur, level=0)
    # ringed tail
    tail_pts = [(13, cy + 4), (7, cy - 2), (6, cy - 10 - 2 * math.sin(ph)), (9.5, cy - 16)]
    tail = cv.stroke(tail_pts, 8)
    cv.shape(tail, fur, r=2)
    for k in range(2):
        ring_m = tail & cv.ell(tail_pts[k + 1][0], tail_pts[k + 1][1], 4, 2.2, rot=0.3)
        cv.fill(ring_m, MASK, cv.soft(tail, 2), ring=False)
    # body
    body = cv.ell(cx, cy, 23, 20)
    cv.fill(body, fur, cv.ball(cx, cy, 23, 20))
    belly = cv.ell(cx + 5, cy + 8, 14, 9) & body
    cv.fill(belly, CREAM, cv.ball(cx + 5, cy + 6, 16, 12), ring=False)
    # ears
    for ex, lv in ((cx - 9, 2), (cx + 5, 1)):
        ear = cv.ell(ex, cy - 19, 5.5, 5) & ~cv.ell(cx, cy, 22, 19)
        cv.fill(ear, fur, level=lv)
        cv.fill(cv.ell(ex, cy - 19, 3, 2.6) & ear, MASK, level=1, ring=False)
    # mask, eyes, snout
    mk = cv.ell(cx + 11, cy - 7, 11, 5.5, rot=-0.12) & body
    cv.fill(mk, MASK, cv.ball(cx + 11, cy - 7, 11, 5.5), ring=False)
    cv.eye(cx + 8, cy - 7, 2.5, 3, look=(1, 0.2), pr=(1.4, 2))
    cv.eye(cx + 16, cy - 7, 2.2, 3, look=(1, 0.2), pr=(1.3, 2))
    sn = cv.ell(cx + 21, cy + 1, 5, 4.5)
    cv.fill(sn, PINK, cv.ball(cx + 21, cy + 1, 5, 4.5))
    for nx in (cx + 20, cx + 23):
        cv.paint(cv.ell(nx, cy + 1.5, 0.8, 1.4), (120, 50, 70))
    cv.paint(cv.ell(cx + 6, cy + 1.5, 2.5, 1.5), PINK[2])
    # near legs
    for k, lx in enumerate((22, 44)):
        sw = math.sin(ph + math.pi * k)
        x = lx + 3 * sw
        lift = max(0, -math.cos(ph + math.pi * k)) * 2.5
        leg = cv.ell(x, 58 - lift, 4.5, 5)
        cv.fill(leg, fur, cv.ball(x, 57 - lift, 4.5, 5))
        cv.paint(cv.rect(int(x - 3), int(61 - lift), int(x + 4), int(63 - lift)) & leg, MASK[1])


# ---------------------------------------------------------------------------------------------
# Rival witches: a silver-haired witch with a star wand, and a crimson sorceress with a moon staff.
# ---------------------------------------------------------------------------------------------

SKIN = Mat((250, 214, 186), light=0.3, line=(150, 90, 70))
SILVER = Mat((200, 204, 226), light=0.45, line=(80, 80, 110))
ROBE = Mat((84, 52, 148))
HAT = Mat((64, 40, 118))
TRIM = Mat((226, 190, 84), light=0.5)
WOOD = Mat((140, 92, 52))
STAR = Mat((255, 210, 90), light=0.6)
CRIMSON = Mat((150, 28, 60))
NIGHT = Mat((54, 34, 70), light=0.35)
MAGENTA = Mat((236, 70, 190), light=0.6)


def star_pts(cx, cy, r, inner=0.45, rot=-math.pi / 2):
    pts = []
    for k in range(10):
        rr = r if k % 2 == 0 else r * inner
        a = rot + k * math.pi / 5
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return pts


def pointed_hat(cv, bx, by, brim, tipx, tipy, mat, band):
    """A witch's hat: a wide brim at (bx, by) and a cone bending back to the tip."""
    cone = cv.poly([(bx - brim * 0.55, by), (bx - brim * 0.2, by - (by - tipy) * 0.55),
                    (tipx + 2, tipy + 3), (tipx, tipy), (tipx + 4, tipy + 2),
                    (bx + brim * 0.1, by - (by - tipy) * 0.5), (bx + brim * 0.55, by)])
    cv.fill(cone, mat, cv.soft(cone, 3, tilt=0.25))
    b = cv.poly([(bx - brim * 0.5, by - 3.5), (bx + brim * 0.5, by - 3.5),
                 (bx + brim * 0.52, by), (bx - brim * 0.52, by)]) & cone
    cv.fill(b, band, cv.soft(b, 1), ring=False)
    rim = cv.ell(bx, by + 0.5, brim, 2.6)
    cv.fill(rim, mat, cv.ball(bx, by - 1, brim, 4))


def draw_witch(cv, i):
    ph = i / 5 * math.tau
    fl = math.sin(ph)
    # cape behind
    cape = cv.poly([(26, 29), (19, 34), (12 - fl * 2, 50), (9 - fl * 3, 60), (16, 57 + fl), (22, 60), (28, 40)])
    cv.fill(cape, NIGHT, cv.soft(cape, 2, tilt=0.3))
    # long hair behind the shoulders
    hair = cv.poly([(24, 18), (32, 18), (31, 28), (28, 40), (24 - fl, 49), (17 - fl * 1.5, 46), (19, 30)])
    cv.fill(hair, SILVER, cv.soft(hair, 2, tilt=0.3))
    # dress with a waving hem and boots
    for bx in (27, 34):
        cv.fill(cv.rect(bx, 57, bx + 4, 63), NIGHT, level=0)
    hem = [(16 + fl, 58), (20, 60 - fl), (25, 58), (30, 60 + fl), (35, 58), (40, 60 - fl), (46 - fl, 58)]
    dress = cv.poly([(27, 29), (37, 29), (41, 38)] + hem[::-1] + [(22, 38)])
    cv.fill(dress, ROBE, cv.soft(dress, 3, tilt=0.35))
    trim = cv.poly([(h[0], h[1] - 2) for h in hem] + [(h[0], h[1] + 0.5) for h in hem[::-1]])
    cv.fill(trim & dress, TRIM, level=1, ring=False)
    for fx0, fx1 in ((31, 27), (36, 39)):
        cv.line(cv.stroke([(fx0, 41), (fx1, 56)], 1) & dress, ROBE[1])
    belt = dress & (cv.y >= 37) & (cv.y < 39.5)
    cv.fill(belt, TRIM, level=2, ring=False)
    # head
    head = cv.ell(34, 23.5, 7.5, 7.5)
    cv.fill(head, SKIN, cv.ball(33, 22, 8, 8) + 0.3)
    fringe = cv.poly([(25, 17), (42, 17), (42, 19.5), (38, 19), (35, 20.5), (32, 20), (30, 25), (27, 28)])
    cv.fill(fringe, SILVER, cv.soft(fringe, 1))
    cv.paint(cv.rect(37, 22, 40, 26), (60, 36, 110))
    cv.paint(cv.rect(38, 23, 40, 25), (130, 90, 200))
    cv.px(37, 22, (255, 255, 255))
    cv.paint(cv.rect(36, 21, 41, 22), (40, 24, 60))
    cv.px(39, 28, (170, 70, 80))
    cv.px(38, 28, (170, 70, 80))
    cv.px(35, 26, (250, 170, 170))
    cv.px(34, 26, (250, 170, 170))
    collar = cv.poly([(28, 30), (33, 34), (38, 30), (37, 33), (33, 36), (29, 33)])
    cv.fill(collar, SILVER, level=3)
    pointed_hat(cv, 32, 17, 15, 17 - fl * 1.5, 2, HAT, TRIM)
    # arm and star wand held out ahead
    arm = cv.stroke([(36, 32), (43, 29), (50, 24)], 4)
    cv.fill(arm, ROBE, cv.soft(arm, 1))
    cv.blob(50.5, 23.5, 2.6, 2.6, SKIN)
    wand = cv.stroke([(51, 23), (56, 19)], 2)
    cv.fill(wand, WOOD, level=2)
    sr = 4.2 + (i % 2) * 0.7
    st = cv.poly(star_pts(57.5, 16.5, sr, rot=-math.pi / 2 + ph / 5))
    cv.fill(st, STAR, cv.soft(st, 1), glint=0.9)
    for k in range(2):
        a = ph + k * math.pi
        sparkle(cv, int(57 + math.cos(a) * 4), int(9 + math.sin(a) * 2 + k * 15), 1, STAR[3])


def draw_witch2(cv, i):
    ph = (i % 5) / 5 * math.tau
    cast = max(0, i - 4)          # cells 5..8: the staff flares up
    fl = math.sin(ph)
    bob = round(math.sin(ph) * 1.2)
    oy = bob
    # flowing hair and cape
    hair = cv.poly([(22, 44 + oy), (32, 44 + oy), (28, 62 + oy), (20 - fl * 2, 78 + oy), (12 - fl * 3, 74 + oy),
                    (16, 58 + oy)])
    cv.fill(hair, CRIMSON, cv.soft(hair, 2, tilt=0.3))
    cape = cv.poly([(24, 54 + oy), (14, 66 + oy), (8 - fl * 2, 86), (12, 92 - fl), (18, 88), (24, 94 + fl), (30, 70)])
    cv.fill(cape, NIGHT, cv.soft(cape, 2, tilt=0.3))
    # robe ending in tatters (she floats)
    hem = []
    for k in range(8):
        x = lerp(14, 50, k / 7)
        hem.append((x + fl * (k % 2), 94 - (k % 2) * 5 + (fl if k % 3 == 0 else 0)))
    robe = cv.poly([(26, 53 + oy), (38, 53 + oy), (46, 66 + oy)] + hem[::-1] + [(18, 66 + oy)])
    cv.fill(robe, NIGHT, cv.soft(robe, 3, tilt=0.35))
    lining = cv.poly([(30, 58 + oy), (36, 58 + oy), (40, 92), (26, 92)]) & robe
    cv.fill(lining, CRIMSON, cv.soft(lining, 2), ring=True)
    cv.fill(robe & (cv.y >= 62 + oy) & (cv.y < 64.5 + oy), TRIM, level=2, ring=False)
    collar = cv.poly([(23, 50 + oy), (28, 55 + oy), (36, 55 + oy), (42, 50 + oy), (40, 57 + oy), (25, 57 + oy)])
    cv.fill(collar, CRIMSON, level=2)
    # head and hat
    head = cv.ell(34, 46.5 + oy, 7.5, 7.5)
    cv.fill(head, SKIN, cv.ball(33, 45 + oy, 8, 8) + 0.3)
    fringe = cv.poly([(25, 40 + oy), (42, 40 + oy), (42, 42.5 + oy), (38, 42 + oy), (35, 43.5 + oy), (32, 43 + oy),
                      (30, 48 + oy), (27, 51 + oy)])
    cv.fill(fringe, CRIMSON, cv.soft(fringe, 1))
    cv.paint(cv.rect(37, 45 + oy, 40, 49 + oy), (120, 10, 40))
    cv.paint(cv.rect(38, 46 + oy, 40, 48 + oy), (240, 50, 90))
    cv.px(37, 45 + oy, (255, 230, 230))
    cv.paint(cv.stroke([(36, 43 + oy), (41, 44.5 + oy)], 1), (60, 14, 30))
    cv.px(39, 51 + oy, (150, 40, 70))
    cv.px(38, 51 + oy, (150, 40, 70))
    pointed_hat(cv, 31, 40 + oy, 19, 12 - fl * 2, 8 + oy, CRIMSON, TRIM)
    cv.fill(cv.poly(star_pts(31, 36.5 + oy, 2.6)), STAR, level=3, ring=False)
    # staff with its orb above the hat
    staff = cv.stroke([(44, 88 + oy), (47, 22 + oy)], 2)
    cv.fill(staff, WOOD, cv.soft(staff, 1))
    moon = cv.ell(48.5, 15 + oy, 7.5, 7.5) & ~cv.ell(50.5, 13 + oy, 6.5, 6.5)
    cv.fill(moon, TRIM, cv.soft(moon, 1))
    glow = 1 + (i % 2) * 0.6 + cast * 0.7
    cv.blob(49, 14 + oy, 3.6 + glow * 0.7, 3.6 + glow * 0.7, MAGENTA, glint=0.95)
    arm = cv.stroke([(39, 57 + oy), (44, 60 + oy), (46, 56 + oy)], 4)
    cv.fill(arm, NIGHT, cv.soft(arm, 1))
    cv.blob(46, 56 + oy, 2.4, 2.4, SKIN)
    for k in range(2 + cast):
        a = ph + k * math.tau / (2 + cast)
        sx, sy = 49 + math.cos(a) * (9 + cast * 0.5), 14 + oy + math.sin(a) * (7 + cast * 0.5)
        sparkle(cv, int(sx), int(sy), 1 + (cast > 1), MAGENTA[3])


# ---------------------------------------------------------------------------------------------
# Mole: a goggled digger on its hind legs, big claws ready to hurl a stone; four-step waddle.
# ---------------------------------------------------------------------------------------------

MOLE = Mat((128, 86, 60))
MOLE_BELLY = Mat((214, 172, 130), light=0.3)
CLAW = Mat((236, 232, 214), light=0.3)
GOGGLE = Mat((110, 180, 220), light=0.5)
STRAP = Mat((90, 60, 40))


def draw_mole(cv, i):
    ph = i / 4 * math.tau
    bob = round(-abs(math.sin(ph)) * 1.5)
    sw = math.sin(ph)
    # far foot and far paw
    cv.fill(cv.ell(26 - sw * 4, 60, 5.5, 3.2), MOLE, level=0)
    cv.fill(cv.ell(20, 44 + bob + sw * 2, 4.5, 4), MOLE, level=0)
    body = cv.ell(31, 44 + bob, 19, 18) | cv.ell(33, 27 + bob, 15, 14)
    cv.fill(body, MOLE, cv.ball(32, 38 + bob, 22, 26))
    cv.speckle(body & ~cv.ell(38, 44 + bob, 11, 13), MOLE[0], common.rng(f"mole{i}"), 0.05)
    belly = cv.ell(38, 46 + bob, 11, 13) & body
    cv.fill(belly, MOLE_BELLY, cv.ball(37, 44 + bob, 13, 15), ring=False)
    snout = cv.ell(45, 32 + bob, 8, 6)
    cv.fill(snout, MOLE_BELLY, cv.ball(45, 31 + bob, 8, 6))
    cv.blob(52, 31 + bob, 4, 3.6, PINK, glint=0.9)
    # squinting eyes and whiskers
    for ex in (38, 44):
        cv.paint(cv.rect(ex, 25 + bob, ex + 3, 26 + bob), (40, 24, 20))
    for wy in (33, 36):
        cv.line(cv.stroke([(48, wy + bob), (56, wy + 1 + bob + (wy - 34))], 1), (60, 40, 30))
    # goggles on the forehead
    strap = cv.ell(33, 18 + bob, 15, 3) & body
    cv.fill(strap, STRAP, level=1, ring=False)
    for gx in (35, 43):
        cv.fill(cv.ell(gx, 17 + bob, 4, 3.5), Mat((150, 150, 160)), level=2)
        cv.fill(cv.ell(gx, 17 + bob, 2.6, 2.2), GOGGLE, cv.ball(gx, 17 + bob, 2.6, 2.2), ring=False)
    # near foot and the digging claw held ahead
    cv.fill(cv.ell(36 + sw * 4, 60, 6, 3.4), MOLE, cv.ball(36 + sw * 4, 59, 6, 3.4))
    py_ = 44 + bob - sw * 2
    paw = cv.ell(47, py_, 6, 5)
    cv.fill(paw, MOLE_BELLY, cv.ball(47, py_, 6, 5))
    for k in range(3):
        c = cv.poly([(50, py_ - 3 + k * 3), (56.5, py_ - 3.5 + k * 3.5), (50, py_ + k * 3)])
        cv.fill(c, CLAW, level=2 - (k == 2))


# ---------------------------------------------------------------------------------------------
# Mushroom: a springy toadstool with a spotted cap; cells go from squashed to stretched.
# ---------------------------------------------------------------------------------------------

CAP = Mat((72, 164, 58))
STEM = Mat((240, 226, 196), light=0.3)
SPOT = Mat((246, 246, 220), light=0.3)


def draw_mushroom(cv, i):
    t = i / 4
    cap_rx = lerp(24, 20, t)
    cap_base = lerp(36, 30, t)
    cap_h = lerp(20, 25, t)
    stem_w = lerp(11.5, 9, t)
    cx = 31.5
    # feet
    for fx in (cx - 7, cx + 7):
        cv.fill(cv.ell(fx, 60.5, 5, 2.6), STEM, level=1)
    stem = cv.poly([(cx - stem_w, cap_base - 2), (cx + stem_w, cap_base - 2), (cx + stem_w + 1.5, 56),
                    (cx + stem_w - 2, 61), (cx - stem_w + 2, 61), (cx - stem_w - 1.5, 56)])
    cv.fill(stem, STEM, cv.soft(stem, 3, tilt=0.3))
    # face on the stem
    fy = lerp(47, 44, t)
    for ex in (cx + 3, cx + 8):
        cv.paint(cv.ell(ex, fy, 1.6, 2.8), (40, 30, 30))
        cv.px(ex - 0.5, fy - 1.5, (255, 255, 255))
    cv.paint(cv.ell(cx + 5.5, fy + 4.5, 2, 1.2), (150, 50, 50))
    for bx in (cx + 1, cx + 10.5):
        cv.px(bx, fy + 2.5, (240, 150, 150))
    # cap: dome, a lip and spots
    dome = cv.ell(cx, cap_base, cap_rx, cap_h) & (cv.y <= cap_base + 0.5)
    lip = cv.ell(cx, cap_base, cap_rx, 4.5)
    capm = dome | lip
    cv.fill(capm, CAP, cv.ball(cx, cap_base - cap_h * 0.35, cap_rx * 1.05, cap_h * 1.1))
    under = lip & (cv.y > cap_base + 1.5) & cv.ell(cx, cap_base + 1.5, cap_rx - 3, 3.5)
    cv.fill(under, STEM, level=0, ring=False)
    for sx, sy, sr in ((-0.45, 0.55, 4.2), (0.25, 0.7, 3.2), (0.62, 0.35, 2.6), (-0.05, 0.28, 2.4), (-0.8, 0.2, 2)):
        m = cv.ell(cx + sx * cap_rx, cap_base - sy * cap_h, sr, sr * 0.85) & capm
        cv.fill(m, SPOT, cv.ball(cx + sx * cap_rx, cap_base - sy * cap_h, sr, sr), ring=False)


# ---------------------------------------------------------------------------------------------
# Shellders: a snail under a heavy spiral shell; the white kind wears spikes.
# ---------------------------------------------------------------------------------------------

SHELL_LOOK = {
    "緑": (Mat((70, 150, 76)), Mat((232, 212, 120), light=0.35), Mat((214, 222, 150), light=0.3), False),
    "白": (Mat((226, 222, 214), light=0.4, dark=0.45), Mat((168, 150, 200)), Mat((200, 170, 220), light=0.3), True),
}


def draw_shellder(cv, i, look):
    shell, band, soft_body, spikes = look
    stretch = [0, 2, 3, 1][i]
    # foot along the floor and neck rising to the head
    foot = cv.poly([(8, 62), (10, 56), (30, 54), (44 + stretch, 50), (48 + stretch, 40), (56 + stretch, 40),
                    (58 + stretch, 50), (56 + stretch, 62)])
    foot |= cv.ell(52 + stretch, 41, 6.5, 6)
    # eye stalks
    for sx, tx, ty in ((49, 48, 28), (54, 56, 30)):
        st = cv.stroke([(sx + stretch, 38), (tx + stretch, ty + 1)], 2)
        cv.fill(st, soft_body, level=2)
        cv.fill(cv.ell(tx + stretch, ty, 2.6, 2.6), soft_body, level=3)
        cv.paint(cv.ell(tx + stretch + 0.8, ty, 1.3, 1.6), (30, 20, 40))
    cv.fill(foot, soft_body, cv.soft(foot, 2, tilt=0.25))
    cv.paint(cv.stroke([(53 + stretch, 46), (57 + stretch, 45)], 1), soft_body.line)
    # the shell
    sx, sy = 27 - stretch * 0.3, 37 - (i % 2)
    if spikes:
        for k in range(7):
            a = math.pi * (0.95 + k / 6 * 1.1)
            bx, by = sx + math.cos(a) * 16, sy + math.sin(a) * 16
            tx, ty = sx + math.cos(a) * 24, sy + math.sin(a) * 23
            nx, ny = math.sin(a) * 4, -math.cos(a) * 4
            sp = cv.poly([(bx + nx, by + ny), (tx, ty), (bx - nx, by - ny)])
            cv.fill(sp, band, level=2)
    sh = cv.ell(sx, sy, 18.5, 18)
    cv.fill(sh, shell, cv.ball(sx, sy, 19, 18))
    # spiral band
    pts = []
    for k in range(40):
        a = k / 39 * 3.4 * math.pi
        r = 15 * (1 - k / 46)
        pts.append((sx + 1.5 + math.cos(a + 2.2) * r, sy + 1 + math.sin(a + 2.2) * r * 0.95))
    sp = cv.stroke(pts, 3) & sh
    cv.fill(sp, band, cv.ball(sx, sy, 19, 18), ring=False)
    cv.line(cv.stroke(pts, 1) & sh, shell.line)


# ---------------------------------------------------------------------------------------------
# Penguin: a frost penguin in a red scarf that hops on the spot, flapping.
# ---------------------------------------------------------------------------------------------

PENGUIN = Mat((52, 82, 168))
SNOW = Mat((236, 242, 250), light=0.3, line=(110, 120, 150))
BEAK = Mat((246, 160, 40), light=0.4)
SCARF = Mat((210, 44, 52))


def draw_penguin(cv, i):
    t = i / 3
    sq = [0, 1, 0, -1][i]                     # crouch before the hop, stretch at the top
    top = 20 + sq
    flap = lerp(0.25, -1.1, t)
    cx = 31.5
    # far flipper
    fl2 = cv.ell(cx + 4, 42 + sq * 0.5, 3, 9, rot=-flap * 0.8 + 0.2)
    cv.fill(fl2, PENGUIN, level=0)
    for fx in (cx - 4, cx + 5):
        cv.fill(cv.ell(fx, 61, 5, 2.2), BEAK, level=1)
    body = cv.ell(cx, 45 + sq * 0.5, 12, 17 - sq * 0.5) | cv.ell(cx + 1, top + 11, 10.5, 10.5)
    cv.fill(body, PENGUIN, cv.ball(cx, 40, 14, 24))
    belly = (cv.ell(cx + 4, 47 + sq * 0.5, 8.5, 14) | cv.ell(cx + 6, top + 12, 5.5, 5)) & body
    cv.fill(belly, SNOW, cv.ball(cx + 4, 44, 10, 16), ring=False)
    cv.eye(cx + 6, top + 9, 2.2, 2.6, look=(1, 0), pr=(1.3, 1.8))
    cv.px(cx + 8, top + 6, PENGUIN.line)
    beak = cv.poly([(cx + 8, top + 10.5), (cx + 16, top + 13), (cx + 8, top + 15)])
    cv.fill(beak, BEAK, cv.soft(beak, 1))
    cv.px(cx + 3, top + 13, (250, 150, 160))
    # scarf with a tail flapping behind
    sy = top + 19
    scarf = cv.ell(cx + 1, sy, 11, 3) & (cv.x > cx - 11)
    tail = cv.poly([(cx - 7, sy - 1), (cx - 14 - i, sy + 1 + sq), (cx - 15 - i, sy + 5 + sq), (cx - 6, sy + 3)])
    cv.fill(tail, SCARF, cv.soft(tail, 1))
    cv.fill(scarf, SCARF, cv.ball(cx + 1, sy - 1, 11, 4))
    cv.line(cv.rect(0, int(sy), 64, int(sy) + 1) & scarf & cv.chk, SCARF[0])
    # ice crystal crest
    for dx, h in ((-3, 4), (0, 6), (3, 4)):
        cr = cv.poly([(cx + dx - 1.5, top + 1.5), (cx + dx, top - h + 1.5), (cx + dx + 1.5, top + 1.5)])
        cv.fill(cr & ~body, Mat((170, 220, 250), light=0.5), level=2 + (dx == 0))
    # near flipper
    fl = cv.ell(cx - 7, 41 + sq * 0.5, 3.4, 10, rot=flap)
    cv.fill(fl, PENGUIN, cv.ball(cx - 7, 41, 3.4, 10, flap))


# ---------------------------------------------------------------------------------------------
# Balloon slime: a slime blown up round as a balloon, puffing; eight wobbles.
# ---------------------------------------------------------------------------------------------

BALLOON = Mat((70, 140, 236))
CHEEK = (246, 150, 190)


def draw_balloon(cv, i):
    ph = i / 8 * math.tau
    cx, cy = 31.5, 39.5 + math.sin(ph) * 1.0
    rx = 18.5 + 1.2 * math.sin(ph * 2)
    ry = 18.5 - 1.2 * math.sin(ph * 2)
    knot = cv.poly([(cx - 3, cy + ry - 2), (cx + 3, cy + ry - 2), (cx + 1.5, cy + ry + 3), (cx - 1.5, cy + ry + 3)])
    drip_y = min(cy + ry + 4 + (i % 4), 59.5)
    if i % 4 != 3:
        knot |= cv.ell(cx + 0.5, drip_y, 1.8, 2.4)
    cv.fill(knot, BALLOON, level=1)
    body = cv.ell(cx, cy, rx, ry)
    cv.fill(body, BALLOON, cv.ball(cx, cy, rx, ry), glint=0.98)
    g = cv.ell(cx - rx * 0.45, cy - ry * 0.5, 4.5, 2.6, rot=-0.7)
    cv.paint(g & body, BALLOON.glint)
    cv.px(cx - rx * 0.2, cy - ry * 0.78, BALLOON.glint)
    # stretched sheen ring of the skin
    sheen = cv.ell(cx, cy, rx - 2, ry - 2) & ~cv.ell(cx, cy, rx - 3, ry - 3)
    cv.line(sheen & (cv.x > cx + 4) & (cv.y > cy + 4), BALLOON[3])
    # face: tight eyes, puffed cheeks and a blowing mouth
    ey = cy - 2
    for ex in (cx + 4, cx + 12):
        cv.paint(cv.ell(ex, ey, 1.8, 3), (20, 20, 50))
        cv.px(ex - 0.5, ey - 1.5, (255, 255, 255))
    for bx in (cx + 1, cx + 15):
        cv.paint(cv.ell(bx, ey + 5, 2.8, 1.6) & body, CHEEK)
    m = 1.6 + 0.6 * math.sin(ph)
    cv.paint(cv.ell(cx + 9, ey + 8, m, m * 1.2), (30, 24, 60))


# ---------------------------------------------------------------------------------------------
# Snake: coiled on the floor with its head raised, swaying and tasting the air.
# ---------------------------------------------------------------------------------------------

SCALE = Mat((56, 112, 204))
BELLY = Mat((236, 222, 150), light=0.3)


def draw_snake(cv, i):
    sway = [-1.5, 0, 1.5][i]
    # coil on the floor: a flattened loop ending in the tail
    loop = []
    for k in range(26):
        a = math.pi * 0.5 + k / 25 * math.tau * 0.95
        loop.append((27 + math.cos(a) * 15, 53.5 + math.sin(a) * 5))
    tail = [(14, 57.5), (9, 58.5), (6, 57)]
    coil = cv.stroke(tail[::-1] + loop, 9)
    cv.fill(coil, SCALE, cv.soft(coil, 3, tilt=0.2))
    # neck rising in an S to the head
    neck_pts = [(40, 56), (46, 50), (44 + sway, 42), (38 + sway, 36), (40 + sway * 0.5, 28), (44, 23)]
    neck = cv.stroke(neck_pts, 8)
    cv.fill(neck, SCALE, cv.soft(neck, 2, tilt=0.2))
    front = cv.stroke([(p[0] + 2.5, p[1] + 0.5) for p in neck_pts[1:-1]], 3) & neck
    cv.fill(front, BELLY, cv.soft(front, 1), ring=False)
    # diamonds along the back
    for k in range(6):
        p = loop[3 + k * 4]
        diamond = cv.poly([(p[0] - 2, p[1] - 1.5), (p[0], p[1] - 3.5), (p[0] + 2, p[1] - 1.5), (p[0], p[1] + 0.5)])
        cv.fill(diamond & coil, SCALE, level=0, ring=False)
    # head
    hx, hy = 45, 21
    head = cv.ell(hx, hy, 8.5, 6) | cv.poly([(hx, hy - 5), (hx + 11, hy - 1), (hx + 11, hy + 3), (hx, hy + 6)])
    cv.fill(head, SCALE, cv.soft(head, 2, tilt=0.3))
    jaw = cv.poly([(hx - 2, hy + 2), (hx + 10, hy + 3), (hx + 9, hy + 5), (hx - 2, hy + 6)]) & head
    cv.fill(jaw, BELLY, level=2, ring=False)
    cv.paint(cv.stroke([(hx + 1, hy + 2.5), (hx + 10, hy + 3)], 1), SCALE.line)
    cv.paint(cv.ell(hx + 3, hy - 1.5, 2.2, 2.2), (250, 220, 60))
    cv.paint(cv.rect(hx + 3, hy - 3, hx + 4, hy), (20, 10, 10))
    cv.paint(cv.stroke([(hx + 1, hy - 5), (hx + 6, hy - 3.5)], 1), SCALE.line)
    cv.px(hx + 10, hy - 1, SCALE.line)
    if i != 1:
        cv.paint(cv.stroke([(hx + 12, hy + 3), (hx + 16, hy + 3)], 1), (220, 40, 60))
        cv.px(hx + 17, hy + 2, (220, 40, 60))
        cv.px(hx + 17, hy + 4, (220, 40, 60))


# ---------------------------------------------------------------------------------------------
# Rat: an upright scurrying rat with big ears and a whip of a tail.
# ---------------------------------------------------------------------------------------------

RAT = Mat((150, 112, 86))
RAT_PINK = Mat((240, 164, 160), light=0.3)


def draw_rat(cv, i):
    # cell 0 stands, 1 and 2 stride with one foot, 3 and 4 with the other
    stride = [0, 0.5, 1, -0.5, -1][i]
    bob = -1 if i in (2, 4) else 0
    # tail
    tw = math.sin(i * 1.3)
    tail = cv.stroke([(20, 52), (10, 54), (5, 46 + tw * 2), (7, 36 + tw * 3), (12, 30 + tw * 2)], 2)
    cv.fill(tail, RAT_PINK, level=1)
    # far foot
    cv.fill(cv.ell(31 - stride * 8, 60.5, 6, 2.4), RAT_PINK, level=0)
    # body and head
    body = cv.ell(30, 45 + bob, 11.5, 14)
    cv.fill(body, RAT, cv.ball(30, 44 + bob, 12, 15))
    belly = cv.ell(34, 47 + bob, 6.5, 10) & body
    cv.fill(belly, MOLE_BELLY, cv.ball(34, 46 + bob, 7, 11), ring=False)
    ear_far = cv.ell(40, 12 + bob, 5.5, 6)
    cv.fill(ear_far, RAT, level=1)
    head = cv.ell(35, 25 + bob, 10, 9) | cv.poly([(36, 18 + bob), (51, 27 + bob), (49, 31 + bob), (36, 33 + bob)])
    cv.fill(head, RAT, cv.soft(head, 3, tilt=0.3))
    ear = cv.ell(29, 11 + bob, 7, 7.5)
    cv.fill(ear, RAT, cv.ball(29, 11 + bob, 7, 7.5))
    cv.fill(cv.ell(29.5, 11.5 + bob, 4.2, 5), RAT_PINK, cv.ball(29, 11 + bob, 5, 6), ring=False)
    cv.blob(50.5, 28 + bob, 2.4, 2.2, RAT_PINK)
    cv.eye(41, 23 + bob, 2, 2.6, look=(1, 0), pr=(1.4, 2))
    cv.paint(cv.rect(46, 32 + bob, 48, 35 + bob), (250, 250, 240))
    cv.px(47, 33 + bob, (200, 190, 170))
    for wy in (27, 30):
        cv.line(cv.stroke([(45, wy + bob), (53, wy - 2 + (wy - 27) + bob)], 1), RAT.line)
    # paw and near foot
    cv.blob(42, 41 + bob - stride, 3, 2.6, RAT_PINK)
    cv.fill(cv.ell(31 + stride * 8, 60.5, 6.5, 2.4), RAT_PINK, cv.ball(31 + stride * 8, 60, 6.5, 2.4))
    leg = cv.stroke([(30, 53 + bob), (31 + stride * 7, 59)], 5)
    cv.fill(leg, RAT, cv.soft(leg, 1))


# ---------------------------------------------------------------------------------------------
# Dragon head: a horned sea-blue dragon's head with a finned mane, its jaws working.
# ---------------------------------------------------------------------------------------------

DRAGON = Mat((50, 104, 200))
DRAGON_JAW = Mat((216, 214, 176), light=0.3)
HORN = Mat((232, 222, 190), light=0.3)
MAW = Mat((120, 24, 40))
FIN = Mat((70, 176, 214), light=0.4)


def rot_pts(pts, ox, oy, a):
    c, s_ = math.cos(a), math.sin(a)
    return [(ox + (x - ox) * c - (y - oy) * s_, oy + (x - ox) * s_ + (y - oy) * c) for x, y in pts]


def draw_dragon(cv, i):
    jaw_a = [0, 0.06, 0.16, 0.28, 0.38, 0.38, 0.28, 0.16, 0.06][i]
    breath = [0, 0, 1, 1, 2, 2, 1, 0, 0][i]
    oy = [0, 0, -1, -1, -2, -2, -1, 0, 0][i] + 1
    flick = math.sin(i / 9 * math.tau)
    # a mane of fins fanning out behind the head
    mx, my = 24, 36 + oy
    for k in range(6):
        a = math.radians(lerp(125, 240, k / 5)) + flick * 0.05 * (k % 2 * 2 - 1)
        ln = [17, 20, 21, 20, 18, 15][k]
        tip = (mx + math.cos(a) * ln, my + math.sin(a) * ln)
        side = (math.sin(a) * 5.5, -math.cos(a) * 5.5)
        fin = cv.poly([(mx + side[0], my + side[1]), tip, (mx - side[0], my - side[1])])
        cv.fill(fin, FIN, cv.soft(fin, 1, tilt=0.3))
        cv.line(cv.stroke([(mx, my), (lerp(mx, tip[0], 0.8), lerp(my, tip[1], 0.8))], 1) & fin, FIN[0])
    neck = cv.poly([(14, 34 + oy), (26, 30 + oy), (30, 48 + oy), (24, 58), (14, 58)])
    cv.fill(neck, DRAGON, cv.soft(neck, 3, tilt=0.3))
    throat = cv.poly([(20, 58), (26, 48 + oy), (30, 50 + oy), (26, 58)]) & neck
    cv.fill(throat, DRAGON_JAW, level=1, ring=False)
    # horns swept back
    for base, tip, w in (((28, 20), (8, 5), 4), ((36, 18), (18, 3), 3.2)):
        hb = (base[0], base[1] + oy)
        h = cv.poly([(hb[0] - w, hb[1] + 2), (tip[0], tip[1] + oy), (hb[0] + w, hb[1] - 1)])
        cv.fill(h, HORN, cv.soft(h, 1, tilt=0.3))
    # mouth inside, lower jaw, upper head
    hinge = (28, 44 + oy)
    jaw = [(26, 42), (44, 42), (56, 42), (58, 45), (50, 49), (38, 51), (26, 50)]
    jaw = rot_pts([(x, y + oy) for x, y in jaw], hinge[0], hinge[1], jaw_a)
    if jaw_a > 0.05:
        maw = cv.poly([(28, 40 + oy), (58, 39 + oy)] + [jaw[3], jaw[4]] + [(28, 48 + oy)])
        cv.fill(maw, MAW, cv.soft(maw, 2))
        if breath:
            core = fire_mats("blue")[1]
            bx, by = 47, (40 + oy + jaw[3][1]) / 2
            cv.fill(cv.ell(bx - 3 + breath, by, 3 + breath * 2, 1.5 + breath), core, cv.ball(bx, by, 6, 4), ring=False)
    jm = cv.poly(jaw)
    cv.fill(jm, DRAGON, cv.soft(jm, 2, tilt=0.3))
    chin = cv.poly([jaw[6], jaw[5], jaw[4], (jaw[4][0] - 1, jaw[4][1] - 2.5), (jaw[5][0], jaw[5][1] - 3),
                    (jaw[6][0], jaw[6][1] - 3)]) & jm
    cv.fill(chin, DRAGON_JAW, level=1, ring=False)
    for k in range(4):
        tx = lerp(40, 54, k / 3)
        base_y = lerp(jaw[1][1], jaw[2][1], k / 3) - 0.5
        tooth = cv.poly([(tx - 1.5, base_y + 0.5), (tx, base_y - 2.5), (tx + 1.5, base_y + 0.5)])
        cv.fill(tooth, HORN, level=3, ring=False)
    head = (cv.ell(31, 29 + oy, 15, 13) | cv.ell(47, 35 + oy, 13.5, 6.5, rot=0.12)
            | cv.poly([(34, 17 + oy), (50, 28 + oy), (44, 41 + oy), (24, 42 + oy)]))
    head &= cv.y < 41.5 + oy
    cv.fill(head, DRAGON, cv.ball(36, 31 + oy, 26, 16) * 0.7 + cv.soft(head, 3) * 0.3)
    for k in range(4):
        tx = lerp(40, 56, k / 3)
        tooth = cv.poly([(tx - 1.5, 40.5 + oy), (tx, 44 + oy), (tx + 1.5, 40.5 + oy)])
        cv.fill(tooth, HORN, level=3)
    # brow ridge, angry eye and nostril
    cv.paint(cv.ell(41, 28 + oy, 3.6, 2.4), (255, 214, 60))
    cv.paint(cv.rect(41, 26 + oy, 42, 31 + oy), (30, 10, 10))
    cv.px(40, 27 + oy, (255, 255, 220))
    brow = cv.poly([(34, 23 + oy), (44, 23 + oy), (48, 27 + oy), (44, 26.5 + oy), (36, 26 + oy)])
    cv.fill(brow, DRAGON, level=0, ring=False)
    cv.paint(cv.ell(56, 33 + oy, 1.4, 1), DRAGON.line)
    # scale rows on the cheek
    for k in range(3):
        cv.line(cv.ell(25 + k * 5, 34 + oy + k, 3, 2) & ~cv.ell(25 + k * 5, 33 + oy + k, 3, 2) & head, DRAGON[1])


# ---------------------------------------------------------------------------------------------
# Lizard: a crested lizard running on its hind legs, tail swinging for balance.
# ---------------------------------------------------------------------------------------------

LIZARD = Mat((52, 138, 196))
CREST = Mat((250, 150, 50), light=0.4)


def draw_lizard(cv, i):
    ph = i / 4 * math.tau
    sw = math.sin(ph)
    bob = round(-abs(math.cos(ph)))
    # far leg
    far = cv.stroke([(28, 48 + bob), (26 - sw * 5, 56), (28 - sw * 7, 60)], 4)
    cv.fill(far, LIZARD, level=0)
    # tail
    tail = cv.poly([(24, 42 + bob), (12, 50 + sw), (2, 58 + sw * 2), (6, 59 + sw * 2), (16, 56), (28, 52 + bob)])
    cv.fill(tail, LIZARD, cv.soft(tail, 2, tilt=0.2))
    # body leaning forward
    body = cv.ell(31, 42 + bob, 10, 13, rot=-0.45)
    cv.fill(body, LIZARD, cv.ball(31, 41 + bob, 10, 13, -0.45))
    belly = cv.ell(35, 45 + bob, 5, 10, rot=-0.45) & body
    cv.fill(belly, BELLY, cv.ball(35, 44 + bob, 6, 11, -0.45), ring=False)
    # crest along the neck and back
    for k in range(5):
        cx_, cy_ = 32 + k * 2.5, 32 - k * 3.5 + bob
        sp = cv.poly([(cx_ - 2, cy_ + 2), (cx_ - 5, cy_ - 4), (cx_ + 2, cy_ - 1)])
        cv.fill(sp & ~body, CREST, level=2)
    # head
    head = cv.ell(44, 30 + bob, 9, 7) | cv.poly([(44, 24 + bob), (57, 31 + bob), (57, 35 + bob), (44, 37 + bob)])
    cv.fill(head, LIZARD, cv.soft(head, 2, tilt=0.3))
    cv.paint(cv.stroke([(47, 34 + bob), (56, 34 + bob)], 1), LIZARD.line)
    throat = cv.poly([(46, 34.5 + bob), (56, 34.5 + bob), (55, 36 + bob), (46, 37 + bob)])
    cv.fill(throat & head, BELLY, level=2, ring=False)
    cv.eye(47, 28 + bob, 2.4, 2.4, white=(255, 230, 90), pupil=(20, 20, 20), pr=(0.9, 2))
    cv.px(55, 30 + bob, LIZARD.line)
    # arm
    arm = cv.stroke([(36, 40 + bob), (41, 44 + bob), (44, 42 + bob)], 3)
    cv.fill(arm, LIZARD, level=2)
    # near leg
    thigh = cv.ell(30 + sw * 2, 50 + bob, 5, 4.5)
    cv.fill(thigh, LIZARD, cv.ball(30, 49 + bob, 5, 4.5))
    near = cv.stroke([(31 + sw * 2, 51 + bob), (33 + sw * 5, 56.5), (36 + sw * 7, 60)], 4)
    cv.fill(near, LIZARD, level=2)


# ---------------------------------------------------------------------------------------------
# Bomber: a grumpy walking bomb with a sputtering fuse.
# ---------------------------------------------------------------------------------------------

BOMB = Mat((206, 46, 44))
IRON = Mat((120, 120, 134), light=0.4)


def draw_bomber(cv, i):
    sq = [0, 2, 0, -2][i]
    cx, cy = 31.5, 41.5 + sq * 0.5
    rx, ry = 19 + sq * 0.5, 18.5 - sq * 0.5
    for fx in (cx - 8, cx + 8):
        cv.fill(cv.ell(fx + 2, 60.5, 6, 3), IRON, cv.ball(fx + 2, 60, 6, 3))
    body = cv.ell(cx, cy, rx, ry)
    cv.fill(body, BOMB, cv.ball(cx, cy, rx, ry), glint=0.98)
    cap = cv.rect(int(cx - 6), int(cy - ry - 3), int(cx + 6), int(cy - ry + 3))
    cv.fill(cap, IRON, cv.soft(cap, 1, tilt=0.3))
    fuse = cv.stroke([(cx + 1, cy - ry - 3), (cx + 3, cy - ry - 8), (cx + 8, cy - ry - 11)], 2)
    cv.fill(fuse, Mat((190, 170, 130)), level=2)
    spx, spy = cx + 9, cy - ry - 12
    sparkle(cv, int(spx), int(spy), 2 + (i % 2), (255, 200, 60) if i % 2 else (255, 120, 40), core=(255, 255, 200))
    if i % 2 == 0:
        for dx, dy in ((-3, -2), (3, 2)):
            cv.px(spx + dx, spy + dy, (255, 220, 120))
    # angry face
    ey = cy - 2
    for k, ex in enumerate((cx + 4, cx + 12)):
        cv.paint(cv.ell(ex, ey, 3, 3.5), (250, 250, 250))
        cv.paint(cv.ell(ex + 1.2, ey + 0.5, 1.5, 2.2), (30, 10, 10))
        inner_low = (ey - 5, ey - 2.5) if k == 0 else (ey - 2.5, ey - 5)     # brows dip between the eyes
        cv.paint(cv.stroke([(ex - 3, inner_low[0]), (ex + 3, inner_low[1])], 2), (60, 10, 10))
    mouth = cv.poly([(cx + 3, ey + 7), (cx + 14, ey + 6), (cx + 12, ey + 10), (cx + 5, ey + 10)])
    cv.paint(mouth, (60, 10, 10))
    cv.paint(mouth & (cv.y < ey + 8), (250, 250, 240))


# ---------------------------------------------------------------------------------------------
# Floating eye: a violet orb with one great eye, little wings and tendrils.
# ---------------------------------------------------------------------------------------------

VIOLET = Mat((132, 66, 176))
IRIS = Mat((230, 170, 40), light=0.5)


def draw_eyeball(cv, i):
    cx, cy = 32, 31 + [0, 1, 2][i] * 0.5
    wing_a = [-0.7, -0.1, 0.5][i]
    for side in (-1, 1):
        m, _ = bat_wing(cv, cx + side * 15, cy - 4, wing_a, side)
        cv.shape(m, VIOLET, r=1, tilt=0.3)
    for k, tx in enumerate((cx - 8, cx, cx + 8)):
        w = math.sin(i * 1.2 + k * 2)
        t = cv.stroke([(tx, cy + 14), (tx + w * 2, cy + 20), (tx - w * 2, cy + 25), (tx + w, cy + 28)], 3)
        cv.fill(t, VIOLET, level=1)
    body = cv.ell(cx, cy, 19, 18.5)
    cv.fill(body, VIOLET, cv.ball(cx, cy, 19, 18.5))
    ew = cv.ell(cx + 5, cy, 12, 12.5)
    cv.fill(ew, SNOW, cv.ball(cx + 5, cy, 12, 12.5) + 0.1)
    for k in range(3):
        a = 2.4 + k * 0.6
        cv.line(cv.stroke([(cx + 5 + math.cos(a) * 11, cy + math.sin(a) * 11),
                            (cx + 5 + math.cos(a) * 7, cy + math.sin(a) * 7 + 1)], 1) & ew, (220, 120, 140))
    cv.fill(cv.ell(cx + 9, cy, 6.5, 7), IRIS, cv.ball(cx + 8, cy - 1, 7, 7.5))
    cv.paint(cv.ell(cx + 10, cy, 1.8, 5), (24, 10, 30))
    cv.paint(cv.ell(cx + 6.5, cy - 3.5, 1.8, 1.5), (255, 255, 255))
    lid = ew & (cv.y < cy - 11.5 + (5 if i == 2 else 0))      # the lid droops at the bottom of a beat
    cv.fill(lid, VIOLET, level=2)


# ---------------------------------------------------------------------------------------------
# Butterfly: a great jewelled butterfly; cells go from wings spread to wings folded.
# ---------------------------------------------------------------------------------------------

WING_V = Mat((156, 72, 206), light=0.4)
WING_EDGE = Mat((58, 26, 84))
SPOT_C = Mat((70, 204, 232), light=0.5)
BODY_B = Mat((64, 44, 80))


def draw_butterfly(cv, i):
    s_ = [1.0, 0.8, 0.58, 0.36, 0.16][i]
    cx = 32

    def wx(pts):
        return [(cx + (x - cx) * s_, y) for x, y in pts]

    fore_l = [(31, 26), (20, 8), (8, 3), (3, 8), (4, 20), (12, 30), (30, 34)]
    hind_l = [(31, 34), (16, 34), (7, 42), (8, 54), (16, 60), (24, 56), (31, 44)]
    wings = []
    for pts in (hind_l, fore_l):
        for side in (-1, 1):
            q = pts if side < 0 else [(2 * cx - x, y) for x, y in pts]
            wings.append((wx(q), side))
    for k, (pts, side) in enumerate(wings):
        m = cv.poly(pts)
        cv.fill(m, WING_EDGE, level=1)
        inner = erode(erode(m))
        cv.fill(inner, WING_V, cv.soft(inner, 3, tilt=0.4), ring=False)
        # eye spot and pale dots along the margin
        big = k >= 2
        sx = cx + side * (13 if big else 11) * s_
        sy = 16 if big else 47
        r = (4.5 if big else 3.5)
        spot = cv.ell(sx, sy, max(1, r * s_), r) & inner
        cv.fill(spot, SPOT_C, cv.ball(sx, sy, r * s_ + 0.5, r), ring=False)
        cv.paint(cv.ell(sx, sy, max(0.6, r * 0.4 * s_), r * 0.4) & inner, WING_EDGE[0])
        for t in (0.3, 0.5, 0.7):
            a, b = pts[2 if big else 3], pts[3 if big else 4]
            cv.px(lerp(a[0], b[0], t), lerp(a[1], b[1], t) + (1 if big else 0), (250, 240, 255))
    # body, head and curled antennae
    body = cv.ell(cx, 38, 3.5, 14)
    cv.fill(body, BODY_B, cv.ball(cx, 38, 3.5, 14))
    for k in range(4):
        cv.line(cv.rect(cx - 3, 32 + k * 5, cx + 4, 33 + k * 5) & body, BODY_B[0])
    cv.blob(cx + 1, 21, 5, 4.5, BODY_B)
    for ax in (-1, 1):
        ant = cv.stroke([(cx + 1 + ax * 2, 17), (cx + 4 + ax * 6, 9), (cx + 7 + ax * 9, 6)], 1)
        cv.paint(ant, BODY_B[0])
        cv.px(cx + 7 + ax * 9, 5, SPOT_C[3])
        cv.px(cx + 8 + ax * 9, 6, SPOT_C[2])
    cv.eye(cx + 4, 20.5, 2, 2.2, look=(1, 0), white=(120, 230, 250), pupil=(20, 30, 60), pr=(1, 1.4))
    cv.eye(cx - 1.5, 20.5, 1.6, 2.2, look=(1, 0), white=(120, 230, 250), pupil=(20, 30, 60), pr=(1, 1.4))


# ---------------------------------------------------------------------------------------------
# Guardians: four elemental statues of the tower, hovering on a column of their element,
# holding its orb out ahead and crowned by a halo of it behind.
# ---------------------------------------------------------------------------------------------

GUARDIAN_LOOK = {
    "水": dict(stone=Mat((92, 128, 176)), accent=Mat((60, 176, 242), light=0.5), gem=(180, 240, 255)),
    "土": dict(stone=Mat((164, 122, 78)), accent=Mat((120, 168, 60), light=0.45), gem=(250, 210, 100)),
    "風": dict(stone=Mat((112, 172, 146)), accent=Mat((196, 246, 226), light=0.5), gem=(240, 255, 250)),
    "火": dict(stone=Mat((96, 70, 78)), accent=Mat((252, 140, 40), light=0.5), gem=(255, 240, 150)),
}


def guardian_halo(cv, el, ph, stone, acc):
    cx, cy = 36, 34
    if el == "水":
        for k in range(3):
            a0 = ph + k * 2.1
            pts = []
            for j in range(14):
                a = a0 + j / 13 * 1.6
                r = 26 - j * 0.7
                pts.append((cx + math.cos(a) * r * 1.05, cy + math.sin(a) * r))
            m = cv.stroke(pts, 6 - k)
            cv.fill(m, acc, cv.soft(m, 1, tilt=0.3))
        for k in range(4):
            a = ph * 1.5 + k * math.tau / 4
            cv.fill(teardrop(cv, cx + math.cos(a) * 30, cy + math.sin(a) * 26, 2.5, 5), acc, level=3)
    elif el == "土":
        for k in range(5):
            a = ph + k * math.tau / 5
            rx_, ry_ = cx + math.cos(a) * 27, cy + math.sin(a) * 24
            w = 5 + (k % 2) * 2
            rock = cv.poly([(rx_ - w, ry_ + 2), (rx_ - w * 0.5, ry_ - w), (rx_ + w * 0.8, ry_ - w * 0.6),
                            (rx_ + w, ry_ + w * 0.5), (rx_, ry_ + w)])
            cv.fill(rock, stone if k % 2 else acc, cv.soft(rock, 2, tilt=0.3))
    elif el == "風":
        for k in range(3):
            pts = []
            a0 = ph * 1.3 + k * math.tau / 3
            for j in range(18):
                t = j / 17
                a = a0 + t * 3.2
                r = lerp(30, 12, t)
                pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r * 0.9))
            m = cv.stroke(pts, 3.5 - k * 0.5)
            cv.fill(m, acc, cv.soft(m, 1, tilt=0.3))
    else:
        for k in range(5):
            a = math.radians(lerp(150, 250, k / 4))
            bx, by = cx + 6 + math.cos(a) * 12, cy + 6 + math.sin(a) * 12
            ln = 20 + 4 * math.sin(ph * 2 + k)
            tip = (bx + math.cos(a) * ln, by + math.sin(a) * ln)
            side = (math.sin(a) * 6, -math.cos(a) * 6)
            fl = cv.poly([(bx + side[0], by + side[1]), (tip[0] + 3, tip[1] - 2), tip, (bx - side[0], by - side[1])])
            cv.fill(fl, acc, cv.soft(fl, 2, tilt=0.3))
            cv.fill(cv.poly([(bx + side[0] * 0.4, by + side[1] * 0.4), (lerp(bx, tip[0], 0.7), lerp(by, tip[1], 0.7)),
                             (bx - side[0] * 0.4, by - side[1] * 0.4)]), fire_mats("red")[1], level=1, ring=False)


def guardian_column(cv, el, ph, stone, acc, top, cx):
    """What the statue floats on: its element streaming down to a point."""
    if el == "水":
        pts = [(cx - 13, top), (cx + 13, top)]
        for j in range(9):
            t = j / 8
            y = lerp(top, 93, t)
            w = lerp(13, 2, t) + 2 * math.sin(ph * 2 + t * 6)
            pts.append((cx + w + math.sin(ph + t * 5) * 3, y))
        pts += [(cx - lerp(13, 2, t) + math.sin(ph + t * 5) * 3 - 2 * math.sin(ph * 2 + t * 6), lerp(top, 93, t))
                for t in [j / 8 for j in range(8, -1, -1)]]
        m = cv.poly(pts)
        cv.fill(m, acc, cv.soft(m, 3, tilt=0.3))
        for j in range(3):
            y = top + 8 + j * 10 + (ph * 6) % 10
            cv.line(cv.stroke([(cx - 8 + j, y), (cx + 6 - j, y + 3)], 1) & m, acc[3])
    elif el == "土":
        for j in range(4):
            y = top + 5 + j * 8.2
            w = 13 - j * 2.8
            off = math.sin(ph + j * 1.7) * 2
            rock = cv.poly([(cx - w + off, y - 3), (cx - w * 0.3 + off, y - 6), (cx + w + off, y - 4),
                            (cx + w * 0.8 + off, y + 4), (cx - w * 0.7 + off, y + 5)])
            cv.fill(rock, stone, cv.soft(rock, 2, tilt=0.35))
            cv.fill(cv.ell(cx + off - w * 0.3, y - 4, w * 0.5, 1.6) & rock, acc, level=2, ring=False)
        cv.fill(cv.poly([(cx - 2, 87), (cx + 2, 87), (cx, 92)]), stone, level=1)
    elif el == "風":
        for j in range(7):
            t = j / 6
            y = lerp(top + 2, 90, t)
            w = lerp(15, 3, t)
            off = math.sin(ph * 2 + t * 4) * 3
            band = cv.ell(cx + off, y, w, 3.2)
            cv.fill(band, acc, cv.ball(cx + off, y - 1, w, 3.5), ring=True)
    else:
        m = teardrop(cv, cx, top + 10, 13, 12, 0) | cv.poly([(cx - 13, top + 10), (cx + 13, top + 10), (cx + 2, 94)])
        flick = [cv.poly([(cx - 9 + k * 6, top + 14), (cx - 12 + k * 6 + math.sin(ph + k) * 4, 88 - k * 5),
                          (cx - 4 + k * 6, top + 18)]) for k in range(3)]
        for f in flick:
            m |= f
        outer, core = fire_mats("red")
        cv.fill(m, outer, cv.soft(m, 3, tilt=0.3))
        c = cv.poly([(cx - 7, top + 6), (cx + 7, top + 6), (cx + 1, 78 + math.sin(ph) * 4)])
        cv.fill(c, core, cv.soft(c, 2), ring=False)


def guardian_crest(cv, el, ph, oy, stone, acc):
    """The ornament on the statue's head that names its element."""
    if el == "水":
        for k, (bx, by) in enumerate(((56, 12), (55, 18))):
            fin = cv.poly([(bx + 3, by - 3 + oy), (bx - 12 + k * 2, by - 8 + k * 5 + oy), (bx - 8, by + 2 + oy),
                           (bx + 2, by + 3 + oy)])
            cv.fill(fin, acc, cv.soft(fin, 1, tilt=0.3))
    elif el == "土":
        for pts in (((50, 14), (43, 9), (41, 2), (46, 7), (55, 10)), ((64, 9), (68, 4), (73, 3), (69, 7), (67, 12))):
            horn = cv.poly([(x, y + oy) for x, y in pts])
            cv.fill(horn, Mat((222, 206, 160)), cv.soft(horn, 1, tilt=0.3))
    elif el == "風":
        for k in range(4):
            a = math.radians(196 + k * 20) + math.sin(ph + k) * 0.06
            b = (58, 13 + oy)
            tip = (b[0] + math.cos(a) * 11, b[1] + math.sin(a) * 11)
            fe = cv.ell((b[0] + tip[0]) / 2, (b[1] + tip[1]) / 2, 6, 2.2, rot=a)
            cv.fill(fe, acc, cv.soft(fe, 1, tilt=0.3))
    else:
        outer, core = fire_mats("red")
        for k, (dx, h) in enumerate(((-5, 5), (0, 7), (5, 5))):
            f = teardrop(cv, 60 + dx, 9 + oy, 3, h + math.sin(ph * 2 + k), -2)
            cv.fill(f, outer, cv.soft(f, 1, tilt=0.3))


def draw_guardian(cv, i, el):
    look = GUARDIAN_LOOK[el]
    stone, acc, gem = look["stone"], look["accent"], look["gem"]
    ph = i / 5 * math.tau
    oy = round(math.sin(ph))
    cx = 60
    guardian_halo(cv, el, ph, stone, acc)
    guardian_column(cv, el, ph, stone, acc, 58 + oy, cx)
    # back arm
    arm_b = cv.stroke([(47, 32 + oy), (42, 44 + oy), (45, 54 + oy)], 7)
    cv.fill(arm_b, stone, cv.soft(arm_b, 2, tilt=0.3) - 0.12)
    # torso: broad chest, girdle
    torso = cv.poly([(44, 27 + oy), (76, 27 + oy), (73, 44 + oy), (68, 60 + oy), (52, 60 + oy), (47, 44 + oy)])
    cv.fill(torso, stone, cv.soft(torso, 4, tilt=0.45))
    girdle = torso & (cv.y >= 53 + oy) & (cv.y < 57 + oy)
    cv.fill(girdle, acc, level=1, ring=False)
    core = cv.poly(star_pts(61, 40 + oy, 5.5, 0.5))
    cv.fill(core, Mat(gem, light=0.6), level=2 + (i % 2), ring=True)
    cv.line(cv.stroke([(50, 31 + oy), (58, 36 + oy)], 1) & torso, stone[0])
    cv.line(cv.stroke([(70, 31 + oy), (64, 36 + oy)], 1) & torso, stone[0])
    # shoulders and head with a crest
    for sx in (47, 73):
        cv.blob(sx, 29 + oy, 7, 5.5, stone)
    if el != "火":
        guardian_crest(cv, el, ph, oy, stone, acc)
    head = cv.ell(61, 15 + oy, 8, 9)
    cv.fill(head, stone, cv.ball(60, 14 + oy, 8.5, 9.5))
    visor = cv.rect(58, 13 + oy, 70, 17 + oy) & head
    cv.fill(visor, stone, level=0, ring=False)
    for ex in (63, 67):
        cv.paint(cv.rect(ex, 14 + oy, ex + 2, 16 + oy), gem)
    if el == "火":
        guardian_crest(cv, el, ph, oy, stone, acc)       # a crown of flames burning on the head
    # front arm holding the orb ahead
    arm = cv.stroke([(73, 31 + oy), (77, 40 + oy), (79, 46 + oy)], 7)
    cv.fill(arm, stone, cv.soft(arm, 2, tilt=0.3))
    r = 6 + (i % 3 == 1) * 0.8 + (i % 3 == 2) * 1.5
    orb = cv.ell(84, 46 + oy, r, r)
    cv.fill(orb, Mat(acc[2], light=0.7, dark=0.4), cv.ball(84, 46 + oy, r, r), glint=0.95)
    cv.blob(79, 48 + oy, 3.2, 3, stone)
    for k in range(3):
        a = ph + k * math.tau / 3
        cv.px(84 + math.cos(a) * (r + 3), 46 + oy + math.sin(a) * (r + 3), gem)


# ---------------------------------------------------------------------------------------------
# The moon boss in three stages of breaking up, and the sun it turns into at the end.
# ---------------------------------------------------------------------------------------------

MOON = Mat((236, 226, 170), light=0.5, dark=0.45)
MOON_GLOW = (250, 246, 210)
SUN = Mat((252, 182, 40), light=0.55, dark=0.4)
RAY = Mat((252, 110, 36), light=0.5)


def moon_face(cv, i, stage):
    cx, cy = 48, 48
    dark = (70, 60, 40)
    # craters
    for x, y, r in ((34, 34, 5), (42, 64, 4), (30, 54, 3), (58, 30, 3.5), (66, 66, 3)):
        m = cv.ell(x, y, r, r * 0.85) & cv.ell(cx, cy, 29.5, 29.5)
        cv.fill(m, MOON, cv.ball(x + r * 0.3, y + r * 0.3, r, r) * 0.6, ring=False)
    ey = 44
    blink = 1 if i == 4 else 0
    for k, ex in enumerate((50, 62)):
        if stage == 0:
            if blink:
                cv.paint(cv.rect(ex - 3, ey, ex + 3, ey + 1), dark)
            else:
                cv.paint(cv.ell(ex, ey, 2.4, 3.5), dark)
                cv.px(ex - 1, ey - 2, (255, 255, 255))
        else:
            col = (200, 30, 40) if stage == 2 else dark
            cv.paint(cv.ell(ex, ey + 0.5, 3, 2.6), (255, 250, 240))
            cv.paint(cv.ell(ex + 1, ey + 1, 1.5, 1.8), col)
            brow = [(ex - 4, ey - 5 + (0 if k == 0 else 2)), (ex + 4, ey - 5 + (2 if k == 0 else 0))]
            cv.paint(cv.stroke(brow, 2), dark)
    my = 57
    if stage == 0:
        cv.paint(cv.stroke([(49, my), (52, my + 2), (55, my + 2), (58, my)], 1), dark)
    else:
        h = 2 + stage * 1.5 + (i % 2)
        mouth = cv.ell(54, my + 1, 5 + stage, h)
        cv.paint(mouth, dark)
        cv.paint(mouth & (cv.y > my + 1 + h * 0.3), (200, 60, 60))
    for bx in (45, 67):
        cv.paint(cv.ell(bx, 52, 2.5, 1.4), (246, 176, 150))


def crack(cv, pts, colour, glow=None):
    m = cv.stroke(pts, 1) & cv.solid
    if glow is not None:
        cv.rgb[dilate(m) & cv.solid & ~m] = glow
    cv.rgb[m] = colour


def draw_moon(cv, i, stage):
    cx, cy = 48, 48
    ph = i / 4
    # pale glow ring
    glow_r = 32 + ph * 4
    ring = cv.ell(cx, cy, glow_r, glow_r) & ~cv.ell(cx, cy, glow_r - 2, glow_r - 2)
    cv.paint(ring & cv.chk, MOON_GLOW if stage < 2 else (240, 140, 120))
    disc = cv.ell(cx, cy, 30, 30)
    if stage >= 1:
        disc &= ~cv.ell(26, 26, 9, 8.5)
    if stage >= 2:
        disc &= ~cv.ell(73, 71, 8.5, 8) & ~cv.poly([(58, 16), (70, 18), (63, 27)])
    cv.fill(disc, MOON, cv.ball(cx, cy, 30, 30), glint=0.99)
    moon_face(cv, i, stage)
    if stage >= 1:
        dark = (90, 70, 40)
        crack(cv, [(33, 32), (36, 37), (33, 41), (40, 47)], dark)
        crack(cv, [(70, 60), (64, 64), (66, 72)], dark)
    if stage >= 2:
        hot = (255, 90, 60)
        crack(cv, [(62, 19), (58, 28), (64, 34), (60, 40)], hot, (150, 40, 30))
        crack(cv, [(20, 52), (30, 50), (34, 58), (42, 60)], hot, (150, 40, 30))
        crack(cv, [(72, 72), (66, 66), (72, 58), (78, 54)], hot, (150, 40, 30))
        # broken-off pieces drifting near the wounds
        for k, (px_, py_) in enumerate(((16, 12), (84, 84), (72, 10))):
            d = ph * 3
            piece = cv.poly([(px_ - 3 - d * (k == 0), py_ - d * (k == 0)), (px_ + 2, py_ - 4), (px_ + 3, py_ + 2),
                             (px_ - 1, py_ + 3 + d * (k == 1))])
            cv.fill(piece, MOON, level=2)
    # small twinkles around
    for k in range(3):
        a = (k / 3 + ph * 0.15) * math.tau
        sparkle(cv, int(cx + math.cos(a) * 40), int(cy + math.sin(a) * 40), 1 + (k == i % 3), MOON_GLOW)


def draw_sun(cv, i):
    cx, cy = 48, 48
    ph = i / 4
    n = 12
    for k in range(n):
        a = (k + ph * 0.5) / n * math.tau
        ln = 41 + (3 if (k + i) % 2 else 0)
        side = (math.sin(a) * 6, -math.cos(a) * 6)
        b = (cx + math.cos(a) * 26, cy + math.sin(a) * 26)
        tip = (cx + math.cos(a + 0.12) * ln, cy + math.sin(a + 0.12) * ln)
        tip = (min(max(tip[0], 2), 93), min(max(tip[1], 2), 93))
        ray = cv.poly([(b[0] + side[0], b[1] + side[1]), tip, (b[0] - side[0], b[1] - side[1])])
        cv.fill(ray, RAY, cv.soft(ray, 1, tilt=0.3))
    corona = cv.ell(cx, cy, 33 + ph * 1.5, 33 + ph * 1.5)
    cv.fill(corona, fire_mats("red")[0], cv.soft(corona, 3, tilt=0.3))
    disc = cv.ell(cx, cy, 30, 30)
    cv.fill(disc, SUN, cv.ball(cx, cy, 30, 30), glint=0.97)
    dark = (120, 40, 10)
    for k, ex in enumerate((50, 62)):
        cv.paint(cv.ell(ex, 44.5, 3.2, 2.8), (255, 255, 230))
        cv.paint(cv.ell(ex + 1, 45, 1.6, 2), dark)
        cv.paint(cv.stroke([(ex - 4, 39 + (0 if k == 0 else 2)), (ex + 4, 39 + (2 if k == 0 else 0))], 2), dark)
    mouth = cv.ell(54, 58, 7, 3.5 + (i % 2))
    cv.paint(mouth, dark)
    cv.paint(mouth & (cv.y < 57.5), (255, 250, 220))
    for bx in (44, 68):
        cv.paint(cv.ell(bx, 52, 2.5, 1.4), (250, 120, 60))


# ---------------------------------------------------------------------------------------------
# Floor furniture: needle balls, laser emitters, wall shooters and magic balls. These are
# never mirrored, so they are drawn symmetric or for their one direction.
# ---------------------------------------------------------------------------------------------

STEEL = Mat((132, 138, 156), light=0.5, dark=0.55)
SPIKE = Mat((196, 200, 214), light=0.5, dark=0.5)
HOUSING = Mat((78, 84, 104), light=0.4)
BRASS = Mat((200, 160, 72), light=0.45)
GEMS = {
    "赤": Mat((232, 52, 60), light=0.6),
    "青": Mat((52, 120, 240), light=0.6),
    "緑": Mat((60, 190, 84), light=0.6),
}


def draw_needle(cv, i):
    cx, cy = 15.5, 15.5
    rot = i / 6 * (math.pi / 4)
    for k in range(8):
        a = rot + k * math.pi / 4
        tip = (cx + math.cos(a) * 14.2, cy + math.sin(a) * 14.2)
        side = (math.sin(a) * 3, -math.cos(a) * 3)
        b = (cx + math.cos(a) * 7, cy + math.sin(a) * 7)
        sp = cv.poly([(b[0] + side[0], b[1] + side[1]), tip, (b[0] - side[0], b[1] - side[1])])
        # each spike is a ridge: the flank turned to the light is bright, the other dark
        lit = side[0] * LIGHT[0] + side[1] * LIGHT[1] > 0
        towards = (cv.x - cx) * side[0] + (cv.y - cy) * side[1] > 0
        v = np.where(towards == lit, 0.85, 0.35)
        cv.fill(sp, SPIKE, v)
    cv.blob(cx, cy, 8.5, 8.5, STEEL, glint=0.97)
    for k in range(4):
        a = rot * 2 + k * math.pi / 2 + math.pi / 4
        cv.px(cx + math.cos(a) * 5, cy + math.sin(a) * 5, STEEL[0])


def orient(m, d):
    """Turns a mask drawn for a right-facing emitter to face d."""
    if d == "L":
        return m[:, ::-1]
    if d == "U":
        return np.rot90(m, 1)
    if d == "D":
        return np.rot90(m, -1)
    return m


LASER_LENS = Mat((240, 50, 70), light=0.65)


def draw_laser(cv, i, d):
    r = Canvas(32, 32)
    charge = [0.2, 0.4, 0.6, 0.8, 1.0, 0.6][i]

    def put(mask, mat, level=None, ring=True, v_boost=0.0):
        m = orient(mask, d)
        if level is not None:
            cv.fill(m, mat, level=level, ring=ring)
        else:
            cv.fill(m, mat, cv.soft(m, 2, tilt=0.3) + v_boost, ring=ring)
        return m

    body = r.poly([(4, 3), (20, 3), (24, 7), (24, 25), (20, 29), (4, 29), (1, 26), (1, 6)])
    put(body, HOUSING)
    plate = r.rect(4, 6, 20, 26)
    put(plate, HOUSING, level=1, ring=True)
    for x, y in ((4, 6), (19, 6), (4, 25), (19, 25)):
        put(r.rect(x, y, x + 1, y + 1), BRASS, level=3, ring=False)
    barrel = r.rect(22, 9, 29, 23)
    put(barrel, STEEL)
    put(r.rect(24, 9, 26, 23), STEEL, level=0, ring=False)
    lens = r.rect(28, 11, 31, 21)
    lens_m = put(lens, LASER_LENS, level=min(3, 1 + int(charge * 2.5)))
    cv.rgb[orient(r.rect(29, 13, 31, 15), d) & lens_m] = LASER_LENS.glint
    # charge gauge: a ring of lights filling up, and a core that glows brighter
    core = r.ell(12, 16, 5.5, 5.5)
    put(core, Mat((60, 20, 30)), level=1)
    glow = r.ell(12, 16, 1.5 + charge * 3.5, 1.5 + charge * 3.5)
    put(glow, LASER_LENS, level=min(3, int(charge * 4)), ring=False)
    lit = int(round(charge * 5))
    for k in range(5):
        y = 8 + k * 4
        put(r.rect(21, y, 22, y + 2), LASER_LENS if k < lit else HOUSING, level=3 if k < lit else 0, ring=False)


def draw_shooter(cv, i, gem):
    plate = cv.poly([(3, 1), (28, 1), (30, 3), (30, 28), (28, 30), (3, 30), (1, 28), (1, 3)])
    cv.fill(plate, HOUSING, cv.soft(plate, 2, tilt=0.35))
    for x, y in ((4, 4), (27, 4), (4, 27), (27, 27)):
        cv.fill(cv.rect(x, y, x + 1, y + 1), gem, level=2, ring=False)
    ring = cv.ell(15.5, 15.5, 11, 11)
    cv.fill(ring, STEEL, cv.ball(15.5, 15.5, 11, 11), glint=0.98)
    # four notches turning around the socket
    for k in range(4):
        a = (k / 4 + i / 16) * math.tau
        notch = cv.ell(15.5 + math.cos(a) * 8.8, 15.5 + math.sin(a) * 8.8, 1.6, 1.6)
        cv.fill(notch, gem, level=2 + (k == i % 4), ring=False)
    sock = cv.ell(15.5, 15.5, 7, 7)
    cv.fill(sock, Mat((40, 36, 48)), level=1)
    pr = 4.5 + [0, 0.6, 1.2, 0.6][i]
    cv.fill(cv.ell(15.5, 15.5, pr, pr), gem, cv.ball(15.5, 15.5, pr, pr) + 0.1 * (i % 2), ring=False, glint=0.95)
    cv.px(14, 13, (255, 255, 255))


def draw_magic_ball(cv, i, gem):
    cx, cy = 15.5, 16
    pulse = [0, 1, 2, 3, 4][i]
    if pulse:
        rr = 12 + pulse * 0.65
        aura = cv.ell(cx, cy, rr, rr) & ~cv.ell(cx, cy, rr - 1.5, rr - 1.5)
        cv.glow(aura & (cv.chk if pulse < 3 else np.ones_like(aura)), gem[3] if pulse % 2 else gem[2])
    orb = cv.ell(cx, cy, 11, 11)
    cv.fill(orb, gem, cv.ball(cx, cy, 11, 11) - 0.15 + pulse * 0.06)
    # a glowing rune star that wakes as it pulses
    star = cv.poly(star_pts(cx + 0.5, cy + 0.5, 5 + pulse * 0.5, 0.45, rot=-math.pi / 2 + pulse * 0.2))
    cv.fill(star & orb, gem, level=3 if pulse else 2, ring=False)
    cv.paint(cv.ell(cx - 4.5, cy - 5, 2.5, 1.6, rot=-0.7), gem.glint)
    cv.px(cx - 1, cy - 8, gem.glint)
    if pulse:
        for k in range(pulse):
            a = (k / max(pulse, 1)) * math.tau + pulse * 0.4
            cv.px(cx + math.cos(a) * 9, cy + math.sin(a) * 9, (255, 255, 255))


# ---------------------------------------------------------------------------------------------
# The sheets
# ---------------------------------------------------------------------------------------------

def _sheet(file, cells, size, draw, *args, outline, height=None):
    """One row of cells facing right, drawn by draw(canvas, cell, *args)."""
    asset = Asset(file, "data", size, height or size, cells, 1, cells)
    return asset, (lambda cv, i: draw(cv, i, *args)), outline


SHEETS = [
    *[_sheet(f"enemy_スライム_{c}.png", 5, 64, draw_slime, SLIME_LOOK[c], outline=SLIME_LOOK[c]["mat"].line)
      for c in ("青", "緑", "赤", "金", "黒")],
    _sheet("enemy_スライムボス_青.png", 5, 64, draw_slime, SLIME_LOOK["ボス"],
           outline=SLIME_LOOK["ボス"]["mat"].line),
    *[_sheet(f"enemy_ビー_{c}.png", 2, 32, draw_bee, BEE_LOOK[c], outline=BEE_LOOK[c][1].line)
      for c in ("黄", "赤")],
    _sheet("enemy_ウィスプボス_茶.png", 3, 64, draw_wisp, outline=(40, 20, 10)),
    *[_sheet(f"enemy_バット_{c}.png", 3, 32, draw_bat, BAT_LOOK[c], outline=BAT_LOOK[c][1].line)
      for c in ("青", "黄")],
    *[_sheet(f"enemy_ブタヌキ_{c}.png", 5, 64, draw_butanuki, BUTANUKI_LOOK[c],
             outline=darker(BUTANUKI_LOOK[c][0], 0.45)) for c in ("青", "黄", "赤")],
    _sheet("enemy_ウィッチ.png", 5, 64, draw_witch, outline=(30, 16, 48)),
    _sheet("enemy_ウィッチ2.png", 9, 64, draw_witch2, outline=(30, 10, 30), height=96),
    _sheet("enemy_モグラ_茶.png", 4, 64, draw_mole, outline=(48, 30, 20)),
    _sheet("enemy_きのこ_緑.png", 5, 64, draw_mushroom, outline=(30, 60, 24)),
    _sheet("enemy_バタフライ.png", 5, 64, draw_butterfly, outline=(34, 14, 50)),
    *[_sheet(f"enemy_シェルダー_{c}.png", 4, 64, draw_shellder, SHELL_LOOK[c],
             outline=darker(SHELL_LOOK[c][0][0], 0.45)) for c in ("緑", "白")],
    _sheet("enemy_ペンギン_青.png", 4, 64, draw_penguin, outline=(16, 24, 60)),
    *[_sheet(f"enemy_火の玉_{c}.png", 4, 32, draw_fireball, hue, outline=fire_mats(hue)[0].line)
      for c, hue in (("赤", "red"), ("青", "blue"))],
    _sheet("enemy_バルーンスライム_青.png", 8, 64, draw_balloon, outline=BALLOON.line),
    _sheet("enemy_スネーク_青.png", 3, 64, draw_snake, outline=(16, 30, 70)),
    _sheet("enemy_ラット_茶.png", 5, 64, draw_rat, outline=(50, 32, 24)),
    _sheet("enemy_ドラゴンヘッド_青.png", 9, 64, draw_dragon, outline=(14, 26, 64)),
    _sheet("enemy_リザード_青.png", 4, 64, draw_lizard, outline=(14, 40, 64)),
    _sheet("enemy_ボマー_赤.png", 4, 64, draw_bomber, outline=(60, 12, 14)),
    _sheet("enemy_目玉_紫.png", 3, 64, draw_eyeball, outline=(40, 16, 56)),
    *[_sheet(f"enemy_ガーディアン_{el}.png", 5, 96, draw_guardian, el,
             outline=darker(GUARDIAN_LOOK[el]["stone"][0], 0.45)) for el in ("水", "土", "風", "火")],
    *[_sheet(f"enemy_ムーン0{k + 1}.png", 5, 96, draw_moon, k, outline=(80, 64, 30)) for k in range(3)],
    _sheet("enemy_サン.png", 5, 96, draw_sun, outline=(110, 30, 10)),
    _sheet("enemy_ニードルトラップ.png", 6, 32, draw_needle, outline=(30, 32, 44)),
    *[_sheet(f"enemy_レーザートラップ{d}.png", 6, 32, draw_laser, d, outline=(20, 20, 32)) for d in "LRDU"],
    *[_sheet(f"enemy_シューター_{c}.png", 4, 32, draw_shooter, GEMS[c], outline=(20, 20, 32))
      for c in ("赤", "青", "緑")],
    *[_sheet(f"enemy_マジックボール_{c}.png", 5, 32, draw_magic_ball, GEMS[c], outline=GEMS[c].line)
      for c in ("赤", "青", "緑")],
]

ASSETS = [s[0] for s in SHEETS]


def generate(out_dir):
    for asset, draw, outline in SHEETS:
        common.save(build(asset, draw, outline), out_dir, asset)
