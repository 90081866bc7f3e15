"""Shop pictures of the tower: the two shop interiors, and the group record of the shopkeepers
drawn in shop_keepers.py.

The interiors are painted like the story pages, on a 320 x 240 canvas of art pixels doubled to
the 640 x 480 screen, and are fully opaque. The shop window covers most of the screen, so each
room keeps its structure at the edges (a top band of sign, beam and shelf, pillars and torches on
the sides, the counter at the bottom) and a dark doorway in the middle left where the keeper
stands. The keepers are added onto the room with additive blending, so they are painted on pure
black (black adds nothing), never blown out, and fade out where they sink behind the counter.
"""
from __future__ import annotations

import math

import numpy as np

import common
from common import Asset
from shop_keepers import KH, KW, cat_keeper, fairy_keeper, gnome_keeper, owl_keeper
from shop_paint import LEAF, ashlar, c_grow, cobbles, grid_of, light_room, mask_ellipse, mask_poly, \
    mask_rect, pick, plank, pot, scallops, shade, vshade
from story import AH, AW, GOLD, INK, Canvas, bayer

W, H = 640, 480

ASSETS = [
    Asset("BG_Shop01.png", "data", W, H, note="shop of the stone halls: shelves in torchlight"),
    Asset("SHOP_Keeper01.png", "data", KW * 2, KH * 2, note="the owl merchant, added onto the room"),
    Asset("BG_Shop02.png", "data", W, H, note="shop of the garden galleries: plants and daylight"),
    Asset("SHOP_Keeper02.png", "data", KW * 2, KH * 2, note="the gardener fairy, added onto the room"),
    Asset("SHOP_Keeper03.png", "data", KW * 2, KH * 2, note="the cat alchemist, added onto the room"),
]
ASSETS += [Asset("SHOP_Keeper05.png", "data", KW * 2, KH * 2,
                 note="the mushroom gnome of the earthen caverns, added onto the room")]

# The part of the room the player sees clearly: the shop window leaves the top 24 art rows, the
# bottom 8 and the 8 columns at each side open, and a clear field in the middle left where the
# keeper stands (centred on art x 100, feet on the bottom edge).
KEEPER_X = 100


# ---------------------------------------------------------------------------------------------
# goods on the shelves
# ---------------------------------------------------------------------------------------------
POTIONS = [(214, 52, 70), (60, 118, 224), (70, 190, 110), (236, 186, 60), (168, 92, 220),
           (236, 120, 60), (90, 200, 210)]
GLASS = [(96, 110, 130), (150, 166, 186), (206, 220, 234), (244, 250, 255)]
CORK = [(96, 60, 36), (150, 100, 60), (196, 146, 94)]


def liquid_ramp(base):
    return common.ramp(base, 4, light=0.45, dark=0.55)


def flask(c: Canvas, x, base, colour, size=8) -> int:
    """A round-bellied potion flask standing on a shelf at `base`; returns its width."""
    r = size / 2
    body = mask_ellipse(c, (x, base - size, x + size, base))
    neck = mask_rect(c, x + r - 1, base - size - 4, x + r + 1, base - size + 1)
    shade(c, body, liquid_ramp(colour))
    c.fill(neck, GLASS[2])
    c.fill(mask_rect(c, x + r - 1, base - size - 6, x + r + 1, base - size - 4), CORK[1])
    c.outline(body | neck | mask_rect(c, x + r - 1, base - size - 6, x + r + 1, base - size - 4))
    c.dot(x + 2, base - size + 2, (255, 255, 255))
    return size + 2


def vial(c: Canvas, x, base, colour, h=11) -> int:
    """A tall straight bottle."""
    body = mask_rect(c, x, base - h, x + 5, base)
    neck = mask_rect(c, x + 1, base - h - 3, x + 4, base - h)
    shade(c, body, liquid_ramp(colour), vert=0.2)
    c.fill(mask_rect(c, x, base - h, x + 5, base - h + 2), GLASS[2])
    c.fill(neck, CORK[1])
    c.outline(body | neck)
    c.dot(x + 1, base - h + 3, (255, 255, 255))
    return 7


def jar(c: Canvas, x, base, colour, w=9, h=9, lid=CORK) -> int:
    """A wide jar with a lid, holding something coloured."""
    body = mask_rect(c, x, base - h, x + w, base)
    shade(c, body, GLASS, vert=0.2)
    inside = mask_rect(c, x + 1, base - h + 3, x + w - 1, base - 1)
    shade(c, inside, liquid_ramp(colour), vert=0.3)
    top = mask_rect(c, x - 1, base - h - 2, x + w + 1, base - h)
    c.fill(top, lid[1])
    c.rect(x - 1, base - h - 2, x + w + 1, base - h - 1, lid[2])
    c.outline(body | top)
    c.dot(x + 1, base - h + 1, (255, 255, 255))
    return w + 3


def books(c: Canvas, x, base, rnd, n, colours) -> int:
    """A row of book spines; returns the width used."""
    w = 0
    for i in range(n):
        bw, bh = rnd.choice((3, 4, 4, 5)), rnd.randint(9, 14)
        col = colours[rnd.randrange(len(colours))]
        r = common.ramp(col, 4)
        m = mask_rect(c, x + w, base - bh, x + w + bw, base)
        c.fill(m, r[1])
        c.rect(x + w, base - bh, x + w + 1, base, r[2])
        c.rect(x + w, base - bh + 2, x + w + bw, base - bh + 3, GOLD[2])
        c.rect(x + w, base - 3, x + w + bw, base - 2, GOLD[1])
        c.outline(m)
        w += bw + 1
    return w + 1


def candle(c: Canvas, x, base, h=7) -> None:
    m = mask_rect(c, x, base - h, x + 3, base)
    c.fill(m, (236, 226, 200))
    c.rect(x + 2, base - h, x + 3, base, (190, 176, 150))
    c.outline(m)
    c.dot(x + 1, base - h - 1, (255, 230, 150))
    c.dot(x + 1, base - h - 2, (255, 190, 80))


def flame(c: Canvas, cx, base, h=8, glow=True) -> None:
    """A torch or lantern flame with a warm halo (added on top of the lit room)."""
    if glow:
        c.glow(cx, base - h / 2, h * 3.2, (110, 60, 16), 1.0, levels=4)
    outer = mask_poly(c, [(cx - 3, base), (cx - 3, base - h * 0.45), (cx, base - h),
                          (cx + 3, base - h * 0.5), (cx + 3, base)])
    c.fill(outer, (244, 120, 36))
    inner = mask_poly(c, [(cx - 1, base), (cx - 1.5, base - h * 0.4), (cx, base - h * 0.75),
                          (cx + 1.5, base - h * 0.4), (cx + 1, base)])
    c.fill(inner, (255, 214, 110))
    c.dot(cx, base - 2, (255, 248, 220))


def torch(c: Canvas, cx, top) -> None:
    """A wall torch: an iron bracket and a wrapped wooden stick."""
    stick = mask_poly(c, [(cx - 2, top), (cx + 2, top), (cx + 1, top + 12), (cx - 1, top + 12)])
    c.fill(stick, (112, 72, 44))
    c.rect(cx - 2, top, cx + 2, top + 3, (150, 110, 70))
    bracket = mask_rect(c, cx - 4, top + 7, cx + 4, top + 9)
    c.fill(bracket, (70, 66, 74))
    c.outline(stick | bracket)


def shelf_goods(c: Canvas, x0, x1, base, rnd, kinds=("flask", "vial", "jar", "books", "gap"),
                colours=POTIONS, book_colours=None) -> None:
    """Fills a shelf board from x0 to x1 with a random, repeatable mix of goods."""
    x = x0 + 2
    while x < x1 - 10:
        k = rnd.choice(kinds)
        col = colours[rnd.randrange(len(colours))]
        if k == "flask":
            x += flask(c, x, base, col, size=rnd.choice((7, 8, 9)))
        elif k == "vial":
            x += vial(c, x, base, col, h=rnd.randint(8, 12))
        elif k == "jar":
            x += jar(c, x, base, col, w=rnd.choice((7, 9)), h=rnd.choice((7, 9)))
        elif k == "books":
            x += books(c, x, base, rnd, rnd.randint(2, 4), book_colours or POTIONS)
        else:
            x += rnd.randint(2, 5)


# ---------------------------------------------------------------------------------------------
# the shop of the stone halls
# ---------------------------------------------------------------------------------------------
SAND = [(70, 46, 30), (110, 76, 50), (150, 108, 70), (192, 146, 96)]
SAND_MORTAR = (46, 30, 20)
PILLAR = [(84, 58, 38), (134, 96, 62), (178, 132, 86), (220, 178, 122)]
OAK = [(56, 32, 20), (96, 58, 36), (138, 88, 52), (182, 126, 76)]
CLOTH = [(70, 16, 24), (112, 30, 36), (160, 52, 52), (204, 92, 80)]
DOOR_DARK = (14, 9, 8)
TORCH_LIGHT = (1.0, 0.74, 0.44)


def pillar(c: Canvas, x0, x1, top, bottom, ramp) -> None:
    m = mask_rect(c, x0, top, x1, bottom)
    shade(c, m, ramp, vert=0.0)
    for y in range(top + 14, bottom, 14):
        c.rect(x0, y, x1, y + 1, ramp[0])
    cap = mask_rect(c, x0 - 2, top, x1 + 2, top + 4)
    c.fill(cap, ramp[2])
    c.rect(x0 - 2, top, x1 + 2, top + 1, ramp[3])
    c.outline(m | cap, SAND_MORTAR)


def arch_mask(c: Canvas, cx, top, half, bottom) -> np.ndarray:
    m = mask_ellipse(c, (cx - half, top, cx + half, top + 2 * half))
    m |= mask_rect(c, cx - half, top + half, cx + half + 1, bottom)
    return m


def stone_arch(c: Canvas, cx, top, half, bottom, ramp, ink, thick=6) -> np.ndarray:
    """An arched opening with a frame of wedge stones; returns the opening's mask."""
    outer = arch_mask(c, cx, top - thick, half + thick, bottom)
    inner = arch_mask(c, cx, top, half, bottom)
    ring = outer & ~inner
    yy, xx = grid_of(c)
    ang = np.arctan2(yy - (top + half), xx - cx)
    seg = (np.floor((ang + math.pi) / (math.pi / 9)) % 2).astype(bool)
    shade(c, ring, ramp, box=(cx - half - thick, top - thick, cx + half + thick, bottom), vert=0.4)
    joints = ring & (np.abs(((ang + math.pi) / (math.pi / 9)) % 1) < 0.08) & (yy < top + half)
    c.fill(joints, ink)
    c.fill(ring & seg & (bayer(c.h, c.w) < 0.2), ramp[1])
    c.outline(outer, ink)
    c.fill(inner, DOOR_DARK)
    return inner


def back_room(c: Canvas, inner: np.ndarray, cx, top, half, bottom, rnd) -> None:
    """The dark store room behind the keeper: faint shelves of crates and sacks."""
    yy, xx = grid_of(c)
    deep = [(10, 7, 6), (18, 12, 10), (28, 19, 14), (38, 27, 20)]
    vshade(c, inner, deep, top, bottom, 0.1, 0.75)
    for sy in (top + half + 6, top + half + 34, top + half + 62):
        c.fill(inner & mask_rect(c, cx - half, sy, cx + half, sy + 2), deep[3])
        x = cx - half + 4
        while x < cx + half - 10:
            w = rnd.randint(8, 14)
            hgt = rnd.randint(6, 12)
            box = inner & mask_rect(c, x, sy - hgt, x + w, sy)
            c.fill(box, deep[2])
            c.fill(box & (xx == x), deep[3])
            x += w + rnd.randint(2, 6)
    c.dither(inner & (yy > top + half + 2) & (np.abs(xx - cx) < half - 3), deep[0], 0.3)


def curtain(c: Canvas, x0, x1, top, bottom, ramp, tie_y, left: bool) -> None:
    """A heavy curtain gathered to one side of a doorway."""
    waist = x0 + (x1 - x0) * (0.35 if left else 0.65)
    pts = ([(x0, top), (x1, top), (x1 if left else x1, top + 6), (waist + (3 if left else -3), tie_y),
            (x1 if not left else x1 - 2, bottom), (x0, bottom)] if left else
           [(x0, top), (x1, top), (x1, bottom), (x0 + 2, bottom), (waist - 3, tie_y), (x0, top + 6)])
    m = mask_poly(c, pts)
    yy, xx = grid_of(c)
    fold = np.sin((xx - x0) * 1.3) * 0.35
    pick(c, m, ramp, 0.55 + fold - (xx - x0) / max(1, x1 - x0) * 0.25)
    c.fill(m & mask_rect(c, x0, tie_y - 1, x1, tie_y + 2), GOLD[1])
    c.outline(m, INK)


def hanging_sign(c: Canvas, cx, top, w, h, emblem) -> None:
    """The shop's sign board hung from the ceiling beam on two chains."""
    for sx in (cx - w // 2 + 4, cx + w // 2 - 5):
        for y in range(0, top, 2):
            c.dot(sx, y, (150, 140, 150))
            c.dot(sx, y + 1, (80, 74, 84))
    board = mask_rect(c, cx - w // 2, top, cx + w // 2, top + h)
    plank(c, cx - w // 2, top, cx + w // 2, top + h, OAK)
    frame = c.mask(lambda d: d.rectangle((cx - w // 2 + 1, top + 1, cx + w // 2 - 2, top + h - 2), outline=255))
    c.fill(frame, GOLD[1])
    c.outline(board, INK)
    emblem(c, cx, top + h // 2)


def coin(c: Canvas, cx, cy, r=3) -> None:
    m = mask_ellipse(c, (cx - r, cy - r, cx + r, cy + r))
    shade(c, m, GOLD)
    c.outline(m, (90, 56, 16))


def emblem_flask(c: Canvas, cx, cy) -> None:
    flask(c, cx - 5, cy + 5, (214, 52, 70), size=10)
    coin(c, cx - 13, cy + 1)
    coin(c, cx + 13, cy + 1)
    c.sparkle(cx + 8, cy - 5, 1, (255, 230, 150))


def counter(c: Canvas, top, wood, trim) -> None:
    """The long shop counter along the bottom of the room, in front of the keeper."""
    plank(c, 0, top, AW, top + 5, wood)
    c.rect(0, top + 5, AW, top + 7, wood[0])
    front = mask_rect(c, 0, top + 7, AW, AH)
    c.fill(front, wood[1])
    for x in range(4, AW, 40):
        panel = mask_rect(c, x + 3, top + 11, x + 37, AH - 3)
        c.fill(panel, wood[2])
        c.rect(x + 3, top + 11, x + 37, top + 12, wood[3])
        c.rect(x + 3, top + 11, x + 4, AH - 3, wood[3])
        c.rect(x + 36, top + 11, x + 37, AH - 3, wood[0])
        c.rect(x + 3, AH - 4, x + 37, AH - 3, wood[0])
    c.rect(0, AH - 2, AW, AH, trim)


def bench(c: Canvas, top, wood, rnd) -> None:
    """The potting bench along the bottom of the garden shop: an upright board front with
    moss and grass at its foot."""
    plank(c, 0, top, AW, top + 5, wood)
    c.rect(0, top + 5, AW, top + 7, wood[0])
    yy, xx = grid_of(c)
    front = mask_rect(c, 0, top + 7, AW, AH)
    board = (xx // 10) % 3
    c.fill(front, wood[1])
    c.fill(front & (board == 1), wood[2])
    c.fill(front & (xx % 10 == 0), wood[0])
    c.fill(front & (xx % 10 == 1), wood[3])
    grain = front & (((xx * 7 + yy * 3) % 17) == 0) & (xx % 10 > 2)
    c.fill(grain, wood[0])
    c.rect(0, top + 14, AW, top + 16, wood[0])
    c.rect(0, top + 14, AW, top + 15, wood[2])
    for x in range(0, AW, 2):
        h = 2 + (x * 7 + rnd.randrange(3)) % 5
        c.rect(x, AH - h, x + 1, AH, LEAF[1 + (x // 2) % 2])
        c.dot(x, AH - h, LEAF[3])
    c.rect(0, AH - 2, AW, AH, LEAF[0])
    for x in (24, 90, 150, 230, 300):
        leaf_clump(c, x, AH - 4, 5, LEAF, rnd, flowers=1)


def scale_and_coins(c: Canvas, x, base) -> None:
    """A brass balance with a few coins beside it."""
    c.rect(x - 1, base - 14, x + 1, base, GOLD[1])
    c.rect(x - 10, base - 13, x + 11, base - 12, GOLD[2])
    for px in (x - 10, x + 10):
        pan = mask_ellipse(c, (px - 5, base - 8, px + 5, base - 4))
        c.fill(pan, GOLD[1])
        c.rect(px - 4, base - 8, px + 4, base - 7, GOLD[3])
        c.outline(pan, (90, 56, 16))
    c.rect(x - 4, base - 1, x + 5, base, GOLD[0])
    for i in range(4):
        coin(c, x + 22, base - 2 - i * 2, 3)


def shop_halls() -> Canvas:
    c = Canvas()
    rnd = common.rng("shop-halls")
    ashlar(c, (0, 0, AW, AH), SAND, SAND_MORTAR, "shop-halls-wall")
    # ceiling beam across the top with brackets
    plank(c, 0, 0, AW, 6, OAK)
    c.rect(0, 6, AW, 7, INK)
    # the high shelf along the top of the room, its goods in the top band
    for x0, x1 in ((10, 128), (192, 310)):
        shelf_goods(c, x0, x1, 22, rnd, ("flask", "vial", "jar", "books", "books"))
        plank(c, x0, 22, x1, 25, OAK)
        c.rect(x0, 25, x1, 26, INK)
    candle(c, 118, 22)
    candle(c, 200, 22)
    # the doorway to the store room behind the keeper
    cx, top, half, bottom = KEEPER_X, 66, 50, 200
    inner = stone_arch(c, cx, top, half, bottom, PILLAR, SAND_MORTAR, thick=7)
    back_room(c, inner, cx, top, half, bottom, rnd)
    curtain(c, cx - half, cx - half + 14, top + 30, bottom, CLOTH, top + 96, True)
    curtain(c, cx + half - 14, cx + half + 1, top + 30, bottom, CLOTH, top + 96, False)
    # a rod for the curtains
    c.rect(cx - half - 4, top + 28, cx + half + 5, top + 30, GOLD[0])
    c.rect(cx - half - 4, top + 28, cx + half + 5, top + 29, GOLD[2])
    # wall shelves on both sides of the doorway
    for x0, x1 in ((12, 40),):
        for sy in (62, 96, 130, 164):
            shelf_goods(c, x0, x1 + 2, sy, rnd, ("flask", "vial", "jar"))
            plank(c, x0 - 2, sy, x1 + 2, sy + 3, OAK)
            c.rect(x0 - 2, sy + 3, x1 + 2, sy + 4, INK)
        c.rect(x0 - 4, 40, x0 - 2, 190, OAK[1])
        c.rect(x1 + 2, 40, x1 + 4, 190, OAK[0])
    for sy in (62, 96, 130, 164):
        shelf_goods(c, 168, 304, sy, rnd)
        plank(c, 164, sy, 306, sy + 3, OAK)
        c.rect(164, sy + 3, 306, sy + 4, INK)
    c.rect(162, 40, 164, 190, OAK[1])
    c.rect(306, 40, 308, 190, OAK[0])
    # pillars at both sides with torches
    pillar(c, 0, 9, 8, AH, PILLAR)
    pillar(c, 311, 320, 8, AH, PILLAR)
    torch(c, 4, 92)
    torch(c, 316, 92)
    # a banner on the wall above the right shelves
    counter(c, 196, OAK, GOLD[0])
    scale_and_coins(c, 230, 196)
    candle(c, 290, 196, 9)
    light_room(c, [(4, 88, 150, 0.9, TORCH_LIGHT), (316, 88, 150, 0.9, TORCH_LIGHT),
                   (118, 14, 70, 0.5, TORCH_LIGHT), (200, 14, 70, 0.5, TORCH_LIGHT),
                   (KEEPER_X, 40, 120, 0.35, TORCH_LIGHT), (290, 186, 60, 0.5, TORCH_LIGHT)],
               (0.42, 0.36, 0.34))
    hanging_sign(c, 160, 8, 44, 14, emblem_flask)
    flame(c, 4, 93, 10)
    flame(c, 316, 93, 10)
    for x, base in ((119, 13), (201, 13), (291, 185)):
        c.glow(x, base, 14, (90, 60, 20), 0.9, levels=3)
    return c


# ---------------------------------------------------------------------------------------------
# the shop of the garden galleries
# ---------------------------------------------------------------------------------------------
MOSS_STONE = [(34, 62, 58), (58, 96, 88), (88, 132, 118), (128, 170, 150)]
MOSS_MORTAR = (18, 38, 36)
LEAF_DARK = [(8, 24, 16), (14, 38, 24), (22, 54, 32), (34, 72, 42)]
BIRCH = [(88, 74, 56), (134, 114, 84), (180, 160, 120), (222, 208, 170)]
SKY = [(150, 214, 230), (184, 232, 240), (214, 244, 246), (240, 252, 250)]
BLOSSOMS = [(244, 130, 170), (250, 240, 250), (250, 210, 80), (190, 140, 240), (250, 150, 100)]
BENCH = [(58, 44, 34), (92, 72, 52), (128, 104, 74), (166, 142, 104)]
DAYLIGHT = (0.95, 1.0, 0.9)


def leaf_clump(c: Canvas, cx, cy, r, ramp, rnd, flowers=0) -> np.ndarray:
    """A rounded bunch of leaves lit from the top left, with a few flowers."""
    m = np.zeros((c.h, c.w), bool)
    for _ in range(5):
        ox, oy = rnd.uniform(-r * 0.5, r * 0.5), rnd.uniform(-r * 0.35, r * 0.35)
        rr = r * rnd.uniform(0.5, 0.75)
        m |= mask_ellipse(c, (cx + ox - rr, cy + oy - rr, cx + ox + rr, cy + oy + rr))
    shade(c, m, ramp)
    scallops(c, m, ramp[0], 6, 4, rnd.randrange(4))
    c.outline(m, INK)
    for _ in range(flowers):
        fx, fy = cx + rnd.uniform(-r * 0.6, r * 0.6), cy + rnd.uniform(-r * 0.5, r * 0.4)
        blossom(c, fx, fy, BLOSSOMS[rnd.randrange(len(BLOSSOMS))])
    return m


def blossom(c: Canvas, x, y, colour) -> None:
    x, y = int(x), int(y)
    for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
        c.dot(x + dx, y + dy, colour)
    c.dot(x, y, (255, 226, 90) if colour != (250, 210, 80) else (200, 110, 40))


def potted_plant(c: Canvas, x, base, rnd, kind: str) -> int:
    w = rnd.choice((9, 10, 12))
    h = rnd.choice((6, 8))
    if kind == "fern":
        for i in range(5):
            a = math.pi * (0.15 + 0.175 * i)
            ln = rnd.randint(7, 11)
            pts = [(x + w / 2, base - h)]
            for s in range(1, ln):
                pts.append((x + w / 2 - math.cos(a) * s * 0.9, base - h - math.sin(a) * s + (s * s) * 0.04))
            for px, py in pts:
                c.dot(px, py, LEAF[2] if i < 2 else LEAF[1])
                c.dot(px + 1, py, LEAF[1])
    elif kind == "bush":
        leaf_clump(c, x + w / 2, base - h - 5, 7, LEAF, rnd, flowers=rnd.randint(1, 3))
    elif kind == "sprout":
        c.rect(x + w // 2, base - h - 7, x + w // 2 + 1, base - h, LEAF[1])
        for sx in (-1, 1):
            lf = mask_ellipse(c, (x + w / 2 + (sx - 1) * 3, base - h - 10, x + w / 2 + (sx + 1) * 3 + 1,
                                  base - h - 6))
            c.fill(lf, LEAF[2] if sx < 0 else LEAF[1])
            c.outline(lf, INK)
    else:   # a tall flower
        stem_x = x + w // 2
        c.rect(stem_x, base - h - 14, stem_x + 1, base - h, LEAF[1])
        c.dot(stem_x - 1, base - h - 6, LEAF[2])
        c.dot(stem_x - 2, base - h - 7, LEAF[2])
        head = mask_ellipse(c, (stem_x - 3, base - h - 19, stem_x + 4, base - h - 12))
        col = BLOSSOMS[rnd.randrange(len(BLOSSOMS))]
        shade(c, head, common.ramp(col, 4))
        c.outline(head, INK)
        c.dot(stem_x, base - h - 16, (255, 226, 90))
    pot(c, x, base, w, h)
    return w + 4


def seed_packet(c: Canvas, x, base, colour) -> int:
    m = mask_rect(c, x, base - 10, x + 7, base)
    c.fill(m, (232, 222, 190))
    c.rect(x + 1, base - 8, x + 6, base - 4, colour)
    c.dot(x + 3, base - 6, (255, 255, 255))
    c.outline(m, INK)
    return 9


def watering_can(c: Canvas, x, base, ramp) -> int:
    body = mask_rect(c, x + 4, base - 9, x + 14, base)
    spout = mask_poly(c, [(x + 4, base - 4), (x, base - 12), (x + 1, base - 13), (x + 6, base - 7)])
    handle = c.mask(lambda d: d.arc((x + 7, base - 15, x + 15, base - 5), 180, 360, fill=255, width=2))
    shade(c, body, ramp, vert=0.2)
    c.fill(spout, ramp[2])
    c.fill(handle, ramp[1])
    c.outline(body | spout | handle, INK)
    return 17


def garden_shelf_goods(c: Canvas, x0, x1, base, rnd) -> None:
    x = x0 + 2
    while x < x1 - 14:
        k = rnd.choice(("fern", "bush", "sprout", "flower", "jar", "seeds", "flask"))
        if k == "jar":
            x += jar(c, x, base, rnd.choice(((120, 84, 50), (200, 170, 90), (90, 150, 70))),
                     lid=BIRCH)
        elif k == "seeds":
            x += seed_packet(c, x, base, BLOSSOMS[rnd.randrange(len(BLOSSOMS))])
        elif k == "flask":
            x += flask(c, x, base, rnd.choice(((70, 190, 110), (90, 200, 210), (244, 130, 170))))
        else:
            x += potted_plant(c, x, base, rnd, k)


def sky_window(c: Canvas, x0, y0, x1, y1, rnd, arched=True) -> np.ndarray:
    """A tall gallery window onto the sky and the treetops of the garden."""
    half = (x1 - x0) / 2
    cx = (x0 + x1) / 2
    if arched:
        m = mask_ellipse(c, (x0, y0, x1, y0 + 2 * half)) | mask_rect(c, x0, y0 + half, x1 + 1, y1)
    else:
        m = mask_rect(c, x0, y0, x1, y1)
    vshade(c, m, SKY, y0, y1, 0.0, 1.0)
    # a soft cloud and the treetops below
    cl = mask_ellipse(c, (cx - half * 0.6, y0 + (y1 - y0) * 0.3, cx + half * 0.5, y0 + (y1 - y0) * 0.4))
    c.fill(m & cl, (252, 255, 252))
    yy, xx = grid_of(c)
    tops = y1 - (y1 - y0) * 0.25 + np.sin(xx * 0.7 + x0) * 2 + np.sin(xx * 0.23) * 3
    trees = m & (yy > tops)
    pick(c, trees, [(70, 140, 90), (96, 170, 104), (134, 200, 126), (176, 226, 160)],
         0.7 - (yy - tops) / max(1, (y1 - y0) * 0.25) * 0.6)
    return m


def window_frame(c: Canvas, m: np.ndarray, cx, y0, y1, ramp, ink) -> None:
    ring = (c_grow(m, 3) & ~m)
    shade(c, ring, ramp, vert=0.3)
    c.fill(m & mask_rect(c, cx - 1, y0, cx + 1, y1), ramp[1])
    for yy in range(y0 + 18, y1, 18):
        c.fill(m & mask_rect(c, 0, yy, AW, yy + 1), ramp[1])
    c.outline(c_grow(m, 3), ink)



def arbor(c: Canvas, cx, top, half, bottom, rnd) -> np.ndarray:
    """A rose-covered trellis arch over a dark green passage, where the keeper stands."""
    inner = arch_mask(c, cx, top, half, bottom)
    yy, xx = grid_of(c)
    vshade(c, inner, LEAF_DARK, top, bottom, 0.0, 0.55)
    # leaves deep in the shade of the passage
    far = inner & (((xx * 5 + yy * 3) % 13) < 2) & (bayer(c.h, c.w) < 0.5) & (yy < bottom - 30)
    c.fill(far, LEAF_DARK[3])
    outer = arch_mask(c, cx, top - 8, half + 8, bottom) & ~inner
    # the trellis: crossing laths
    lath = outer & ((((xx + yy) % 6) == 0) | (((xx - yy) % 6) == 0))
    c.fill(outer, LEAF[0])
    c.fill(lath, BIRCH[2])
    c.outline(outer | inner, INK)
    # climbing leaves and roses along the trellis
    for i in range(26):
        a = math.pi * (1.0 + i / 25)
        px = cx + math.cos(a) * (half + 4)
        py = top + half + math.sin(a) * (half + 4)
        leaf_clump(c, px, py, 5 + (i % 3), LEAF, rnd, flowers=1 if i % 2 == 0 else 0)
    for side in (-1, 1):
        for y in range(top + half + 8, bottom - 8, 13):
            leaf_clump(c, cx + side * (half + 4) + rnd.uniform(-2, 2), y, 5 + rnd.randrange(3), LEAF, rnd,
                       flowers=rnd.randrange(2))
    return inner


def hanging_basket(c: Canvas, cx, top, y, rnd) -> None:
    """A wicker basket of flowers hanging on three cords, trailing ivy."""
    leaf_clump(c, cx, y - 3, 7, LEAF, rnd, flowers=3)
    for t in np.linspace(0, 1, 24):
        for sx in (-8, 0, 8):
            if sx == 0 and t > 0.7:
                continue
            c.dot(cx + sx * t, top + (y - top) * t, (170, 150, 110))
    bowl = mask_ellipse(c, (cx - 9, y - 4, cx + 9, y + 8)) & mask_rect(c, 0, y + 1, AW, AH)
    shade(c, bowl, BIRCH, vert=0.6)
    scallops(c, bowl, BIRCH[0], 4, 3)
    c.rect(cx - 9, y + 1, cx + 9, y + 2, BIRCH[3])
    c.outline(bowl, INK)
    for sx in (-7, -2, 5):
        for k in range(rnd.randint(4, 9)):
            c.dot(cx + sx + (k % 2), y + 7 + k, LEAF[1 + (k % 2)])


def emblem_leaf(c: Canvas, cx, cy) -> None:
    lf = mask_poly(c, [(cx - 9, cy + 4), (cx - 4, cy - 4), (cx + 6, cy - 5), (cx + 9, cy - 6),
                       (cx + 6, cy + 1), (cx - 2, cy + 5)])
    shade(c, lf, LEAF)
    c.outline(lf, INK)
    c.rect(cx - 6, cy + 1, cx + 4, cy + 2, LEAF[0])
    blossom(c, cx - 15, cy, BLOSSOMS[0])
    blossom(c, cx + 15, cy, BLOSSOMS[1])


def shop_gardens() -> Canvas:
    c = Canvas()
    rnd = common.rng("shop-gardens")
    cobbles(c, (0, 0, AW, AH), MOSS_STONE, MOSS_MORTAR, "shop-gardens-wall")
    yy, xx = grid_of(c)
    # a row of high windows with the sky behind the top band
    for wx in range(14, AW, 64):
        if abs(wx + 18 - 160) < 30:
            continue
        m = sky_window(c, wx, 2, wx + 36, 40, rnd)
        window_frame(c, m, wx + 18, 2, 40, BIRCH, INK)
    # a birch lintel with a garland of leaves across the room
    plank(c, 0, 40, AW, 45, BIRCH)
    c.rect(0, 45, AW, 46, INK)
    for x in range(6, AW, 14):
        leaf_clump(c, x, 46 + 3 * math.sin(x * 0.09), 5, LEAF, rnd, flowers=1 if x % 28 == 6 else 0)
    # a tall garden window on the right, shining through behind the goods
    m = sky_window(c, 246, 66, 296, 170, rnd)
    window_frame(c, m, 271, 66, 170, BIRCH, INK)
    # shelves of plants
    for sy in (96, 132, 168):
        garden_shelf_goods(c, 166, 240, sy, rnd)
        plank(c, 164, sy, 242, sy + 3, BIRCH)
        c.rect(164, sy + 3, 242, sy + 4, INK)
    plank(c, 244, 178, 300, 181, BIRCH)
    garden_shelf_goods(c, 246, 300, 178, rnd)
    for sy in (80, 116, 152):
        garden_shelf_goods(c, 10, 44, sy, rnd)
        plank(c, 8, sy, 44, sy + 3, BIRCH)
        c.rect(8, sy + 3, 44, sy + 4, INK)
    c.rect(44, 60, 46, 190, BIRCH[0])
    # the arbor behind the keeper
    arbor(c, KEEPER_X, 70, 44, 200, rnd)
    # light from the windows: pale shafts slanting down to the right
    for sx in (14, 206, 270):
        shaft = mask_poly(c, [(sx, 40), (sx + 30, 40), (sx + 110, 200), (sx + 70, 200)])
        shaft &= ~arch_mask(c, KEEPER_X, 60, 52, 240)
        c.px[shaft] = c.px[shaft] * 0.8 + np.array((255, 250, 210), np.float32) * 0.2 * \
            (bayer(c.h, c.w)[shaft] < 0.6)[:, None] + c.px[shaft] * 0.2 * \
            (bayer(c.h, c.w)[shaft] >= 0.6)[:, None]
    # the potting bench in front
    bench(c, 196, BENCH, rnd)
    for x in range(0, AW, 9):
        c.dot(x + (x // 9) % 3, 196, LEAF[2])
        c.dot(x + 1 + (x // 9) % 3, 195, LEAF[1])
    watering_can(c, 214, 196, [(40, 90, 96), (64, 132, 136), (100, 176, 170), (170, 220, 210)])
    potted_plant(c, 240, 196, rnd, "flower")
    potted_plant(c, 262, 196, rnd, "bush")
    seed_packet(c, 284, 196, BLOSSOMS[0])
    seed_packet(c, 292, 196, BLOSSOMS[3])
    # the pillars at the sides, wrapped in ivy
    for x0, x1 in ((0, 9), (311, 320)):
        pillar(c, x0, x1, 46, AH, BIRCH)
        for y in range(60, 196, 9):
            leaf_clump(c, (x0 + x1) / 2 + math.sin(y * 0.3) * 3, y, 4, LEAF, rnd,
                       flowers=1 if y % 27 == 6 else 0)
    hanging_basket(c, 64, 0, 26, rnd)
    hanging_basket(c, 256, 0, 26, rnd)
    light_room(c, [(160, -20, 260, 0.35, DAYLIGHT), (271, 110, 80, 0.3, DAYLIGHT)],
               (0.72, 0.8, 0.76), levels=4)
    hanging_sign(c, 160, 8, 44, 14, emblem_leaf)
    # motes of pollen in the air
    for _ in range(18):
        x, y = rnd.randrange(8, 312), rnd.randrange(2, 60)
        c.dot(x, y, (255, 250, 200))
    return c


# ---------------------------------------------------------------------------------------------
def build() -> dict:
    return {"BG_Shop01": shop_halls().image(), "SHOP_Keeper01": owl_keeper().image(),
            "BG_Shop02": shop_gardens().image(), "SHOP_Keeper02": fairy_keeper().image(),
            "SHOP_Keeper03": cat_keeper().image()}


def generate(out_dir: str) -> None:
    pics = build()
    pics["SHOP_Keeper05"] = gnome_keeper().image()
    for a in ASSETS:
        img = pics[a.file[:-4]]
        arr = np.asarray(img)
        if ((arr[..., 0] == 0) & (arr[..., 1] == 255) & (arr[..., 2] == 0)).any():
            raise ValueError(f"{a.file}: a shop picture holds the colour key")
        common.save(img, out_dir, a)


if __name__ == "__main__":
    import sys
    generate(sys.argv[1] if len(sys.argv) > 1 else "out")
