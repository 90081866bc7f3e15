"""Interface pictures: status bar, digits and labels, cursors, icons, windows, menus, item pictures, darkness masks, floor card, game over and logo."""
from __future__ import annotations

import math
import os

import numpy as np
from PIL import Image, ImageDraw

import common
from common import KEY, Asset, dilate, erode

HERE = os.path.dirname(os.path.abspath(__file__))
GLYPH_FILE = os.path.join(HERE, "..", "..", "content", "ui", "glyphs.txt")

ASSETS = [
    # status bar
    Asset("st_bullet.png", "data", 32, 32, 3, 1, 3, "selected shot badge"),
    Asset("st_status1.png", "data", 62, 22, 1, 1, 1, "MP plate in front of the gauge"),
    Asset("st_status2.png", "data", 162, 22, 1, 1, 1, "plate of the keys, coins and time row"),
    Asset("st_status3.png", "data", 64, 22, 1, 1, 1, "tray of the taken key, box and switch marks"),
    Asset("st_magic_bar.png", "data", 9, 20, 4, 1, 4, "gauge cells: full, infinite, empty, end cap"),
    Asset("st_status4.png", "data", 18, 18, 5, 1, 5, "time, key, coin, open box, switch marks"),
    Asset("st_item.png", "data", 18, 18, 5, 1, 5, "same marks, loaded first into the same slots"),
    Asset("st_font2.png", "data", 9, 16, 15, 1, 15, "small digits of the floor map"),
    Asset("st_font3.png", "data", 12, 15, 13, 1, 13, "status digits"),
    Asset("st_font4.png", "data", 12, 18, 11, 1, 11, "floor number digits"),
    Asset("st_font_jump.png", "data", 24, 18, 1, 1, 1, "weak jump floor mark"),
    Asset("st_font_inertia.png", "data", 40, 18, 1, 1, 1, "slippery floor mark"),
    # floor card (labels and digits are added onto the card, so they sit on black)
    Asset("bg_floorback_blue.png", "data", 640, 480, 1, 1, 1, "floor card backdrop"),
    Asset("st_font_floor.png", "data", 101, 32, 1, 1, 1, "FLOOR, shown at twice its size"),
    Asset("st_font_time.png", "data", 128, 32, 1, 1, 1, "TIME"),
    Asset("st_font_autosave.png", "data", 160, 24, 1, 1, 1, "AUTO SAVE"),
    Asset("st_font5.png", "data", 26, 32, 10, 1, 10, "big digits of the floor card"),
    # field
    Asset("st_field_icon.png", "data", 32, 32, 8, 1, 8, "event balloons over Milte"),
    Asset("st_gameover.png", "data", 340, 80, 1, 1, 1, "game over"),
    Asset("chip_itembox.png", "data", 32, 32, 4, 1, 4, "treasure box opening"),
    Asset("chip_cube.png", "data", 32, 32, 6, 2, 12, "recovery cube and check cube, turning"),
    Asset("pat_item.png", "data", 32, 32, 6, 6, 36, "pickups, switch and key, six frames each"),
    Asset("st_itemicon.png", "data", 32, 32, 8, 4, 32, "item icons by item code"),
    Asset("mask_candle01.png", "data", 480, 480, 1, 1, 1, "darkness: small light"),
    Asset("mask_candle02.png", "data", 480, 480, 1, 1, 1, "darkness: the eternal candle's larger light"),
    # windows and menus
    Asset("st_msg_window01.png", "data", 544, 160, 1, 2, 2, "sign window: frame, body"),
    Asset("st_msg_window02.png", "data", 480, 104, 1, 2, 2, "item and notice window: frame, body"),
    Asset("st_msg_window03.png", "data", 480, 104, 1, 2, 2, "question window: frame, body"),
    Asset("st_config_window.png", "data", 480, 288, 1, 2, 2, "settings window: frame, body"),
    Asset("st_title_window01.png", "data", 288, 176, 1, 1, 1, "title menu frame"),
    Asset("st_title_window02.png", "data", 288, 176, 1, 1, 1, "title menu body"),
    Asset("st_cursor1.png", "data", 48, 16, 1, 1, 1, "menu pointer: a wand with a star"),
    Asset("st_cursor2.png", "data", 48, 48, 6, 1, 6, "collection cursor"),
    Asset("st_cursor3.png", "data", 34, 32, 6, 1, 6, "floor map cursor"),
    Asset("st_map_icon.png", "data", 30, 28, 4, 1, 4, "floor map cells: unknown, visited, cleared, check flag"),
    Asset("st_menu_window.png", "data", 640, 480, 1, 1, 1, "pause menu picture"),
    Asset("st_shop_window01.png", "data", 608, 416, 1, 1, 1, "shop frames"),
    Asset("st_shop_window02.png", "data", 608, 416, 1, 1, 1, "shop panel bodies"),
    Asset("circle_logo.png", "data", 640, 480, 1, 1, 1, "start-up studio mark"),
]

BY_FILE = {a.file: a for a in ASSETS}

# ---------------------------------------------------------------------------------------------
# Colours: every material is a 4-step ramp, dark to light, lit from the top left.
# ---------------------------------------------------------------------------------------------

OUTLINE = (20, 12, 36)
SHADOW = (8, 6, 18)
GOLD = [(112, 68, 22), (178, 122, 40), (232, 184, 72), (255, 238, 156)]
INDIGO = [(18, 16, 48), (32, 28, 80), (48, 42, 116), (74, 66, 156)]
VIOLET = [(62, 28, 96), (102, 52, 154), (150, 92, 210), (200, 156, 242)]
BLAZE = [(128, 30, 14), (206, 64, 22), (250, 134, 40), (255, 216, 120)]
GRAV = [(22, 88, 46), (42, 150, 72), (98, 206, 106), (188, 246, 172)]
MAGI = [(52, 36, 140), (92, 72, 210), (146, 126, 248), (208, 198, 255)]
MPC = [(22, 64, 142), (42, 120, 212), (92, 188, 250), (200, 242, 255)]
RUBY = [(110, 16, 40), (190, 36, 64), (240, 92, 112), (255, 196, 204)]
WOOD = [(70, 36, 22), (114, 62, 34), (158, 98, 54), (200, 142, 88)]
SILVER = [(72, 78, 104), (122, 130, 158), (178, 186, 208), (234, 238, 250)]
CREAM = [(150, 128, 108), (206, 190, 164), (240, 230, 208), (255, 252, 242)]
STONE = [(58, 56, 78), (94, 92, 118), (136, 134, 160), (182, 180, 204)]
EMERALD = [(14, 84, 60), (28, 142, 94), (78, 206, 140), (190, 250, 214)]
AMBER = [(120, 70, 20), (196, 130, 40), (246, 196, 92), (255, 244, 204)]
SKY = [(40, 96, 150), (70, 150, 206), (130, 200, 240), (220, 244, 255)]
WHITE = (255, 255, 255)

BAYER4 = (np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]], float) + 0.5) / 16.0


def bayer(h, w):
    return np.tile(BAYER4, (h // 4 + 1, w // 4 + 1))[:h, :w]


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# ---------------------------------------------------------------------------------------------
# Canvas: masks come from PIL drawing (never anti-aliased), colour goes in through numpy.
# ---------------------------------------------------------------------------------------------

class Canvas:
    def __init__(self, w, h, bg=KEY):
        self.w, self.h = w, h
        self.a = np.empty((h, w, 3), np.uint8)
        self.a[:] = bg
        self.bg = bg
        self.Y, self.X = np.mgrid[0:h, 0:w]
        self.thr = bayer(h, w)

    # -- masks ------------------------------------------------------------------------------
    def _mask(self, fn):
        m = Image.new("L", (self.w, self.h), 0)
        fn(ImageDraw.Draw(m))
        return np.asarray(m) > 0

    def ellipse(self, box):
        return self._mask(lambda d: d.ellipse(box, fill=255))

    def rect(self, box):
        return self._mask(lambda d: d.rectangle(box, fill=255))

    def poly(self, pts):
        return self._mask(lambda d: d.polygon([tuple(p) for p in pts], fill=255))

    def line(self, pts, width=1):
        return self._mask(lambda d: d.line([tuple(p) for p in pts], fill=255, width=width))

    def rounded(self, box, r):
        return self._mask(lambda d: d.rounded_rectangle(box, radius=r, fill=255))

    def circle(self, cx, cy, r):
        return self.ellipse((cx - r, cy - r, cx + r, cy + r))

    def solid(self):
        return ~np.all(self.a == np.array(self.bg, np.uint8), axis=2)

    # -- colour -----------------------------------------------------------------------------
    def put(self, m, colour):
        self.a[m] = colour

    def levels(self, m, val, ramp, dith=0.5, win=None):
        """Quantises val (over the window win of the canvas) into the ramp's steps, dithered at the seams."""
        ys, xs = win if win is not None else (slice(0, self.h), slice(0, self.w))
        lvl = np.floor(np.clip(val, 0, 1) * (len(ramp) - 0.001) + (self.thr[ys, xs] - 0.5) * dith)
        lvl = np.clip(lvl, 0, len(ramp) - 1).astype(int)
        sub = m[ys, xs]
        self.a[ys, xs][sub] = np.array(ramp, np.uint8)[lvl[sub]]

    def shade(self, m, ramp, mode="sphere", dith=0.5, light=(0.3, 0.28), bias=0.0):
        """Fills a mask with a ramp lit from the top left."""
        if not m.any():
            return
        ys, xs = np.nonzero(m)
        x0, x1, y0, y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
        win = (slice(y0, y1), slice(x0, x1))
        X, Y = self.X[win] + 0.5, self.Y[win] + 0.5
        if mode == "sphere":
            lx, ly = x0 + light[0] * (x1 - x0), y0 + light[1] * (y1 - y0)
            d = np.hypot(X - lx, Y - ly)
            val = 1.08 - d / max(d[m[win]].max(), 1.0) * 1.1
        elif mode == "vertical":
            val = 1.0 - (Y - y0) / max(y1 - y0, 1)
        elif mode == "diag":
            val = 1.0 - ((X - x0) / max(x1 - x0, 1) + (Y - y0) / max(y1 - y0, 1)) / 2
        else:  # flat
            val = np.full(X.shape, 0.55)
        self.levels(m, val + bias, ramp, dith, win)

    def bevel(self, m, ramp, base=1):
        """Flat fill with a light top-left rim and a dark bottom-right rim."""
        self.put(m, ramp[base])
        up = np.zeros_like(m)
        up[1:, :] = m[:-1, :]
        left = np.zeros_like(m)
        left[:, 1:] = m[:, :-1]
        down = np.zeros_like(m)
        down[:-1, :] = m[1:, :]
        right = np.zeros_like(m)
        right[:, :-1] = m[:, 1:]
        self.put(m & ~(down & right), ramp[0])
        self.put(m & ~(up & left), ramp[min(base + 2, len(ramp) - 1)])

    def edge(self, m, colour):
        """Paints the inner one-pixel rim of a mask (an inner outline)."""
        self.put(m & ~erode(m), colour)

    def outline(self, colour=OUTLINE):
        s = self.solid()
        self.put(dilate(s) & ~s, colour)

    def dot(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.a[int(y), int(x)] = colour

    def twinkle(self, x, y, colour, arm=1, centre=WHITE):
        for k in range(1, arm + 1):
            for dx, dy in ((k, 0), (-k, 0), (0, k), (0, -k)):
                self.dot(x + dx, y + dy, colour)
        self.dot(x, y, centre)

    def paste(self, other, x, y):
        """Copies the non-background pixels of another canvas."""
        s = other.solid()
        h, w = s.shape
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.w, x + w), min(self.h, y + h)
        if x1 <= x0 or y1 <= y0:
            return
        sub = s[y0 - y:y1 - y, x0 - x:x1 - x]
        self.a[y0:y1, x0:x1][sub] = other.a[y0 - y:y1 - y, x0 - x:x1 - x][sub]

    def image(self):
        return Image.fromarray(self.a, "RGB")


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = rot + math.pi * k / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---------------------------------------------------------------------------------------------
# Lettering: blocky glyphs from content/ui/glyphs.txt, and IPAGothic for Japanese words.
# ---------------------------------------------------------------------------------------------

def load_glyphs(path=GLYPH_FILE):
    glyphs, name, rows = {}, None, []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("#") and name is None or not line.strip():
                continue
            if line.startswith("= "):
                if name is not None:
                    glyphs[name] = np.array([[c == "#" for c in r] for r in rows], bool)
                name, rows = line[2:].strip(), []
            else:
                rows.append(line.strip())
    if name is not None:
        glyphs[name] = np.array([[c == "#" for c in r] for r in rows], bool)
    return glyphs


GLYPHS = load_glyphs()


def glyph_mask(name, bw, bh):
    g = GLYPHS[name]
    return np.kron(g, np.ones((bh, bw), bool))


def text_mask(text, bw, bh, gap, space=None, suffix=""):
    """A run of glyphs blown up to bw x bh blocks, `gap` pixels apart."""
    parts = []
    height = max(GLYPHS[(c + suffix) if (c + suffix) in GLYPHS else c].shape[0] for c in text if c != " ") * bh
    for k, c in enumerate(text):
        if c == " ":
            parts.append(np.zeros((height, space if space is not None else 3 * bw), bool))
        else:
            g = glyph_mask((c + suffix) if (c + suffix) in GLYPHS else c, bw, bh)
            pad = np.zeros((height, g.shape[1]), bool)
            pad[:g.shape[0]] = g
            parts.append(pad)
        if k < len(text) - 1:
            parts.append(np.zeros((height, gap), bool))
    return np.concatenate(parts, axis=1)


def jp_mask(text, size):
    """Japanese words drawn with IPAGothic, thresholded to hard pixels."""
    f = common.font(size)
    l, t, r, b = f.getbbox(text)
    img = Image.new("L", (r + 2, b + 2), 0)
    ImageDraw.Draw(img).text((0, 0), text, font=f, fill=255)
    m = np.asarray(img) > 110
    ys, xs = np.nonzero(m)
    return m[ys.min():ys.max() + 1, xs.min():xs.max() + 1]


def place(cv, m, x, y):
    """A small mask placed into a canvas-sized mask at (x, y)."""
    out = np.zeros((cv.h, cv.w), bool)
    h, w = m.shape
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(cv.w, x + w), min(cv.h, y + h)
    if x1 > x0 and y1 > y0:
        out[y0:y1, x0:x1] = m[y0 - y:y1 - y, x0 - x:x1 - x]
    return out


def draw_lettering(cv, m, ramp, outline=OUTLINE, shadow=None):
    """Letters shaded top-light with a dark rim and an optional drop shadow."""
    if shadow is not None:
        sh = np.zeros_like(m)
        sh[1:, 1:] = m[:-1, :-1]
        sh = dilate(sh) if outline is not None else sh
        cv.put(sh & ~m, shadow)
    if outline is not None:
        cv.put(dilate(m) & ~m, outline)
    cv.shade(m, ramp, "vertical", dith=0.35)


# ---------------------------------------------------------------------------------------------
# Panels in the magical-book style: deep blue-violet bodies, gold trim with gem corners.
# ---------------------------------------------------------------------------------------------

BODY_TOP = (46, 40, 110)
BODY_BOTTOM = (20, 18, 58)


def body_fill(cv, m, seed, top=BODY_TOP, bottom=BODY_BOTTOM, specks=True):
    """Vertical deep-blue gradient, dithered between eight tones, with faint star dust."""
    if not m.any():
        return
    ys = np.nonzero(m)[0]
    y0, y1 = ys.min(), ys.max() + 1
    tones = [mix(top, bottom, k / 7) for k in range(8)]
    t = (cv.Y + 0.5 - y0) / max(y1 - y0, 1)
    lvl = np.clip(np.floor(t * 7.999 + (cv.thr - 0.5)), 0, 7).astype(int)
    cv.a[m] = np.array(tones, np.uint8)[lvl[m]]
    if specks:
        rnd = common.rng(seed)
        pts = int(m.sum() / 900)
        for _ in range(pts):
            x, y = rnd.randrange(cv.w), rnd.randrange(cv.h)
            if m[y, x]:
                c = mix(cv.a[y, x], (170, 160, 255), rnd.choice((0.25, 0.4)))
                cv.dot(x, y, c)


def ring_at(cv, box, k):
    """Pixels k steps inside the border of box (x0, y0, x1, y1 inclusive), split top-left / bottom-right."""
    x0, y0, x1, y1 = box
    tl_m = np.zeros((cv.h, cv.w), bool)
    br_m = np.zeros((cv.h, cv.w), bool)
    sx0, sy0, sx1, sy1 = max(0, x0), max(0, y0), min(cv.w, x1 + 1), min(cv.h, y1 + 1)
    if sx1 <= sx0 or sy1 <= sy0:
        return tl_m, br_m
    X, Y = cv.X[sy0:sy1, sx0:sx1], cv.Y[sy0:sy1, sx0:sx1]
    dl, dr, dt, db = X - x0, x1 - X, Y - y0, y1 - Y
    d = np.minimum(np.minimum(dl, dr), np.minimum(dt, db))
    m = d == k
    tl = np.minimum(dl, dt) <= np.minimum(dr, db)
    tl_m[sy0:sy1, sx0:sx1] = m & tl
    br_m[sy0:sy1, sx0:sx1] = m & ~tl
    return tl_m, br_m


def gold_border(cv, box, gem=MPC, corners=True, thin=False):
    """Outline, bevelled gold band, inner violet hairline, and gem studs on the corners."""
    rings = [(OUTLINE, OUTLINE), (GOLD[3], GOLD[1]), (GOLD[2], GOLD[1]), (GOLD[1], GOLD[3]), (OUTLINE, OUTLINE),
             (VIOLET[2], VIOLET[1])]
    if thin:
        rings = [(OUTLINE, OUTLINE), (GOLD[3], GOLD[1]), (GOLD[1], GOLD[2]), (OUTLINE, OUTLINE)]
    for k, (lc, dc) in enumerate(rings):
        a, b = ring_at(cv, box, k)
        cv.put(a, lc)
        cv.put(b, dc)
    if corners:
        x0, y0, x1, y1 = box
        for cx, cy in ((x0 + 3, y0 + 3), (x1 - 3, y0 + 3), (x0 + 3, y1 - 3), (x1 - 3, y1 - 3)):
            stud(cv, cx, cy, gem, 5 if not thin else 4)


def stud(cv, cx, cy, gem, r=5):
    """A gold diamond with a round gem in it."""
    d = cv.poly([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)])
    cv.put(dilate(d) & ~d, OUTLINE)
    cv.shade(d, GOLD, "diag", dith=0.3)
    g = cv.circle(cx, cy, max(1, r // 2 - 0))
    cv.put(dilate(g) & ~g & d, GOLD[0])
    cv.shade(g, gem, "sphere", dith=0.0)
    cv.dot(cx - 1, cy - 1, gem[3])


def window_frame(w, h, gem=MPC, thin=False, seed="frame"):
    """Frame cell: gold border only, key green inside."""
    cv = Canvas(w, h)
    gold_border(cv, (0, 0, w - 1, h - 1), gem, thin=thin)
    # little gold flourishes halfway along the top and bottom edges
    for y, s in ((0, 1), (h - 1, -1)):
        cx = w // 2
        d = cv.poly([(cx - 7, y + s * 2), (cx, y + s * 2 - s * 4), (cx + 7, y + s * 2), (cx, y + s * 2 + s * 4)])
        cv.put(dilate(d) & ~d, OUTLINE)
        cv.shade(d, GOLD, "diag", dith=0.3)
        cv.dot(cx, y + s * 2, gem[3])
    return cv


def window_body(w, h, seed):
    """Body cell: an opaque rectangle (it is drawn half-transparent under the frame)."""
    cv = Canvas(w, h)
    body_fill(cv, np.ones((h, w), bool), seed)
    return cv


def stack(*cvs):
    h = sum(c.h for c in cvs)
    img = Image.new("RGB", (cvs[0].w, h), KEY)
    y = 0
    for c in cvs:
        img.paste(c.image(), (0, y))
        y += c.h
    return img


def strip(cells):
    w = sum(c.w for c in cells)
    img = Image.new("RGB", (w, cells[0].h), KEY)
    x = 0
    for c in cells:
        img.paste(c.image(), (x, 0))
        x += c.w
    return img


def grid_sheet(asset, cell_fn):
    return common.sheet(asset, lambda i: cell_fn(i).image())


def framed_panel(cv, box, seed, gem=MPC, title=None, thin=False, ribbon_on_border=False):
    """An opaque panel: body, gold border, and an optional title on a ribbon, inside the top
    edge or (where the panel's contents start right below its edge) across the border."""
    x0, y0, x1, y1 = box
    body_fill(cv, cv.rect(box), seed)
    gold_border(cv, box, gem, thin=thin)
    if title:
        m = jp_mask(title, 16)
        tw, th = m.shape[1], m.shape[0]
        rx0, rx1 = (x0 + x1) // 2 - tw // 2 - 14, (x0 + x1) // 2 + tw // 2 + 14
        ry0 = y0 - (th + 7) // 2 if ribbon_on_border else y0 + 6
        rib = cv.rect((rx0, ry0, rx1, ry0 + th + 7))
        cv.put(dilate(rib) & ~rib, OUTLINE)
        body_fill(cv, rib, seed + "rib", top=(92, 54, 150), bottom=(58, 30, 104), specks=False)
        cv.put(cv.rect((rx0, ry0, rx1, ry0)), VIOLET[3])
        for sx in (rx0 + 5, rx1 - 5):
            stud(cv, sx, ry0 + (th + 7) // 2, gem, 3)
        tm = place(cv, m, (x0 + x1) // 2 - tw // 2, ry0 + 4)
        draw_lettering(cv, tm, GOLD, outline=None, shadow=SHADOW)


# ---------------------------------------------------------------------------------------------
# Status bar
# ---------------------------------------------------------------------------------------------

SHOT_RAMPS = [BLAZE, GRAV, MAGI]


def shot_symbol(cv, kind, cx, cy, r):
    """Flame, swirl or star drawn light on a shot orb."""
    light = [(255, 236, 200), (226, 255, 214), (240, 236, 255)][kind]
    mid = SHOT_RAMPS[kind][3]
    if kind == 0:
        pts = [(cx + r * 0.1, cy - r * 1.0), (cx + r * 0.3, cy - r * 0.45), (cx + r * 0.62, cy - r * 0.72),
               (cx + r * 0.72, cy - r * 0.05), (cx + r * 0.55, cy + r * 0.5), (cx + r * 0.2, cy + r * 0.75),
               (cx - r * 0.25, cy + r * 0.75), (cx - r * 0.6, cy + r * 0.45), (cx - r * 0.68, cy - r * 0.05),
               (cx - r * 0.42, cy - r * 0.55), (cx - r * 0.22, cy - r * 0.2)]
        f = cv.poly(pts)
        cv.put(dilate(f) & ~f, SHOT_RAMPS[0][0])
        cv.put(f, (255, 196, 80))
        inner = cv.poly([(cx, cy - r * 0.3), (cx + r * 0.36, cy + r * 0.22), (cx + r * 0.2, cy + r * 0.6),
                         (cx - r * 0.2, cy + r * 0.6), (cx - r * 0.36, cy + r * 0.22)])
        cv.put(inner, light)
    elif kind == 1:
        for k in range(3):
            a0 = k * 2 * math.pi / 3
            pts = []
            for s in range(9):
                a = a0 + s * 0.28
                rr = r * (0.15 + 0.09 * s)
                pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
            cv.put(cv.line(pts, 2), mid)
        cv.put(cv.circle(cx, cy, max(1, r // 4)), light)
    else:
        s = cv.poly(star_points(cx, cy, r * 0.95, r * 0.42, 5))
        cv.put(s, mid)
        cv.put(cv.poly(star_points(cx, cy, r * 0.5, r * 0.22, 5)), light)


def shot_orb(cv, kind, cx, cy, r, rim=True):
    ramp = SHOT_RAMPS[kind]
    if rim:
        ring = cv.circle(cx, cy, r)
        cv.shade(ring, GOLD, "sphere", dith=0.3)
        r -= 2
    orb = cv.circle(cx, cy, r)
    cv.shade(orb, ramp, "sphere", dith=0.45, bias=-0.05)
    shot_symbol(cv, kind, cx, cy, r - 2)
    cv.dot(cx - r // 2, cy - r // 2 - 1, WHITE)
    cv.dot(cx - r // 2 + 1, cy - r // 2 - 1, ramp[3])


def st_bullet(i):
    cv = Canvas(32, 32)
    shot_orb(cv, i, 15, 15, 14)
    cv.outline()
    return cv


def st_status1():
    """The MP plate: "MP" in gold and a dark well for the two digits at (29, 6)."""
    cv = Canvas(62, 22)
    plate = cv.rounded((1, 0, 61, 21), 4) | cv.rect((40, 0, 61, 21))
    body_fill(cv, plate, "st_status1", specks=False)
    cv.edge(plate, OUTLINE)
    inner = erode(plate)
    a, b = ring_at(cv, (1, 0, 61, 21), 1)
    cv.put(a & inner, GOLD[3])
    cv.put(b & inner, GOLD[1])
    well = cv.rect((27, 4, 54, 20))
    cv.put(well, (10, 10, 30))
    cv.put(ring_at(cv, (27, 4, 54, 20), 0)[0], OUTLINE)
    cv.put(ring_at(cv, (27, 4, 54, 20), 0)[1], INDIGO[3])
    mp = place(cv, text_mask("MP", 2, 2, 1), 4, 4)
    draw_lettering(cv, mp, MPC, outline=None, shadow=SHADOW)
    # the plate ends in a gold bar where the gauge begins
    cv.put(cv.rect((59, 1, 61, 20)), GOLD[2])
    cv.put(cv.rect((61, 1, 61, 20)), GOLD[1])
    return cv


def st_status2():
    cv = Canvas(162, 22)
    m = cv.rounded((0, 0, 161, 21), 4)
    body_fill(cv, m, "st_status2", specks=False)
    cv.edge(m, OUTLINE)
    a, b = ring_at(cv, (0, 0, 161, 21), 1)
    cv.put(a & erode(m), GOLD[3])
    cv.put(b & erode(m), GOLD[1])
    return cv


def st_status3():
    cv = Canvas(64, 22)
    m = cv.rounded((0, 0, 63, 21), 4)
    body_fill(cv, m, "st_status3", specks=False)
    cv.edge(m, OUTLINE)
    a, b = ring_at(cv, (0, 0, 63, 21), 1)
    cv.put(a & erode(m), GOLD[3])
    cv.put(b & erode(m), GOLD[1])
    return cv


def magic_bar(i):
    """Gauge cells tile every 9 pixels: gold rails top and bottom, a crystal in between."""
    cv = Canvas(9, 20)
    if i == 3:
        cap = cv.rounded((0, 0, 6, 19), 3)
        cv.shade(cap, GOLD, "diag", dith=0.3)
        cv.edge(cap, OUTLINE)
        cv.put(cv.rect((0, 1, 0, 18)), OUTLINE)
        cv.put(cv.rect((2, 5, 3, 14)), MPC[2])
        cv.dot(2, 5, MPC[3])
        return cv
    cv.put(cv.rect((0, 0, 8, 0)), OUTLINE)
    cv.put(cv.rect((0, 19, 8, 19)), OUTLINE)
    cv.put(cv.rect((0, 1, 8, 1)), GOLD[3])
    cv.put(cv.rect((0, 18, 8, 18)), GOLD[1])
    cv.put(cv.rect((0, 2, 0, 17)), OUTLINE)
    cell = cv.rect((1, 2, 8, 17))
    if i == 2:
        body_fill(cv, cell, "bar-empty", top=(30, 26, 70), bottom=(14, 12, 36), specks=False)
        cv.put(cv.rect((1, 2, 8, 2)), (8, 6, 20))
        return cv
    ramp = MPC if i == 0 else [(150, 60, 20), (232, 140, 40), (255, 210, 90), (255, 250, 210)]
    cv.shade(cell, ramp, "vertical", dith=0.6)
    cv.put(cv.rect((2, 3, 2, 9)), ramp[3])
    cv.put(cv.rect((8, 2, 8, 17)), ramp[0])
    if i == 1:
        cv.dot(5, 6, WHITE)
        cv.dot(4, 12, (255, 240, 255))
    return cv


def mark_icon(i, size=18):
    """Small marks of the status bar: 0 time, 1 key, 2 coin, 3 open box, 4 switch."""
    cv = Canvas(size, size)
    if i == 0:
        face = cv.circle(8, 9, 7)
        cv.shade(face, CREAM, "sphere", dith=0.3)
        rim = face & ~erode(erode(face))
        cv.shade(rim, GOLD, "diag", dith=0.2)
        cv.put(cv.line([(8, 9), (8, 5)], 1), OUTLINE)
        cv.put(cv.line([(8, 9), (11, 10)], 1), OUTLINE)
        cv.dot(8, 9, RUBY[1])
        cv.put(cv.rect((7, 0, 9, 1)), GOLD[2])
    elif i == 1:
        small_key(cv)
    elif i == 2:
        coin(cv, 8, 8, 7)
    elif i == 3:
        chest(cv, 0, 2, 17, 3, small=True)
    else:
        switch_shape(cv, 9, 9, 7, 0)
    cv.outline()
    return cv


def key_shape(cv, x, y, s, ramp):
    """A key lying diagonally, bow at the top left, bit at the bottom right, in an s x s box."""
    r = max(2, s // 4)
    bow = cv.circle(x + r, y + r, r)
    hole = cv.circle(x + r, y + r, max(0, r // 2 - (1 if s < 16 else 0)))
    shaft = cv.line([(x + r + 1, y + r + 1), (x + s - 2, y + s - 2)], max(2, s // 8))
    bit1 = cv.line([(x + s * 0.62, y + s * 0.62), (x + s * 0.46, y + s * 0.80)], max(2, s // 8))
    bit2 = cv.line([(x + s * 0.80, y + s * 0.80), (x + s * 0.64, y + s * 0.96)], max(2, s // 8))
    m = (bow | shaft | bit1 | bit2) & ~hole
    cv.shade(m, ramp, "diag", dith=0.3)
    cv.put(hole & cv.circle(x + r, y + r, r + 1), KEY if cv.bg == KEY else cv.bg)
    cv.dot(x + r - 1, y + 1, ramp[3])


def small_key(cv):
    """The key at 18 x 18: ring bow on the left, two teeth hanging from the shaft."""
    bow = cv.circle(5, 7, 4) & ~cv.rect((4, 6, 5, 7))
    shaft = cv.rect((9, 6, 16, 8))
    teeth = cv.rect((12, 9, 13, 12)) | cv.rect((15, 9, 16, 11))
    m = bow | shaft | teeth
    cv.shade(m, GOLD, "diag", dith=0.2, bias=0.1)
    cv.put(cv.rect((9, 8, 16, 8)), GOLD[1])
    cv.dot(3, 4, GOLD[3])


def coin(cv, cx, cy, r):
    """A gold coin: bevelled rim, flat face, a raised star."""
    m = cv.circle(cx, cy, r)
    cv.put(m, GOLD[1])
    cv.put(m & (cv.X + cv.Y < cx + cy) & ~cv.circle(cx, cy, r - 1), GOLD[3])
    face = cv.circle(cx, cy, max(1, r - 1 - (r > 8)))
    cv.shade(face, GOLD, "sphere", dith=0.3, bias=-0.08)
    s = cv.poly(star_points(cx, cy, r * 0.62, r * 0.27, 5))
    sh = np.zeros_like(s)
    sh[1:, 1:] = s[:-1, :-1]
    cv.put(sh & face & ~s, GOLD[0])
    cv.put(s, GOLD[3])


def chest(cv, x, y, w, stage, small=False):
    """A treasure box in a w-wide box: stage 0 shut .. 3 wide open."""
    h = int(w * 0.8)
    body = cv.rect((x + 1, y + h * 0.45, x + w - 1, y + h))
    lid_y = y + h * 0.45
    if stage == 3:
        back = cv.rect((x + 2, y + 1, x + w - 2, lid_y))
        cv.shade(back, WOOD, "vertical", dith=0.4, bias=-0.3)
        cv.put(cv.rect((x + 2, y + 1, x + w - 2, y + 2)), GOLD[2])
        inside = cv.rect((x + 2, lid_y, x + w - 2, lid_y + 2))
        cv.put(inside, (30, 16, 14))
    cv.shade(body, WOOD, "diag", dith=0.4)
    band = cv.rect((x + 1, y + h * 0.45, x + w - 1, y + h * 0.45 + 1))
    cv.put(band, GOLD[2])
    for bx in (x + 3, x + w - 4):
        cv.put(cv.rect((bx, lid_y, bx + (1 if small else 2), y + h)), GOLD[1])
    if stage < 3:
        lift = [0, 3, 6][stage]
        lid = cv.rounded((x + 1, y + 2 - lift, x + w - 1, lid_y - 1 - lift), max(2, w // 6))
        lid &= cv.Y <= lid_y - 1 - lift
        cv.shade(lid, WOOD, "vertical", dith=0.4, bias=0.2)
        cv.put(cv.rect((x + w // 2 - 1, y + 2 - lift, x + w // 2 + 1, lid_y - 1 - lift)) & lid, GOLD[2])
        if stage > 0:
            glow = cv.rect((x + 2, lid_y - lift, x + w - 2, lid_y - 1))
            cv.put(glow, GOLD[3])
            cv.put(cv.rect((x + 4, lid_y - lift + 1, x + w - 4, lid_y - 1)), (255, 252, 226))
    if stage == 0:
        lock = cv.rect((x + w // 2 - 1, lid_y - 1, x + w // 2 + 1, lid_y + 2))
        cv.put(lock, GOLD[3])
        cv.dot(x + w // 2, lid_y + 1, OUTLINE)


def switch_shape(cv, cx, cy, r, frame):
    """A round magic switch: a gold socket holding an orb that pulses."""
    base = cv.rect((cx - r, cy + r // 2, cx + r, cy + r))
    cv.shade(base, STONE, "diag", dith=0.3)
    cv.put(cv.rect((cx - r, cy + r // 2, cx + r, cy + r // 2)), GOLD[2])
    orb_r = max(2, r * 2 // 3)
    orb = cv.circle(cx, cy, orb_r)
    pulse = [0.0, 0.1, 0.2, 0.25, 0.2, 0.1][frame % 6]
    cv.shade(orb, RUBY, "sphere", dith=0.4, bias=pulse)
    cv.dot(cx - orb_r // 2, cy - orb_r // 2, WHITE)


# -- digits -------------------------------------------------------------------------------

def digit_cell(w, h, name, bw, bh, ramp, x, y, outline=True, shadow=True, suffix=""):
    cv = Canvas(w, h)
    m = place(cv, glyph_mask(name + suffix, bw, bh), x, y)
    draw_lettering(cv, m, ramp, outline=OUTLINE if outline else None, shadow=SHADOW if shadow else None)
    return cv


DIGIT_WHITE = [(150, 160, 210), (200, 208, 240), (236, 240, 255), (255, 255, 255)]


def st_font2(i):
    """Floor map digits (3 x 5 blocks doubled). 10+11 read "100", 12 is "?", 13+14 a crown."""
    cv = Canvas(9, 16)
    if i < 10:
        m = place(cv, glyph_mask(f"{i}s", 2, 2), 1, 3)
    elif i in (10, 11):
        # "100" squeezed across two cells: narrow 1-wide blocks
        pair = np.concatenate([glyph_mask("1s", 1, 2), np.zeros((10, 1), bool), glyph_mask("0s", 1, 2),
                               np.zeros((10, 1), bool), glyph_mask("0s", 1, 2), np.zeros((10, 1), bool)], axis=1)
        both = np.zeros((16, 18), bool)
        both[3:13, 3:3 + pair.shape[1]] = pair
        m = both[:, (i - 10) * 9:(i - 10) * 9 + 9]
    elif i == 12:
        m = place(cv, glyph_mask("?s", 2, 2), 1, 3)
    else:
        both = Canvas(18, 16)
        crown = both.poly([(3, 12), (2, 4), (6, 8), (9, 2), (12, 8), (16, 4), (15, 12)])
        m = crown[:, (i - 13) * 9:(i - 13) * 9 + 9]
        cv.put(dilate(m) & ~m, OUTLINE)
        cv.shade(m, GOLD, "vertical", dith=0.3)
        return cv
    cv.put(dilate(m) & ~m, OUTLINE)
    cv.shade(m, DIGIT_WHITE, "vertical", dith=0.3)
    return cv


def st_font3(i):
    """Status digits, gold-white with a drop shadow; 11+12 together draw the infinity sign."""
    cv = Canvas(12, 15)
    ramp = [(178, 140, 70), (232, 200, 110), (255, 240, 180), (255, 255, 240)]
    if i < 10:
        m = place(cv, glyph_mask(str(i), 2, 2), 0, 0)
        draw_lettering(cv, m, ramp, outline=None, shadow=SHADOW)
        return cv
    if i == 10:
        return cv
    both = Canvas(24, 15)
    loops = both.ellipse((2, 3, 12, 12)) & ~both.ellipse((5, 6, 9, 9))
    loops |= both.ellipse((11, 3, 21, 12)) & ~both.ellipse((14, 6, 18, 9))
    both.put(dilate(loops) & ~loops, OUTLINE)
    both.shade(loops, [(200, 120, 40), (250, 180, 60), (255, 226, 120), (255, 250, 220)], "vertical", dith=0.3)
    cv.a[:] = both.a[:, (i - 11) * 12:(i - 11) * 12 + 12]
    return cv


def st_font4(i):
    """Floor number digits with a full outline; glyph 10 is a small "F" for floor."""
    cv = Canvas(12, 18)
    ramp = [(120, 140, 220), (170, 196, 250), (220, 236, 255), (255, 255, 255)]
    if i < 10:
        m = place(cv, glyph_mask(str(i), 2, 2), 1, 2)
    else:
        m = place(cv, glyph_mask("F", 2, 2), 1, 2)
        ramp = GOLD
    draw_lettering(cv, m, ramp, outline=OUTLINE, shadow=None)
    return cv


# -- floor condition marks -----------------------------------------------------------------

def badge(cv, tint):
    m = cv.rounded((0, 0, cv.w - 1, cv.h - 1), 4)
    body_fill(cv, m, "badge", top=mix(BODY_TOP, tint, 0.3), bottom=mix(BODY_BOTTOM, tint, 0.2), specks=False)
    cv.edge(m, OUTLINE)
    a, b = ring_at(cv, (0, 0, cv.w - 1, cv.h - 1), 1)
    cv.put(a & erode(m), GOLD[3])
    cv.put(b & erode(m), GOLD[1])


def st_font_jump():
    """Weak jump: a short arrow up pressed under a heavy bar."""
    cv = Canvas(24, 18)
    badge(cv, (160, 60, 60))
    bar = cv.rect((5, 4, 18, 5))
    cv.put(bar, SILVER[3])
    cv.put(cv.rect((5, 5, 18, 5)), SILVER[1])
    arrow = cv.poly([(11.5, 7), (16, 11), (13, 11), (13, 14), (10, 14), (10, 11), (7, 11)])
    cv.shade(arrow, RUBY, "vertical", dith=0.2, bias=0.2)
    cv.put(dilate(arrow) & ~arrow & erode(erode(cv.rounded((0, 0, 23, 17), 4))) & ~bar, OUTLINE)
    return cv


def st_font_inertia():
    """Slippery floor: a sliding foot with speed streaks over an icy line."""
    cv = Canvas(40, 18)
    badge(cv, (60, 130, 200))
    cv.put(cv.rect((4, 13, 35, 13)), SKY[3])
    cv.put(cv.rect((4, 14, 35, 14)), SKY[1])
    for y, x0, x1 in ((5, 5, 13), (8, 3, 11), (11, 6, 14)):
        cv.put(cv.rect((x0, y, x1, y)), SKY[2])
    shoe = cv.poly([(18, 5), (24, 5), (25, 9), (33, 10), (34, 12), (18, 12)])
    cv.shade(shoe, [(120, 40, 60), (180, 60, 80), (232, 110, 120), (255, 200, 200)], "diag", dith=0.2)
    cv.put(dilate(shoe) & ~shoe & (cv.Y < 13), OUTLINE)
    cv.put(cv.rect((34, 6, 36, 6)), SKY[3])
    cv.put(cv.rect((35, 8, 37, 8)), SKY[2])
    return cv


# ---------------------------------------------------------------------------------------------
# Floor card: a deep-blue backdrop, with light-on-black labels and digits added over it.
# ---------------------------------------------------------------------------------------------

CARD_RAMP = [(70, 90, 150), (130, 160, 220), (200, 220, 255), (255, 255, 255)]
CARD_GLOW = (26, 30, 70)


def glow_letters(cv, m, ramp=CARD_RAMP, glow=CARD_GLOW):
    """Light letters on black with a dim one-pixel halo (adds a soft edge on the card)."""
    cv.put(dilate(m) & ~m, glow)
    cv.shade(m, ramp, "vertical", dith=0.35, bias=0.15)
    # a brighter top edge on every block row
    up = np.zeros_like(m)
    up[1:, :] = m[:-1, :]
    cv.put(m & ~up, ramp[3])


def st_font5(i):
    cv = Canvas(26, 32, bg=(0, 0, 0))
    m = place(cv, glyph_mask(str(i), 4, 4), 3, 2)
    glow_letters(cv, m)
    return cv


def st_font_floor():
    cv = Canvas(101, 32, bg=(0, 0, 0))
    m = text_mask("FLOOR", 3, 4, 6)
    glow_letters(cv, place(cv, m, (101 - m.shape[1]) // 2, 2))
    return cv


def st_font_time():
    cv = Canvas(128, 32, bg=(0, 0, 0))
    m = text_mask("TIME", 4, 4, 6)
    glow_letters(cv, place(cv, m, 2, 2))
    # a small gold diamond leading to the digits
    d = cv.poly([(116, 11), (121, 16), (116, 21), (111, 16)])
    cv.shade(d, [(90, 60, 20), (170, 120, 40), (230, 190, 90), (255, 240, 170)], "diag", dith=0.2)
    return cv


def st_font_autosave():
    cv = Canvas(160, 24, bg=(0, 0, 0))
    # a little glowing book with a quill: the game writing itself down
    book = cv.rect((3, 6, 19, 19))
    cv.put(book, (40, 50, 110))
    cv.put(cv.rect((4, 7, 10, 18)), (170, 190, 240))
    cv.put(cv.rect((12, 7, 18, 18)), (150, 170, 230))
    cv.put(cv.rect((11, 6, 11, 19)), (60, 70, 140))
    for y in (9, 11, 13, 15):
        cv.put(cv.rect((5, y, 9, y)), (90, 110, 180))
    cv.put(cv.line([(14, 16), (21, 3)], 1), (255, 230, 150))
    cv.put(cv.line([(19, 3), (22, 1)], 2), (255, 250, 220))
    m = text_mask("AUTO SAVE", 2, 2, 2, space=6)
    glow_letters(cv, place(cv, m, 28, 5))
    return cv


def bg_floorback_blue():
    """The card behind the floor number: deep blue night, a faint magic circle, a band for the labels."""
    w, h = 640, 480
    cv = Canvas(w, h)
    body_fill(cv, np.ones((h, w), bool), "floorcard", top=(24, 30, 84), bottom=(10, 10, 36), specks=False)
    cx, cy = 320, 240
    d = np.hypot(cv.X - cx, cv.Y - cy)
    ang = np.arctan2(cv.Y - cy, cv.X - cx)
    faint = (52, 58, 130)
    fainter = (36, 40, 100)
    for r, c in ((214, faint), (206, fainter), (150, fainter), (142, faint)):
        cv.put(np.abs(d - r) < 0.8, c)
    ticks = (np.abs(d - 210) < 3) & (np.cos(ang * 36) > 0.93)
    cv.put(ticks, faint)
    tri = Canvas(w, h)
    for rot in (-math.pi / 2, math.pi / 2):
        pts = [(cx + 206 * math.cos(rot + k * 2 * math.pi / 3), cy + 206 * math.sin(rot + k * 2 * math.pi / 3)) for k in range(3)]
        cv.put(tri.line(pts + [pts[0]], 1), fainter)
    # the band under FLOOR / TIME: slightly lighter, with thin gold rules
    band = (cv.Y >= 184) & (cv.Y <= 318)
    lvl = np.clip(np.floor((1 - np.abs(cv.Y - 251) / 67) * 2.5 + (cv.thr - 0.5)), 0, 2).astype(int)
    tones = np.array([(16, 18, 52), (22, 26, 68), (28, 32, 84)], np.uint8)
    cv.a[band] = np.maximum(cv.a[band], tones[lvl[band]])
    for y, c in ((180, (150, 112, 44)), (181, (90, 64, 24)), (321, (90, 64, 24)), (322, (150, 112, 44))):
        fadex = np.abs(cv.X - cx) < 280 - (cv.thr * 40)
        cv.put((cv.Y == y) & fadex, c)
    rnd = common.rng("floorcard-stars")
    for _ in range(140):
        x, y = rnd.randrange(w), rnd.randrange(h)
        if 176 <= y <= 326:
            continue
        b = rnd.choice((0.35, 0.5, 0.8))
        c = mix((20, 24, 60), (200, 210, 255), b)
        cv.dot(x, y, c)
        if b > 0.7:
            cv.twinkle(x, y, mix((20, 24, 60), (150, 160, 230), 0.6), 1, c)
    return cv


# ---------------------------------------------------------------------------------------------
# Darkness masks: white where it darkens, black where the light shows, stepped and dithered.
# ---------------------------------------------------------------------------------------------

def candle_mask(core, reach):
    cv = Canvas(480, 480)
    d = np.hypot(cv.X - 239.5, cv.Y - 239.5)
    t = np.clip((d - core) / (reach - core), 0, 1)
    steps = 9
    lvl = np.clip(np.floor(t * (steps - 1) + cv.thr), 0, steps - 1)
    v = (lvl / (steps - 1) * 255).astype(np.uint8)
    cv.a[:] = v[..., None]
    return cv


# ---------------------------------------------------------------------------------------------
# Field pictures: event balloons, game over, box, cubes, pickups
# ---------------------------------------------------------------------------------------------

def balloon(cv):
    m = cv.rounded((2, 1, 29, 24), 7) | cv.poly([(12, 23), (20, 23), (16, 29)])
    cv.shade(m, CREAM, "diag", dith=0.3, bias=0.15)
    cv.put(m & ~erode(m) & (cv.X + cv.Y > 34), CREAM[0])
    return m


def door_icon(cv, n):
    arch = cv.rounded((7, 4, 22, 27), 7) & (cv.Y <= 22)
    cv.shade(arch, STONE, "diag", dith=0.3)
    cv.edge(arch, OUTLINE)
    door = cv.rounded((10, 7, 19, 27), 4) & (cv.Y <= 22)
    cv.shade(door, WOOD, "diag", dith=0.3)
    cv.edge(door, WOOD[0])
    arrow = cv.poly([(14.5, 9), (18, 13), (16, 13), (16, 17), (13, 17), (13, 13), (11, 13)])
    cv.put(arrow, GOLD[3])
    cv.put(arrow & (cv.X >= 15), GOLD[2])
    b = cv.circle(24, 17, 4)
    cv.shade(b, GOLD, "sphere", dith=0.2)
    cv.edge(b, OUTLINE)
    cv.put(place(cv, GLYPHS[f"{n + 1}s"], 23, 15), OUTLINE)


def flag_icon(cv, x, y, s, colour=RUBY):
    """A flag on a pole, pole at x, top at y, about s pixels tall."""
    pole = cv.rect((x, y, x + 1, y + s))
    cv.put(pole, SILVER[2])
    cv.put(cv.rect((x + 1, y, x + 1, y + s)), SILVER[0])
    cv.dot(x, y - 1, GOLD[3])
    cloth = cv.poly([(x + 2, y + 1), (x + 2 + s * 0.7, y + 1 + s * 0.12), (x + 2 + s * 0.55, y + s * 0.28),
                     (x + 2 + s * 0.72, y + s * 0.46), (x + 2, y + s * 0.5)])
    cv.shade(cloth, colour, "diag", dith=0.3, bias=0.1)
    cv.put(dilate(cloth) & ~cloth & ~pole & ~cv.solid(), OUTLINE)


def heart(cv, cx, cy, r, ramp):
    m = cv.circle(cx - r * 0.5, cy - r * 0.25, r * 0.55) | cv.circle(cx + r * 0.5, cy - r * 0.25, r * 0.55)
    m |= cv.poly([(cx - r * 1.02, cy - r * 0.1), (cx + r * 1.02, cy - r * 0.1), (cx, cy + r * 0.95)])
    cv.shade(m, ramp, "sphere", dith=0.3, light=(0.3, 0.2))
    return m


def field_icon(i):
    cv = Canvas(32, 32)
    balloon(cv)
    code = i + 1
    if code == 1:
        for x in (9, 15, 21):
            d = cv.rect((x, 11, x + 2, 13))
            cv.put(d, INDIGO[2])
            cv.dot(x, 11, INDIGO[3])
    elif code == 2:
        heart(cv, 16, 13, 8, RUBY)
        cv.put(cv.rect((15, 9, 16, 16)) | cv.rect((12, 12, 19, 13)), WHITE)
    elif code == 3:
        # a market stall: striped awning over a counter with a coin on it
        counter = cv.rect((8, 13, 23, 21))
        cv.shade(counter, WOOD, "diag", dith=0.3)
        cv.edge(counter, OUTLINE)
        awn = cv.rect((6, 5, 25, 10))
        for x in range(7, 25, 4):
            awn |= cv.circle(x + 0.5, 10.5, 1.6)
        stripes = ((cv.X - 6) // 4) % 2 == 0
        cv.put(awn & stripes, RUBY[2])
        cv.put(awn & ~stripes, CREAM[3])
        cv.put(awn & (cv.Y == 5), RUBY[1])
        cv.put(dilate(awn) & ~awn & ~counter, OUTLINE)
        coin(cv, 16, 17, 3)
    elif 4 <= code <= 7:
        door_icon(cv, code - 4)
    else:
        flag_icon(cv, 11, 4, 17, RUBY)
        cv.put(cv.rect((8, 21, 15, 22)), STONE[2])
    cv.outline()
    return cv


def st_gameover():
    cv = Canvas(340, 80)
    m = text_mask("GAME OVER", 5, 6, 5, space=16)
    x = (340 - m.shape[1]) // 2
    pm = place(cv, m, x, 4)
    # deep violet to rose letters, gold rim, heavy shadow
    sh = np.zeros_like(pm)
    sh[3:, 3:] = pm[:-3, :-3]
    cv.put(dilate(sh) & ~pm, SHADOW)
    cv.put(dilate(pm) & ~pm, GOLD[1])
    cv.put(dilate(dilate(pm)) & ~dilate(pm) & ~dilate(sh), OUTLINE)
    ramp = [(70, 20, 80), (130, 34, 110), (200, 62, 120), (250, 140, 170)]
    cv.shade(pm, ramp, "vertical", dith=0.5)
    up = np.zeros_like(pm)
    up[1:, :] = pm[:-1, :]
    cv.put(pm & ~up, (255, 210, 220))
    sub = jp_mask("ボタンを押してリトライ", 16)
    sm = place(cv, sub, (340 - sub.shape[1]) // 2, 58)
    draw_lettering(cv, sm, CREAM, outline=OUTLINE, shadow=None)
    for sx in ((340 - sub.shape[1]) // 2 - 14, (340 + sub.shape[1]) // 2 + 10):
        stud(cv, sx + 2, 66, RUBY, 3)
    return cv


def itembox(i):
    cv = Canvas(32, 32)
    chest(cv, 2, 5, 28, i)
    cv.outline()
    if i in (1, 2):
        for k, (x, y) in enumerate(((8, 4), (24, 3), (16, 1))[: i + 1]):
            cv.twinkle(x, y, GOLD[3], 1)
    return cv


def cube_cell(kind, frame):
    """A glowing cube turning about its upright axis; drawn added onto the field, so no dark rim."""
    cv = Canvas(32, 32)
    ramp = [(170, 40, 90), (230, 90, 140), (255, 160, 190), (255, 232, 240)] if kind == 0 else \
        [(40, 110, 170), (70, 170, 220), (140, 220, 250), (230, 250, 255)]
    theta = math.radians(15 * frame + 10)
    tilt = math.radians(28)
    s = 8.5
    verts = []
    for x, y, z in ((-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1), (-1, 1, -1), (1, 1, -1), (1, 1, 1), (-1, 1, 1)):
        rx = x * math.cos(theta) - z * math.sin(theta)
        rz = x * math.sin(theta) + z * math.cos(theta)
        ry = y * math.cos(tilt) - rz * math.sin(tilt)
        rz2 = y * math.sin(tilt) + rz * math.cos(tilt)
        verts.append((15.5 + rx * s, 15 + ry * s, rz2))
    faces = [((0, 1, 2, 3), 3), ((0, 1, 5, 4), 1), ((1, 2, 6, 5), 2), ((2, 3, 7, 6), 1), ((3, 0, 4, 7), 2)]
    drawn = []
    for idx, shade in faces:
        depth = sum(verts[k][2] for k in idx) / 4
        drawn.append((depth, idx, shade))
    for depth, idx, shade in sorted(drawn, reverse=True):
        pts = [(verts[k][0], verts[k][1]) for k in idx]
        area = sum(pts[k][0] * pts[(k + 1) % 4][1] - pts[(k + 1) % 4][0] * pts[k][1] for k in range(4))
        if idx == (0, 1, 2, 3) or depth < 0.2:
            m = cv.poly(pts)
            cv.shade(m, ramp, "diag", dith=0.5, bias=(shade - 2) * 0.22)
            cv.put(cv.line(pts + [pts[0]], 1), ramp[3])
    top = [(verts[k][0], verts[k][1]) for k in (0, 1, 2, 3)]
    cv.put(cv.line(top + [top[0]], 1), WHITE)
    # the emblem floating inside: a plus for recovery, a small flag shape for the check cube
    cx, cy = 15, 17
    if kind == 0:
        cv.put(cv.rect((cx - 1, cy - 3, cx, cy + 2)) | cv.rect((cx - 3, cy - 1, cx + 2, cy)), WHITE)
    else:
        cv.put(cv.rect((cx - 2, cy - 3, cx - 2, cy + 3)), WHITE)
        cv.put(cv.poly([(cx - 1, cy - 3), (cx + 3, cy - 2), (cx - 1, cy)]), (255, 230, 150))
    sparkle = [(6, 6), (26, 8), (25, 25), (5, 24), (16, 3), (28, 16)][frame]
    cv.twinkle(sparkle[0], sparkle[1], ramp[2], 1)
    return cv


def crystal(cv, cx, cy, w, h, ramp):
    """A cut crystal, facets lit from the top left."""
    top = cv.poly([(cx, cy - h), (cx + w, cy - h * 0.2), (cx, cy - h * 0.05), (cx - w, cy - h * 0.2)])
    left = cv.poly([(cx - w, cy - h * 0.2), (cx, cy - h * 0.05), (cx, cy + h)])
    right = cv.poly([(cx + w, cy - h * 0.2), (cx, cy - h * 0.05), (cx, cy + h)])
    cv.put(left, ramp[2])
    cv.put(right, ramp[1])
    cv.put(top, ramp[3])
    cv.put(cv.line([(cx - w + 1, cy - h * 0.2), (cx, cy - h + 1)], 1), WHITE)
    cv.put(cv.line([(cx + 1, cy + 1), (cx + w - 1, cy - h * 0.15)], 1), ramp[0])
    return top | left | right


def hourglass(cv, cx, cy, s, frame=0):
    glass = cv.poly([(cx - s * 0.6, cy - s + 2), (cx + s * 0.6, cy - s + 2), (cx + 1, cy), (cx + s * 0.6, cy + s - 2),
                     (cx - s * 0.6, cy + s - 2), (cx - 1, cy)])
    cv.put(glass, (190, 220, 250))
    cv.put(glass & (cv.X > cx + 1), (150, 180, 230))
    fill = 0.25 + 0.1 * (frame % 3)
    sand = glass & (cv.Y > cy + s * (1 - fill) - 2)
    sand |= glass & (cv.Y < cy) & (cv.Y > cy - s * (0.9 - fill) + 1)
    cv.shade(sand, AMBER, "diag", dith=0.2)
    cv.put(cv.rect((cx, cy - 1, cx, cy + s - 3)) & glass, AMBER[2])
    for y in (cy - s, cy + s - 2):
        bar = cv.rect((cx - s * 0.8, y, cx + s * 0.8, y + 2))
        cv.shade(bar, GOLD, "diag", dith=0.2)


def clock(cv, cx, cy, r):
    face = cv.circle(cx, cy, r)
    cv.shade(face, GOLD, "sphere", dith=0.2)
    inner = cv.circle(cx, cy, r - 2)
    cv.shade(inner, CREAM, "sphere", dith=0.3, bias=0.1)
    cv.put(cv.line([(cx, cy), (cx, cy - r + 3)], 1), OUTLINE)
    cv.put(cv.line([(cx, cy), (cx + r - 4, cy + 1)], 1), OUTLINE)
    cv.dot(cx, cy, RUBY[1])


def pickup(i):
    """pat_item cell: row = kind (0 small magic, 1 large magic, 2 infinity star, 3 time, 4 switch, 5 key)."""
    row, frame = divmod(i, 6)
    cv = Canvas(32, 32)
    bob = [0, -1, -2, -2, -1, 0][frame]
    if row == 0:
        crystal(cv, 16, 18 + bob, 5, 8, MPC)
    elif row == 1:
        crystal(cv, 16, 17 + bob, 8, 12, MPC)
        crystal(cv, 9, 24 + bob, 3, 5, MPC)
    elif row == 2:
        hues = [(255, 120, 150), (255, 190, 90), (160, 240, 140), (110, 200, 255), (180, 140, 255), (255, 130, 230)]
        rim = hues[frame]
        s = cv.poly(star_points(16, 16 + bob, 13, 6, 5, rot=-math.pi / 2 + frame * 0.05))
        cv.put(s, rim)
        cv.shade(erode(s), GOLD, "sphere", dith=0.3, bias=0.15)
        cv.dot(13, 12 + bob, WHITE)
    elif row == 3:
        clock(cv, 15, 17 + bob, 9)
        plus = cv.rect((23, 4 + bob, 24, 11 + bob)) | cv.rect((20, 7 + bob, 27, 8 + bob))
        cv.put(plus, (120, 240, 160))
    elif row == 4:
        switch_shape(cv, 16, 16, 11, frame)
    else:
        key_shape(cv, 5, 5 + bob, 22, GOLD)
    cv.outline()
    # a glint that travels round the pickups
    if row != 4:
        gx, gy = [(9, 8), (22, 7), (25, 16), (22, 25), (9, 25), (6, 16)][frame]
        if frame % 2 == 0:
            cv.twinkle(gx, gy + bob, (255, 250, 220), 1)
    else:
        if frame in (2, 3):
            cv.twinkle(16, 4, RUBY[3], 1 + (frame == 3))
    return cv


# ---------------------------------------------------------------------------------------------
# Item icons, by item code
# ---------------------------------------------------------------------------------------------

def boot(cv, x, y, ramp, wings=1):
    b = cv.poly([(x + 6, y), (x + 15, y), (x + 15, y + 9), (x + 22, y + 12), (x + 23, y + 17), (x + 3, y + 17), (x + 5, y + 9)])
    cv.shade(b, ramp, "diag", dith=0.3)
    cv.put(cv.rect((x + 3, y + 16, x + 23, y + 17)), OUTLINE)
    cv.put(cv.rect((x + 6, y, x + 15, y + 1)), GOLD[2])
    for k in range(wings):
        bx, by = x + 5, y + 5 + k * 6
        # three feathers fanned back and up, each outlined so they stay apart
        for ang, ln in ((232, 11), (212, 12), (192, 10)):
            a = math.radians(ang)
            ux, uy = math.cos(a), math.sin(a)
            px, py = -uy, ux
            tip = (bx + ux * ln, by + uy * ln)
            pts = [(bx + px * 2, by + py * 2), (bx + ux * ln * 0.6 + px * 1.8, by + uy * ln * 0.6 + py * 1.8), tip,
                   (bx + ux * ln * 0.6 - px * 1.2, by + uy * ln * 0.6 - py * 1.2), (bx - px * 1.2, by - py * 1.2)]
            f = cv.poly(pts) & ~b
            cv.put(dilate(f) & ~f & ~b, OUTLINE)
            cv.shade(f, CREAM, "diag", dith=0.2, bias=0.2)


def feather(cv):
    vane = cv.poly([(24, 3), (28, 6), (20, 18), (9, 27), (7, 25), (14, 13)])
    cv.shade(vane, [(110, 150, 200), (170, 210, 240), (226, 242, 255), (255, 255, 255)], "diag", dith=0.3)
    cv.put(cv.line([(26, 4), (6, 28)], 1), (120, 150, 200))
    for k in range(3):
        cv.put(cv.line([(14 + 4 * k, 16 - 4 * k), (18 + 4 * k, 17 - 4 * k)], 1), (150, 180, 226))


def brick(cv, box, ramp=STONE):
    x0, y0, x1, y1 = box
    m = cv.rect(box)
    cv.put(m, ramp[1])
    h = (y1 - y0 + 1) // 3
    for r in range(3):
        yy = y0 + r * h
        cv.put(cv.rect((x0, yy, x1, yy)), ramp[3])
        cv.put(cv.rect((x0, yy + h - 1, x1, yy + h - 1)), ramp[0])
        off = 0 if r % 2 == 0 else (x1 - x0) // 4
        for bx in range(x0 + off, x1, (x1 - x0) // 2):
            cv.put(cv.rect((bx, yy, bx, yy + h - 1)), ramp[0])
    return m


def burst(cv, cx, cy, r, spikes=8):
    pts = []
    for k in range(spikes * 2):
        rr = r if k % 2 == 0 else r * 0.5
        a = math.pi * k / spikes - math.pi / 2
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    m = cv.poly(pts)
    cv.shade(m, BLAZE, "sphere", dith=0.3, light=(0.5, 0.5), bias=0.1)
    return m


def shield(cv, ramp):
    m = cv.poly([(6, 5), (16, 2), (26, 5), (25, 17), (16, 29), (7, 17)])
    cv.shade(m, ramp, "diag", dith=0.3)
    rim = m & ~erode(erode(m))
    cv.shade(rim, GOLD, "diag", dith=0.2)
    return m


def eye(cv):
    white = cv.poly([(3, 16), (9, 9), (16, 7), (23, 9), (29, 16), (23, 23), (16, 25), (9, 23)])
    cv.shade(white, CREAM, "sphere", dith=0.3, bias=0.1)
    iris = cv.circle(16, 16, 6) & white
    cv.shade(iris, VIOLET, "sphere", dith=0.3)
    cv.put(cv.circle(16, 16, 2), OUTLINE)
    cv.dot(14, 13, WHITE)
    cv.dot(15, 13, WHITE)
    cv.put(cv.line([(3, 16), (9, 8), (16, 6), (23, 8), (29, 16)], 1), OUTLINE)


def candle(cv):
    holder = cv.ellipse((6, 23, 26, 29))
    cv.shade(holder, GOLD, "sphere", dith=0.2)
    body = cv.rect((12, 12, 20, 25))
    cv.shade(body, CREAM, "diag", dith=0.3)
    cv.put(cv.rect((12, 12, 20, 12)), CREAM[3])
    cv.put(cv.rect((16, 9, 16, 11)), OUTLINE)
    flame = cv.poly([(16, 1), (19, 5), (19, 8), (16, 10), (13, 8), (13, 5)])
    cv.shade(flame, BLAZE, "sphere", dith=0.2, bias=0.25)
    cv.put(cv.rect((16, 5, 16, 8)), (255, 255, 230))


def pendant(cv):
    cv.put(cv.line([(7, 2), (16, 14), (25, 2)], 1), GOLD[2])
    g = cv.circle(16, 20, 7)
    cv.shade(g, GOLD, "sphere", dith=0.2)
    gem = cv.circle(16, 20, 4)
    cv.shade(gem, [(30, 100, 110), (40, 160, 160), (110, 220, 210), (220, 255, 250)], "sphere", dith=0.2)


def gem_icon(cv, kind):
    if kind == 0:      # ruby: an oval brilliant
        outer = [(10, 5), (22, 5), (28, 11), (28, 20), (22, 27), (10, 27), (4, 20), (4, 11)]
        table = [(12, 10), (20, 10), (23, 13), (23, 18), (20, 21), (12, 21), (9, 18), (9, 13)]
        m = cv.poly(outer)
        cv.shade(m, RUBY, "diag", dith=0.3)
        for (ox, oy), (tx, ty) in zip(outer, table):
            cv.put(cv.line([(ox, oy), (tx, ty)], 1), RUBY[1] if ox + oy > 30 else RUBY[3])
        t = cv.poly(table)
        cv.shade(t, RUBY, "diag", dith=0.2, bias=0.2)
    elif kind == 1:    # sapphire: a drop
        m = cv.circle(16, 19, 9) | cv.poly([(8, 16), (16, 3), (24, 16)])
        cv.shade(m, [(20, 50, 140), (40, 90, 210), (90, 150, 250), (200, 226, 255)], "sphere", dith=0.3)
        cv.put(cv.line([(16, 5), (16, 26)], 1) & m, (60, 110, 230))
    elif kind == 2:    # emerald: octagon step cut
        m = cv.poly([(11, 4), (21, 4), (26, 9), (26, 23), (21, 28), (11, 28), (6, 23), (6, 9)])
        cv.shade(m, EMERALD, "diag", dith=0.3)
        inner = cv.poly([(13, 9), (19, 9), (21, 11), (21, 21), (19, 23), (13, 23), (11, 21), (11, 11)])
        cv.shade(inner, EMERALD, "diag", dith=0.3, bias=0.2)
    else:              # diamond: brilliant cut, amber-white
        m = cv.poly([(9, 6), (23, 6), (28, 13), (16, 28), (4, 13)])
        cv.shade(m, AMBER, "diag", dith=0.3)
        cv.put(cv.poly([(9, 6), (23, 6), (28, 13), (4, 13)]), AMBER[3])
        cv.put(cv.line([(4, 13), (28, 13)], 1), AMBER[1])
        cv.put(cv.line([(10, 13), (16, 27)], 1) | cv.line([(22, 13), (16, 27)], 1), AMBER[1])
        cv.put(cv.line([(13, 6), (10, 13)], 1) | cv.line([(19, 6), (22, 13)], 1), AMBER[2])
    cv.twinkle(10, 9, WHITE, 1)


def tome(cv):
    cover = cv.rect((6, 5, 25, 27))
    cv.shade(cover, VIOLET, "diag", dith=0.3)
    cv.put(cv.rect((6, 5, 8, 27)), VIOLET[0])
    cv.put(cv.rect((23, 7, 26, 27)), CREAM[2])
    cv.put(cv.rect((26, 7, 26, 27)), CREAM[0])
    stud(cv, 16, 16, MPC, 5)


def item_icon(code):
    cv = Canvas(32, 32)
    if code in (0, 1):
        crystal(cv, 16, 17, 6 + 3 * code, 9 + 4 * code, MPC)
    elif code == 2:
        s = cv.poly(star_points(16, 16, 14, 6, 5))
        cv.put(s, (255, 140, 200))
        cv.shade(erode(s), GOLD, "sphere", dith=0.3, bias=0.15)
    elif code == 3:
        clock(cv, 15, 17, 11)
        cv.put(cv.rect((24, 2, 25, 9)) | cv.rect((21, 5, 28, 6)), (120, 240, 160))
    elif code == 4:
        switch_shape(cv, 16, 16, 12, 3)
    elif code == 5:
        key_shape(cv, 4, 4, 24, GOLD)
    elif code == 6:
        coin(cv, 16, 16, 12)
    elif code == 7:
        crystal(cv, 13, 17, 8, 12, MPC)
        up = cv.poly([(24, 3), (29, 9), (26, 9), (26, 14), (22, 14), (22, 9), (19, 9)])
        cv.shade(up, [(30, 140, 70), (60, 200, 100), (140, 240, 160), (220, 255, 220)], "vertical", dith=0.2)
    elif code in (8, 9, 10):
        shot_orb(cv, code - 8, 15, 15, 14)
    elif code == 11:
        boot(cv, 9, 10, [(40, 70, 150), (60, 110, 200), (110, 160, 240), (200, 220, 255)], wings=1)
    elif code == 12:
        feather(cv)
    elif code == 13:
        brick(cv, (3, 9, 26, 27))
        cv.put(cv.line([(16, 9), (13, 15), (18, 19), (14, 27)], 1), OUTLINE)
        burst(cv, 24, 8, 7, 6)
    elif code == 14:
        burst(cv, 16, 16, 14, 8)
        cv.put(cv.circle(16, 16, 4), (255, 250, 220))
    elif code == 15:
        shield(cv, SILVER)
        f = cv.poly([(16, 8), (20, 14), (19, 19), (16, 22), (13, 19), (12, 14)])
        cv.shade(f, BLAZE, "sphere", dith=0.2, bias=0.2)
    elif code == 16:
        blk = cv.rect((14, 8, 29, 23))
        cv.bevel(blk, STONE, 1)
        for k, r in enumerate((5, 9, 13)):
            arc = (np.abs(np.hypot(cv.X - 2, cv.Y - 15.5) - r) < 1.0) & (cv.X > 2) & (np.abs(cv.Y - 15.5) < r * 0.8)
            cv.put(arc, GRAV[3 - k])
    elif code == 17:
        band = cv.ellipse((4, 10, 27, 28)) & ~cv.ellipse((8, 14, 23, 24))
        cv.shade(band, GOLD, "diag", dith=0.3)
        g = cv.poly([(15.5, 3), (21, 9), (15.5, 15), (10, 9)])
        cv.shade(g, MAGI, "diag", dith=0.2, bias=0.1)
        cv.put(cv.rect((13, 9, 18, 11)), GOLD[1])
    elif code == 18:
        blk = cv.rect((6, 10, 23, 27))
        cv.bevel(blk, MAGI, 1)
        cv.put(cv.rect((8, 12, 21, 25)) & ~cv.rect((9, 13, 20, 24)), MAGI[2])
        cv.put(cv.rect((24, 2, 25, 11)) | cv.rect((20, 6, 29, 7)), (255, 250, 200))
        cv.twinkle(24, 6, GOLD[3], 2, WHITE)
    elif code == 19:
        eye(cv)
    elif code == 20:
        candle(cv)
    elif code == 21:
        hourglass(cv, 16, 16, 13)
    elif code == 22:
        pendant(cv)
    elif 23 <= code <= 26:
        gem_icon(cv, code - 23)
    elif code == 27:
        boot(cv, 9, 7, SKY, wings=2)
    elif code == 28:
        chest(cv, 3, 8, 26, 3)
        for x, y in ((10, 5), (16, 3), (22, 6)):
            cv.put(cv.rect((x, y, x + 1, y + 1)), STONE[2])
    elif code == 29:
        flag_icon(cv, 9, 4, 24, RUBY)
        cv.put(cv.ellipse((5, 26, 17, 30)), STONE[1])
    elif code == 30:
        tome(cv)
    else:
        orb = cv.circle(16, 16, 12)
        cv.shade(orb, VIOLET, "sphere", dith=0.3)
        q = place(cv, glyph_mask("?", 2, 2), 11, 9)
        cv.put(q, CREAM[3])
    cv.outline()
    return cv


# ---------------------------------------------------------------------------------------------
# Cursors and the map cells
# ---------------------------------------------------------------------------------------------

def st_cursor1():
    """A short wand pointing right, a gold star at its tip; its middle sits on row 6."""
    cv = Canvas(48, 16)
    wand = cv.line([(4, 9), (30, 6)], 3)
    cv.shade(wand, [(70, 36, 90), (120, 62, 140), (170, 110, 200), (220, 180, 250)], "vertical", dith=0.2)
    cv.put(cv.rect((4, 8, 7, 10)), GOLD[2])
    s = cv.poly(star_points(37, 6, 7, 3, 5, rot=-math.pi / 2 + 0.3))
    cv.shade(s, GOLD, "sphere", dith=0.2, bias=0.2)
    cv.outline()
    cv.dot(36, 5, WHITE)
    cv.dot(45, 3, GOLD[3])
    cv.dot(44, 10, GOLD[2])
    return cv


def bracket_cursor(w, h, frame, inset, arm):
    """Four gold corner brackets that breathe, with a spark running round the frame."""
    cv = Canvas(w, h)
    p = [0, 1, 2, 2, 1, 0][frame]
    x0, y0, x1, y1 = inset - p // 2 + 1, inset - p // 2 + 1, w - 2 - inset + p // 2, h - 2 - inset + p // 2
    x0, y0 = max(x0, 1), max(y0, 1)
    x1, y1 = min(x1, w - 2), min(y1, h - 2)
    m = np.zeros((h, w), bool)
    for cx, cy, sx, sy in ((x0, y0, 1, 1), (x1, y0, -1, 1), (x0, y1, 1, -1), (x1, y1, -1, -1)):
        m |= cv.rect((min(cx, cx + sx * arm), min(cy, cy + sy), max(cx, cx + sx * arm), max(cy, cy + sy)))
        m |= cv.rect((min(cx, cx + sx), min(cy, cy + sy * arm), max(cx, cx + sx), max(cy, cy + sy * arm)))
    cv.shade(m, GOLD, "diag", dith=0.2, bias=0.15 + 0.05 * p)
    cv.outline()
    # the spark travels along the perimeter, one sixth per frame
    per = 2 * ((x1 - x0) + (y1 - y0))
    s = per * frame / 6
    if s < x1 - x0:
        sx, sy = x0 + s, y0
    elif s < (x1 - x0) + (y1 - y0):
        sx, sy = x1, y0 + s - (x1 - x0)
    elif s < 2 * (x1 - x0) + (y1 - y0):
        sx, sy = x1 - (s - (x1 - x0) - (y1 - y0)), y1
    else:
        sx, sy = x0, y1 - (s - 2 * (x1 - x0) - (y1 - y0))
    cv.twinkle(int(sx), int(sy), GOLD[3], 1, WHITE)
    return cv


def map_icon(i):
    """Floor map cell (the floor number is drawn over its middle): 0 unknown, 1 visited, 2 cleared, 3 check flag."""
    cv = Canvas(30, 28)
    box = (1, 1, 28, 26)
    m = cv.rounded(box, 3)
    tones = [((34, 32, 60), (24, 22, 44)), ((50, 70, 150), (30, 40, 100)), ((40, 120, 96), (22, 74, 60)),
             ((150, 60, 90), (96, 30, 60))][i]
    body_fill(cv, m, f"map{i}", top=tones[0], bottom=tones[1], specks=False)
    rim = [STONE, SKY, EMERALD, GOLD][i]
    a, b = ring_at(cv, box, 0)
    cv.put(a & m, rim[2] if i else rim[1])
    cv.put(b & m, rim[0])
    cv.outline()
    if i == 2:
        cv.twinkle(25, 4, GOLD[3], 1)
    if i == 3:
        flag = cv.poly([(22, 2), (28, 4), (22, 7)])
        cv.put(flag, GOLD[3])
        cv.put(cv.rect((21, 2, 21, 10)), CREAM[3])
    return cv


# ---------------------------------------------------------------------------------------------
# Windows
# ---------------------------------------------------------------------------------------------

def msg_window(w, h, gem, seed):
    return stack(window_frame(w, h, gem, seed=seed), window_body(w, h, seed))


def title_frame():
    cv = window_frame(288, 176, MPC, seed="title")
    return cv


def title_body():
    return window_body(288, 176, "title-body")


def menu_picture():
    """The pause menu: the floor map on the left, the collection on the right, the notes strip below."""
    cv = Canvas(640, 480)
    body_fill(cv, np.ones((480, 640), bool), "menu-bg", top=(14, 12, 40), bottom=(8, 8, 24), specks=True)
    rnd = common.rng("menu-stars")
    for _ in range(60):
        x, y = rnd.randrange(640), rnd.randrange(480)
        cv.dot(x, y, mix((14, 12, 40), (180, 170, 255), rnd.choice((0.3, 0.5))))
    # floor map: 10 x 10 cells of 30 x 28 from (54, 64)
    framed_panel(cv, (34, 36, 376, 362), "menu-map", MPC, title="フロアマップ", ribbon_on_border=True)
    well = cv.rect((50, 60, 360, 348))
    cv.put(well, (12, 12, 34))
    cv.put(ring_at(cv, (50, 60, 360, 348), 0)[0], OUTLINE)
    cv.put(ring_at(cv, (50, 60, 360, 348), 0)[1], INDIGO[3])
    for r in range(10):
        for c in range(10):
            x, y = 54 + 30 * c, 64 + 28 * r
            cv.put(cv.rect((x + 1, y + 1, x + 28, y + 26)), (20, 20, 48))
    # collection: 4 x 5 slots, icons at (430 + 40c, 148 + 40r)
    framed_panel(cv, (404, 96, 608, 362), "menu-col", VIOLET, title="コレクション")
    for r in range(5):
        for c in range(4):
            x, y = 428 + 40 * c, 146 + 40 * r
            slot = cv.rect((x, y, x + 35, y + 35))
            cv.put(slot, (14, 12, 38))
            a, b = ring_at(cv, (x, y, x + 35, y + 35), 0)
            cv.put(a, OUTLINE)
            cv.put(b, INDIGO[3])
    # an emblem above the collection: Milte's star in a ring
    emblem(cv, 506, 62, 20)
    # notes strip
    framed_panel(cv, (20, 370, 620, 468), "menu-notes", GOLD, thin=True)
    return cv


def emblem(cv, cx, cy, r):
    ring = (np.abs(np.hypot(cv.X - cx, cv.Y - cy) - r) < 2.2)
    cv.put(dilate(ring) & ~ring, OUTLINE)
    cv.shade(ring, GOLD, "diag", dith=0.3)
    s = cv.poly(star_points(cx, cy, r - 4, (r - 4) * 0.42, 5))
    cv.put(dilate(s) & ~s, OUTLINE)
    cv.shade(s, MAGI, "sphere", dith=0.3, bias=0.1)
    cv.twinkle(cx - 3, cy - 5, WHITE, 1, WHITE)


def shop_windows():
    """Shop: greeting strip, goods list on the right, notes strip below; the middle left stays open."""
    boxes = [((0, 0, 607, 40), GOLD), ((352, 64, 604, 286), MPC), ((0, 318, 607, 415), VIOLET)]
    frame = Canvas(608, 416)
    body = Canvas(608, 416)
    for k, (box, gem) in enumerate(boxes):
        body_fill(body, body.rect(box), f"shop{k}")
        gold_border(frame, box, gem, thin=(k == 0))
    # goods rows: a recess for each icon at (420, y - 54) in window space
    for i in range(3):
        y = 141 + 54 * i - 6 - 48
        x = 436 - 16
        r = (x - 2, y - 2, x + 33, y + 33)
        body.put(body.rect(r), (14, 12, 38))
        a, b = ring_at(frame, r, 0)
        frame.put(a, OUTLINE)
        frame.put(b, INDIGO[3])
        if i < 2:
            frame.put(frame.rect((376, y + 45, 584, y + 45)), GOLD[1])
    frame.put(frame.rect((376, 247, 584, 247)), GOLD[1])
    return frame, body


def config_window():
    frame = window_frame(480, 288, MPC, seed="config")
    body = window_body(480, 288, "config-body")
    # a faint divider between the labels and the values, and under the first row
    body.put(body.rect((330, 20, 330, 266)) & (body.Y % 2 == 0), (70, 62, 150))
    body.put(body.rect((60, 43, 420, 43)) & (body.X % 2 == 0), (70, 62, 150))
    return stack(frame, body)


# ---------------------------------------------------------------------------------------------
# Start-up logo
# ---------------------------------------------------------------------------------------------

def circle_logo():
    cv = Canvas(640, 480, bg=(0, 0, 0))
    cx, cy, r = 320, 200, 92
    d = np.hypot(cv.X - cx, cv.Y - cy)
    ang = np.arctan2(cv.Y - cy, cv.X - cx)
    # a soft night-blue halo behind the mark, in dithered steps
    halo = np.clip(1 - d / 170, 0, 1)
    lvl = np.clip(np.floor(halo * 4 + cv.thr - 0.5), 0, 3).astype(int)
    tones = np.array([(0, 0, 0), (8, 8, 26), (14, 14, 44), (20, 20, 62)], np.uint8)
    cv.a[:] = tones[lvl]
    ring = np.abs(d - r) < 5
    cv.put(dilate(dilate(ring)) & ~ring, OUTLINE)
    cv.shade(ring, GOLD, "diag", dith=0.4)
    thin = np.abs(d - (r - 12)) < 1.0
    cv.put(thin, GOLD[1])
    dots = (np.abs(d - (r + 14)) < 2.2) & (np.cos(ang * 12) > 0.9)
    cv.put(dots, GOLD[2])
    s = cv.poly(star_points(cx, cy, r - 18, (r - 18) * 0.42, 5))
    cv.put(dilate(dilate(s)) & ~s, OUTLINE)
    cv.shade(s, MAGI, "sphere", dith=0.5, bias=0.05)
    inner = cv.poly(star_points(cx, cy, (r - 18) * 0.45, (r - 18) * 0.19, 5))
    cv.put(inner, (236, 232, 255))
    cv.twinkle(cx - 28, cy - 38, (200, 200, 255), 4, WHITE)
    cv.twinkle(cx + 66, cy - 74, GOLD[3], 3, WHITE)
    cv.twinkle(cx - 80, cy + 60, MAGI[3], 3, WHITE)
    m = text_mask("milteq", 7, 7, 7)
    tm = place(cv, m, cx - m.shape[1] // 2, 326)
    cv.put(dilate(tm) & ~tm, (30, 26, 70))
    cv.shade(tm, [(110, 120, 200), (170, 180, 240), (226, 230, 255), (255, 255, 255)], "vertical", dith=0.4)
    up = np.zeros_like(tm)
    up[1:, :] = tm[:-1, :]
    cv.put(tm & ~up, WHITE)
    return cv


# ---------------------------------------------------------------------------------------------

def build_all():
    """Every asset as a PIL picture, by file name."""
    out = {}
    A = BY_FILE
    out["st_bullet.png"] = strip([st_bullet(i) for i in range(3)])
    out["st_status1.png"] = st_status1().image()
    out["st_status2.png"] = st_status2().image()
    out["st_status3.png"] = st_status3().image()
    out["st_magic_bar.png"] = strip([magic_bar(i) for i in range(4)])
    marks = strip([mark_icon(i) for i in range(5)])
    out["st_status4.png"] = marks
    out["st_item.png"] = marks.copy()
    out["st_font2.png"] = strip([st_font2(i) for i in range(15)])
    out["st_font3.png"] = strip([st_font3(i) for i in range(13)])
    out["st_font4.png"] = strip([st_font4(i) for i in range(11)])
    out["st_font_jump.png"] = st_font_jump().image()
    out["st_font_inertia.png"] = st_font_inertia().image()
    out["bg_floorback_blue.png"] = bg_floorback_blue().image()
    out["st_font_floor.png"] = st_font_floor().image()
    out["st_font_time.png"] = st_font_time().image()
    out["st_font_autosave.png"] = st_font_autosave().image()
    out["st_font5.png"] = strip([st_font5(i) for i in range(10)])
    out["st_field_icon.png"] = strip([field_icon(i) for i in range(8)])
    out["st_gameover.png"] = st_gameover().image()
    out["chip_itembox.png"] = strip([itembox(i) for i in range(4)])
    out["chip_cube.png"] = grid_sheet(A["chip_cube.png"], lambda i: cube_cell(i // 6, i % 6))
    out["pat_item.png"] = grid_sheet(A["pat_item.png"], pickup)
    out["st_itemicon.png"] = grid_sheet(A["st_itemicon.png"], item_icon)
    out["mask_candle01.png"] = candle_mask(78, 206).image()
    out["mask_candle02.png"] = candle_mask(140, 238).image()
    out["st_msg_window01.png"] = msg_window(544, 160, MPC, "msg1")
    out["st_msg_window02.png"] = msg_window(480, 104, GOLD, "msg2")
    out["st_msg_window03.png"] = msg_window(480, 104, VIOLET, "msg3")
    out["st_config_window.png"] = config_window()
    out["st_title_window01.png"] = title_frame().image()
    out["st_title_window02.png"] = title_body().image()
    out["st_cursor1.png"] = st_cursor1().image()
    out["st_cursor2.png"] = strip([bracket_cursor(48, 48, f, 6, 8) for f in range(6)])
    out["st_cursor3.png"] = strip([bracket_cursor(34, 32, f, 1, 6) for f in range(6)])
    out["st_map_icon.png"] = strip([map_icon(i) for i in range(4)])
    out["st_menu_window.png"] = menu_picture().image()
    frame, body = shop_windows()
    out["st_shop_window01.png"] = frame.image()
    out["st_shop_window02.png"] = body.image()
    out["circle_logo.png"] = circle_logo().image()
    return out


OPAQUE = {"bg_floorback_blue.png", "st_menu_window.png", "circle_logo.png", "mask_candle01.png",
          "mask_candle02.png", "st_title_window02.png"}
ON_BLACK = {"st_font_floor.png", "st_font_time.png", "st_font_autosave.png", "st_font5.png"}


def check(asset, img):
    """Guards the drawing rules: opaque pictures hold no key green, added ones sit on black."""
    a = np.asarray(img.convert("RGB")).astype(int)
    key = (a[..., 0] == 0) & (a[..., 1] == 255) & (a[..., 2] == 0)
    if asset.file in OPAQUE | ON_BLACK and key.any():
        raise ValueError(f"{asset.file}: key green in a picture drawn without it")
    if asset.file in ON_BLACK and (a[0, 0] != 0).any():
        raise ValueError(f"{asset.file}: an added label must sit on black")
    # two-cell windows: the frame is hollow (the body shows through it), the body is solid
    if asset.rows == 2 and asset.file != "chip_cube.png":
        h, w = asset.cell_h, asset.cell_w
        if not key[h // 2, w // 2] or not key[h // 2, 12:w - 12].all():
            raise ValueError(f"{asset.file}: frame cell is not hollow")
        if key[h:].any():
            raise ValueError(f"{asset.file}: body cell has see-through pixels")


def generate(out_dir: str) -> None:
    pictures = build_all()
    for asset in ASSETS:
        img = pictures[asset.file]
        check(asset, img)
        common.save(img, out_dir, asset)
