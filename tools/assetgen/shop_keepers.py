"""The two shopkeepers: figures painted on pure black, because the shop adds them onto its room
(black adds nothing). They are lit from the top left, outlined in a dark tint, kept below full
brightness so the room's light does not blow them out, and they fade out below the chest where
they stand behind the counter.
"""
from __future__ import annotations

import math

import numpy as np

import common
from shop_paint import LEAF, c_grow, fade_bottom, grid_of, mask_ellipse, mask_poly, mask_rect, pot, \
    scallops, shade
from story import GOLD, Canvas, bayer, gem

KW, KH = 120, 170          # keeper canvas in art pixels, doubled on output


# ---------------------------------------------------------------------------------------------
# the owl merchant of the stone halls
# ---------------------------------------------------------------------------------------------
FEATHER = [(64, 40, 28), (104, 70, 44), (146, 104, 64), (188, 146, 96)]
FACE_DISC = [(132, 110, 88), (176, 154, 124), (212, 194, 164), (236, 226, 204)]
WHITE_FEATHER = [(128, 126, 138), (170, 168, 180), (206, 204, 214), (232, 230, 236)]
HAT = [(30, 26, 78), (50, 46, 122), (76, 72, 166), (110, 108, 204)]
ROBE = [(64, 20, 38), (104, 34, 56), (146, 56, 74), (186, 90, 96)]
INNER_ROBE = [(22, 52, 58), (36, 80, 84), (54, 112, 110), (84, 150, 140)]
AMBER = [(168, 96, 16), (214, 146, 36), (240, 192, 76), (250, 226, 150)]
BEAK = [(120, 80, 28), (182, 132, 48), (222, 180, 84), (240, 214, 140)]
BRASS = [(110, 76, 26), (166, 122, 44), (206, 166, 70), (234, 208, 130)]
OWL_INK = (30, 18, 14)


def owl_keeper() -> Canvas:
    """The owl merchant of the stone halls: an old owl wizard with round glasses, a white feather
    beard and a starry hat, holding up a little lantern."""
    c = Canvas(KW, KH, fill=(0, 0, 0))
    cx = KW // 2
    yy, xx = grid_of(c)
    # cloak: a wide bell from the shoulders to the counter
    cloak = mask_poly(c, [(cx - 30, 96), (cx + 30, 96), (cx + 44, 132), (cx + 50, KH),
                          (cx - 50, KH), (cx - 44, 132)])
    cloak |= mask_ellipse(c, (cx - 40, 90, cx + 40, 128))
    shade(c, cloak, ROBE, vert=0.35, bias=-0.05)
    c.outline(cloak, OWL_INK)
    # inner robe down the front with a gold hem on the cloak's edges
    inner = mask_poly(c, [(cx - 10, 110), (cx + 10, 110), (cx + 16, KH), (cx - 16, KH)])
    shade(c, inner, INNER_ROBE, vert=0.2)
    hem = c_grow(inner, 1) & ~inner & cloak
    c.fill(hem, GOLD[1])
    c.fill(hem & (xx < cx), GOLD[2])
    c.outline(inner, OWL_INK)
    for y in range(118, KH, 10):
        c.dot(cx, y, GOLD[2])
        c.dot(cx, y + 1, GOLD[0])
    # left wing folded across the belly, holding a ledger
    book = mask_poly(c, [(cx - 30, 118), (cx - 4, 114), (cx - 2, 136), (cx - 28, 140)])
    c.fill(book, (110, 40, 36))
    c.fill(book & (yy < 118 + (xx - (cx - 30)) * -0.15 + 3), (160, 70, 56))
    pages = mask_poly(c, [(cx - 4, 115), (cx - 1, 115), (cx + 1, 135), (cx - 2, 136)])
    c.fill(pages, (226, 214, 186))
    c.fill(book & (np.abs(xx - (cx - 16)) < 2) & (yy > 120), GOLD[1])
    c.outline(book | pages, OWL_INK)
    lwing = mask_poly(c, [(cx - 42, 102), (cx - 30, 96), (cx - 10, 118), (cx - 8, 128),
                          (cx - 18, 132), (cx - 38, 124)])
    shade(c, lwing, FEATHER, vert=0.5)
    scallops(c, lwing, FEATHER[0], 7, 5)
    tips = lwing & (yy > 124) & ((xx % 4) == 0)
    c.fill(tips, FEATHER[0])
    c.outline(lwing, OWL_INK)
    # right wing raised, holding up a small lantern by its ring
    lx, ly = cx + 51, 92
    c.glow(lx, ly + 16, 22, (80, 50, 14), 1.0, levels=4)
    c.rect(lx - 1, ly - 6, lx + 1, ly + 4, BRASS[1])
    lamp = mask_rect(c, lx - 5, ly + 6, lx + 6, ly + 22)
    c.fill(lamp, (246, 196, 96))
    c.fill(lamp & (xx >= lx + 2), (222, 156, 60))
    c.fill(lamp & (np.abs(xx - lx) < 2) & (yy > ly + 10) & (yy < ly + 19), (255, 236, 180))
    cap = mask_poly(c, [(lx - 7, ly + 6), (lx + 8, ly + 6), (lx + 4, ly + 2), (lx - 3, ly + 2)])
    c.fill(cap, BRASS[2])
    base = mask_rect(c, lx - 7, ly + 22, lx + 8, ly + 25)
    c.fill(base, BRASS[1])
    c.rect(lx - 7, ly + 22, lx + 8, ly + 23, BRASS[3])
    for bx in (lx - 5, lx + 5):
        c.rect(bx, ly + 6, bx + 1, ly + 22, BRASS[0])
    c.outline(lamp | cap | base, OWL_INK)
    ring = c.mask(lambda d: d.ellipse((lx - 3, ly - 10, lx + 3, ly - 4), outline=255))
    c.fill(ring, BRASS[2])
    rwing = mask_poly(c, [(cx + 30, 98), (cx + 40, 98), (cx + 48, 88), (cx + 55, 83),
                          (cx + 55, 77), (cx + 48, 75), (cx + 38, 84), (cx + 30, 92)])
    shade(c, rwing, FEATHER, vert=0.6)
    scallops(c, rwing, FEATHER[0], 6, 4, 1)
    c.fill(rwing & (yy < 78) & ((xx % 3) == 0), FEATHER[1])
    c.outline(rwing, OWL_INK)
    for i in range(3):          # the long tip feathers curl round the lantern's ring
        tip = mask_ellipse(c, (cx + 46 + i * 3, 80 + i, cx + 50 + i * 3, 90 - i))
        shade(c, tip, FEATHER, bias=0.1 - i * 0.1)
        c.outline(tip, OWL_INK)
    # capelet over the shoulders with a brooch
    cape = mask_ellipse(c, (cx - 36, 86, cx + 36, 116)) & (yy > 92)
    shade(c, cape, ROBE, bias=0.08)
    cape_edge = cape & ~common.erode(cape) & (yy > 100)
    c.fill(cape_edge, GOLD[1])
    c.outline(cape, OWL_INK)
    # head: a round feathered head right on the shoulders, ear tufts at the sides
    for sx in (-1, 1):
        tuft = mask_poly(c, [(cx + sx * 20, 52), (cx + sx * 42, 28), (cx + sx * 36, 50), (cx + sx * 34, 58)])
        shade(c, tuft, FEATHER, bias=0.05 if sx < 0 else -0.1)
        c.outline(tuft, OWL_INK)
    head = mask_ellipse(c, (cx - 38, 42, cx + 38, 104))
    shade(c, head, FEATHER)
    scallops(c, head & (yy > 84), FEATHER[1], 6, 4)
    c.outline(head, OWL_INK)
    # the pale face discs and the white feather beard
    beard = mask_poly(c, [(cx - 20, 84), (cx + 20, 84), (cx + 22, 100), (cx + 14, 112), (cx + 8, 108),
                          (cx + 3, 120), (cx - 3, 112), (cx - 9, 118), (cx - 14, 106), (cx - 22, 100)])
    shade(c, beard, WHITE_FEATHER, vert=0.6, bias=0.05)
    scallops(c, beard, WHITE_FEATHER[1], 6, 4, 2)
    c.outline(beard, OWL_INK)
    discs = np.zeros((KH, KW), bool)
    for sx in (-1, 1):
        discs |= mask_ellipse(c, (cx + sx * 15 - 16, 52, cx + sx * 15 + 16, 90))
    shade(c, discs, FACE_DISC, box=(cx - 31, 52, cx + 31, 90), vert=0.7, bias=0.05)
    ray = discs & ((np.round(np.arctan2(yy - 71, np.abs(xx - cx) - 15) * 4) % 2) == 0) & \
        (np.hypot(np.abs(xx - cx) - 15, (yy - 71) * 0.85) > 11)
    c.dither(ray, FACE_DISC[1], 0.5)
    c.outline(discs, FEATHER[0])
    # eyes behind round glasses, lids half closed: a kind, sleepy look
    for sx in (-1, 1):
        ex = cx + sx * 15
        eye = mask_ellipse(c, (ex - 9, 62, ex + 9, 80))
        shade(c, eye, AMBER, bias=0.05)
        pupil = mask_ellipse(c, (ex - 4 + sx, 66, ex + 4 + sx, 75))
        c.fill(pupil, (16, 10, 10))
        c.rect(ex - 3 + sx, 67, ex - 1 + sx, 69, (255, 255, 255))
        c.dot(ex + 2 + sx, 73, (200, 200, 210))
        lid = eye & (yy < 67)
        c.fill(lid, FEATHER[2])
        c.fill(eye & (yy == 67), OWL_INK)
        c.outline(eye, OWL_INK)
        rim = c.mask(lambda d: d.ellipse((ex - 12, 59, ex + 12, 83), outline=255, width=2))
        c.fill(rim, GOLD[1])
        c.fill(rim & (yy < 66) & (xx < ex), GOLD[3])
        c.fill(rim & (yy > 76) & (xx > ex), GOLD[0])
        c.rect(ex - 6, 63, ex - 4, 64, (255, 255, 255))     # light on the lens
        # bushy white brows sweeping outwards
        brow = mask_poly(c, [(ex - sx * 9, 58), (ex + sx * 4, 53), (ex + sx * 16, 50), (ex + sx * 10, 56),
                             (ex - sx * 6, 60)])
        shade(c, brow, WHITE_FEATHER, bias=0.1)
        c.outline(brow, OWL_INK)
    c.rect(cx - 3, 69, cx + 3, 70, GOLD[1])                 # bridge of the glasses
    beak = mask_poly(c, [(cx - 4, 74), (cx + 4, 74), (cx + 2, 84), (cx, 88), (cx - 2, 84)])
    shade(c, beak, BEAK, bias=0.05)
    c.outline(beak, OWL_INK)
    # the tall starry hat with a bent tip
    cone = mask_poly(c, [(cx - 26, 48), (cx - 12, 20), (cx - 2, 8), (cx + 10, 0), (cx + 20, -2),
                         (cx + 14, 6), (cx + 8, 16), (cx + 14, 32), (cx + 24, 48)])
    shade(c, cone, HAT, box=(cx - 26, -2, cx + 24, 48), vert=0.4)
    brim = mask_ellipse(c, (cx - 48, 40, cx + 48, 56))
    shade(c, brim, HAT, vert=0.5, bias=0.08)
    c.outline(cone | brim, (12, 10, 36))
    band = cone & (yy >= 39) & (yy <= 44)
    c.fill(band, GOLD[1])
    c.fill(band & (yy == 39), GOLD[3])
    c.fill(cone & (yy == 45), (12, 10, 36))
    moon = mask_ellipse(c, (cx - 6, 33, cx + 5, 44)) & ~mask_ellipse(c, (cx - 2, 31, cx + 8, 42))
    c.fill(moon, GOLD[3])
    c.outline(moon, (90, 56, 16))
    for sx, sy in ((cx - 12, 28), (cx + 6, 20), (cx - 4, 14), (cx + 14, 36), (cx + 30, 50),
                   (cx - 36, 50)):
        c.sparkle(sx, sy, 1, GOLD[2], core=(255, 248, 210))
    c.sparkle(cx + 21, -1 + 3, 2, GOLD[2], core=(255, 250, 220))
    gem(c, cx, 106, 4, "aqua", glow=False)
    fade_bottom(c, 140, 0.2)
    return c


# the gardener fairy
SKIN = [(196, 128, 108), (228, 170, 140), (250, 212, 184), (255, 236, 216)]
HAIR = [(104, 58, 52), (164, 94, 72), (214, 140, 96), (234, 180, 126)]
STRAW = [(118, 84, 34), (172, 128, 56), (212, 174, 90), (232, 204, 134)]
DRESS = [(28, 76, 44), (46, 118, 62), (80, 162, 84), (136, 204, 122)]
APRON = [(116, 106, 90), (160, 152, 132), (196, 190, 170), (222, 216, 200)]
WING = [(30, 70, 74), (52, 110, 110), (94, 166, 156), (150, 212, 196)]
PETAL = [(150, 52, 92), (204, 90, 132), (240, 140, 170), (252, 200, 214)]
FAIRY_INK = (28, 20, 30)


def fairy_keeper() -> Canvas:
    """The gardener fairy of the garden galleries: a straw sun hat with flowers, shimmering
    wings, an apron with a trowel, and a pot with a glowing bud held up to show the customer."""
    c = Canvas(KW, KH, fill=(0, 0, 0))
    cx = KW // 2
    yy, xx = grid_of(c)
    # four wings behind her, thin and see-through: a dim body and a bright rim and veins
    wings = np.zeros((KH, KW), bool)
    for sx in (-1, 1):
        up = mask_poly(c, [(cx + sx * 8, 96), (cx + sx * 26, 62), (cx + sx * 46, 42), (cx + sx * 58, 44),
                           (cx + sx * 56, 62), (cx + sx * 40, 86), (cx + sx * 14, 102)])
        low = mask_poly(c, [(cx + sx * 10, 104), (cx + sx * 40, 106), (cx + sx * 52, 118),
                            (cx + sx * 46, 128), (cx + sx * 26, 122), (cx + sx * 10, 110)])
        for w in (up, low):
            shade(c, w, WING[:3], vert=0.6, bias=-0.1 if sx > 0 else 0.0)
            c.dither(w & common.erode(common.erode(w)), (0, 0, 0), 0.5)
            rim = w & ~common.erode(w)
            c.fill(rim, WING[3] if sx < 0 else WING[2])
            wings |= w
        # veins from the shoulder
        for tx, ty in ((48, 48), (40, 74), (44, 114)):
            for t in np.linspace(0.1, 0.95, 30):
                px, py = cx + sx * (10 + (tx - 10) * t), 100 + (ty - 100) * t
                if wings[int(py), int(px)]:
                    c.dot(px, py, WING[2])
    # dress: a green bell to the counter
    dress = mask_poly(c, [(cx - 14, 92), (cx + 14, 92), (cx + 24, 120), (cx + 34, KH), (cx - 34, KH),
                          (cx - 24, 120)])
    shade(c, dress, DRESS, vert=0.3)
    scallops(c, dress & (yy > 150), DRESS[0], 8, 6)
    c.outline(dress, FAIRY_INK)
    # apron with a pocket, a trowel and a seed packet
    apron = mask_poly(c, [(cx - 14, 110), (cx + 14, 110), (cx + 22, KH), (cx - 22, KH)])
    shade(c, apron, APRON, vert=0.3, bias=0.05)
    c.outline(apron, FAIRY_INK)
    pocket = mask_rect(c, cx - 13, 134, cx + 1, 146)
    c.fill(pocket, APRON[1])
    c.rect(cx - 13, 134, cx + 1, 135, APRON[3])
    c.outline(pocket, FAIRY_INK)
    handle = mask_rect(c, cx - 10, 124, cx - 7, 135)
    c.fill(handle, (140, 90, 50))
    c.fill(mask_poly(c, [(cx - 11, 124), (cx - 6, 124), (cx - 7, 118), (cx - 10, 118)]), (180, 188, 200))
    c.outline(handle, FAIRY_INK)
    packet = mask_rect(c, cx - 5, 126, cx, 135)
    c.fill(packet, (236, 226, 196))
    c.rect(cx - 4, 128, cx - 1, 131, PETAL[2])
    c.outline(packet, FAIRY_INK)
    # a collar of leaves
    for px in range(cx - 14, cx + 15, 7):
        pet = mask_poly(c, [(px - 4, 88), (px + 4, 88), (px + 1, 98), (px, 99)])
        shade(c, pet, DRESS, bias=0.15 if px < cx else 0.05)
        c.outline(pet, FAIRY_INK)
    # long hair down the back and over the shoulders
    hair_back = mask_poly(c, [(cx - 28, 50), (cx + 28, 50), (cx + 30, 96), (cx + 24, 108), (cx + 16, 100),
                              (cx - 16, 100), (cx - 24, 108), (cx - 30, 96)])
    shade(c, hair_back, HAIR, vert=0.4)
    c.outline(hair_back, FAIRY_INK)
    # arms holding up a flowerpot with a glowing bud
    for sx in (-1, 1):
        sleeve = mask_ellipse(c, (cx + sx * 22 - 8, 90, cx + sx * 22 + 8, 104))
        shade(c, sleeve, DRESS, bias=0.1 if sx < 0 else -0.05)
        c.outline(sleeve, FAIRY_INK)
        arm = mask_poly(c, [(cx + sx * 24, 100), (cx + sx * 28, 102), (cx + sx * 16, 114), (cx + sx * 12, 112)])
        shade(c, arm, SKIN, bias=0.05 if sx < 0 else -0.05)
        c.outline(arm, FAIRY_INK)
    pm = pot(c, cx - 9, 120, 18, 12)
    c.outline(pm, FAIRY_INK)
    for sx in (-1, 1):
        hand = mask_ellipse(c, (cx + sx * 11 - 4, 108, cx + sx * 11 + 4, 116))
        shade(c, hand, SKIN)
        c.outline(hand, FAIRY_INK)
    c.rect(cx, 95, cx + 1, 106, LEAF[1])
    for sx in (-1, 1):
        lf = mask_ellipse(c, (cx + (sx - 1) * 4, 99, cx + (sx + 1) * 4 + 1, 104))
        c.fill(lf, LEAF[2] if sx < 0 else LEAF[1])
        c.outline(lf, FAIRY_INK)
    c.glow(cx, 93, 16, (90, 40, 70), 1.0, levels=4)
    bud = mask_ellipse(c, (cx - 3, 89, cx + 4, 97))
    shade(c, bud, PETAL, bias=0.15)
    c.outline(bud, FAIRY_INK)
    c.dot(cx - 1, 91, (255, 240, 250))
    for sx, sy in ((cx - 10, 88), (cx + 9, 84), (cx + 14, 94), (cx - 16, 80)):
        c.sparkle(sx, sy, 1, (250, 190, 220), core=(255, 246, 250))
    # face, ears and eyes
    for sx in (-1, 1):
        ear = mask_poly(c, [(cx + sx * 18, 58), (cx + sx * 32, 50), (cx + sx * 20, 68)])
        shade(c, ear, SKIN, bias=0.05 if sx < 0 else -0.1)
        c.outline(ear, FAIRY_INK)
    face = mask_ellipse(c, (cx - 20, 44, cx + 20, 88))
    shade(c, face, SKIN, bias=0.1)
    c.outline(face, FAIRY_INK)
    for sx in (-1, 1):
        ex = cx + sx * 9
        eye = mask_rect(c, ex - 3, 64, ex + 3, 74)
        c.fill(eye, (40, 96, 60))
        c.fill(eye & (yy >= 70), (70, 150, 90))
        c.fill(eye & (yy < 66), (20, 40, 30))
        c.rect(ex - 2, 66, ex, 68, (255, 255, 255))
        c.dot(ex + 1, 72, (200, 240, 210))
        c.rect(ex - 4, 63, ex + 4, 64, FAIRY_INK)            # lashes
        c.dot(ex + sx * 4, 62, FAIRY_INK)
        c.rect(ex - 3 + sx, 77, ex + 1 + sx, 78, (244, 150, 150))   # blush
    c.rect(cx - 2, 80, cx + 2, 81, (170, 70, 70))
    c.dot(cx - 3, 79, (170, 70, 70))
    c.dot(cx + 2, 79, (170, 70, 70))
    # fringe under the hat
    fringe = mask_poly(c, [(cx - 22, 44), (cx + 22, 44), (cx + 22, 60), (cx + 16, 54), (cx + 10, 60),
                           (cx + 4, 53), (cx - 2, 59), (cx - 8, 53), (cx - 14, 60), (cx - 18, 54),
                           (cx - 22, 64)])
    shade(c, fringe, HAIR, bias=0.1)
    c.outline(fringe, FAIRY_INK)
    # braids over the shoulders
    for sx in (-1, 1):
        for i in range(5):
            by = 70 + i * 7
            b = mask_ellipse(c, (cx + sx * 24 - 4, by, cx + sx * 24 + 4, by + 8))
            shade(c, b, HAIR, bias=0.05 if sx < 0 else -0.05)
            c.outline(b, FAIRY_INK)
        bow = mask_poly(c, [(cx + sx * 24 - 5, 106), (cx + sx * 24 + 5, 102), (cx + sx * 24 + 5, 110)])
        c.fill(bow, PETAL[2])
        c.outline(bow, FAIRY_INK)
    # the wide straw sun hat with a ribbon and flowers
    crown = mask_ellipse(c, (cx - 20, 14, cx + 20, 48)) & (yy < 40)
    brim = mask_ellipse(c, (cx - 44, 32, cx + 44, 50))
    shade(c, brim, STRAW, vert=0.5, bias=0.05)
    weave = brim & ((((xx + yy * 2) % 5) == 0) | (((xx - yy * 2) % 5) == 0)) & (bayer(KH, KW) < 0.5)
    c.fill(weave, STRAW[1])
    c.outline(brim, FAIRY_INK)
    shade(c, crown, STRAW, box=(cx - 20, 14, cx + 20, 48))
    weave = crown & ((yy % 4) == 0)
    c.fill(weave & (xx < cx), STRAW[2])
    c.fill(weave & (xx >= cx), STRAW[1])
    ribbon = crown & (yy >= 32) & (yy < 38)
    shade(c, ribbon, DRESS, box=(cx - 20, 32, cx + 20, 38))
    c.outline(crown, FAIRY_INK)
    for (fx, fy, col) in ((cx - 18, 32, PETAL), (cx - 10, 28, [(150, 150, 170), (210, 210, 226),
                                                              (240, 240, 250), (255, 255, 255)]),
                          (cx + 16, 34, [(170, 110, 20), (224, 170, 40), (250, 214, 80), (255, 240, 160)])):
        lf = mask_ellipse(c, (fx + 2, fy + 1, fx + 10, fy + 6))
        c.fill(lf, LEAF[1])
        c.outline(lf, FAIRY_INK)
        fl = np.zeros((KH, KW), bool)
        for a in range(5):
            ang = a * 2 * math.pi / 5 - math.pi / 2
            px, py = fx + math.cos(ang) * 3.2, fy + math.sin(ang) * 3.2
            fl |= mask_ellipse(c, (px - 2.6, py - 2.6, px + 2.6, py + 2.6))
        shade(c, fl, col, bias=0.05)
        c.outline(fl, FAIRY_INK)
        c.rect(fx - 1, fy - 1, fx + 1, fy + 1, (250, 200, 60))
        c.dot(fx - 1, fy - 1, (255, 246, 180))
    # pollen drifting around her
    rnd = common.rng("fairy-pollen")
    for _ in range(10):
        x, y = rnd.randrange(6, KW - 6), rnd.randrange(10, 110)
        if not c.solid[y, x] or (c.px[y, x] < 8).all():
            c.dot(x, y, (230, 250, 200))
    fade_bottom(c, 140, 0.2)
    return c


# ---------------------------------------------------------------------------------------------
# the cat alchemist of the slate workshop
# ---------------------------------------------------------------------------------------------
FUR = [(22, 22, 30), (40, 40, 54), (66, 66, 86), (104, 104, 128)]
FUR_LIGHT = [(150, 140, 150), (190, 180, 186), (222, 214, 216), (242, 238, 238)]
SMOCK = [(70, 18, 30), (112, 32, 46), (156, 52, 64), (196, 92, 96)]
LEATHER = [(60, 36, 22), (96, 60, 36), (138, 92, 56), (178, 132, 86)]
COPPER = [(104, 52, 26), (164, 90, 48), (210, 138, 82), (240, 190, 140)]
POTION = [(40, 120, 40), (84, 184, 64), (150, 236, 96), (214, 255, 170)]
CAT_INK = (12, 10, 16)


def cat_keeper() -> Canvas:
    """The cat alchemist of the slate workshop: a black cat in a crimson smock and a leather
    apron, brass goggles pushed up between the ears, holding up a flask of green potion that
    bubbles and glows."""
    c = Canvas(KW, KH, fill=(0, 0, 0))
    cx = KW // 2
    yy, xx = grid_of(c)
    # tail curling up behind, its tip bent
    tail = np.zeros((KH, KW), bool)
    for t in np.linspace(0.0, 1.0, 40):
        px = cx + 34 + math.sin(t * 3.0) * 14
        py = 150 - t * 64
        tail |= mask_ellipse(c, (px - 5, py - 5, px + 5, py + 5))
    shade(c, tail, FUR, vert=0.3, bias=0.05)
    c.outline(tail, CAT_INK)
    # smock: a bell from the shoulders to the counter
    smock = mask_poly(c, [(cx - 22, 92), (cx + 22, 92), (cx + 32, 124), (cx + 40, KH), (cx - 40, KH),
                          (cx - 32, 124)])
    shade(c, smock, SMOCK, vert=0.35)
    c.outline(smock, CAT_INK)
    # leather apron with copper rivets and a pocket of tools
    apron = mask_poly(c, [(cx - 16, 104), (cx + 16, 104), (cx + 24, KH), (cx - 24, KH)])
    shade(c, apron, LEATHER, vert=0.3, bias=0.05)
    c.outline(apron, CAT_INK)
    for rx in (cx - 14, cx + 13):
        c.rect(rx, 106, rx + 1, 107, COPPER[3])
    pocket = mask_rect(c, cx - 12, 132, cx + 12, 146)
    c.fill(pocket, LEATHER[1])
    c.rect(cx - 12, 132, cx + 12, 133, LEATHER[3])
    c.outline(pocket, CAT_INK)
    for i, col in enumerate((COPPER[2], (190, 196, 210), COPPER[1])):
        c.rect(cx - 9 + i * 7, 124, cx - 8 + i * 7, 133, col)
    # ruff of pale fur at the chest
    ruff = mask_poly(c, [(cx - 14, 90), (cx + 14, 90), (cx + 10, 102), (cx + 5, 98), (cx, 106),
                         (cx - 5, 98), (cx - 10, 102)])
    shade(c, ruff, FUR_LIGHT, vert=0.5, bias=0.05)
    c.outline(ruff, CAT_INK)
    # arms: the left holds up a flask, the right rests a paw on the apron
    larm = mask_poly(c, [(cx - 24, 96), (cx - 32, 100), (cx - 40, 84), (cx - 34, 80)])
    shade(c, larm, SMOCK, bias=0.1)
    c.outline(larm, CAT_INK)
    rarm = mask_poly(c, [(cx + 22, 96), (cx + 30, 100), (cx + 22, 122), (cx + 14, 118)])
    shade(c, rarm, SMOCK, bias=-0.05)
    c.outline(rarm, CAT_INK)
    rpaw = mask_ellipse(c, (cx + 10, 114, cx + 20, 124))
    shade(c, rpaw, FUR)
    c.outline(rpaw, CAT_INK)
    # the flask: a round belly of green potion, a long neck and a cork, glowing
    fx, fy = cx - 38, 62
    c.glow(fx, fy + 4, 24, (30, 70, 20), 1.0, levels=4)
    belly = mask_ellipse(c, (fx - 10, fy - 4, fx + 10, fy + 16))
    neck = mask_rect(c, fx - 3, fy - 16, fx + 3, fy - 3)
    glass = belly | neck
    c.fill(glass, (150, 170, 160))
    liquid = belly & (yy > fy + 1)
    shade(c, liquid, POTION, bias=0.1)
    c.fill(belly & (yy == fy + 2), POTION[3])
    cork = mask_rect(c, fx - 3, fy - 20, fx + 3, fy - 16)
    c.fill(cork, LEATHER[2])
    c.outline(glass | cork, CAT_INK)
    c.rect(fx - 6, fy + 2, fx - 5, fy + 8, (236, 255, 230))
    for bx, by in ((fx + 2, fy + 6), (fx - 2, fy + 10), (fx + 5, fy + 11)):
        c.dot(bx, by, POTION[3])
    for sx, sy in ((fx - 4, fy - 26), (fx + 3, fy - 32), (fx - 1, fy - 38)):
        c.sparkle(sx, sy, 1, POTION[2], core=(230, 255, 210))
    lpaw = mask_ellipse(c, (fx - 8, fy + 10, fx + 4, fy + 20))
    shade(c, lpaw, FUR)
    c.outline(lpaw, CAT_INK)
    # head: a round black cat's head with big ears
    for sx in (-1, 1):
        ear = mask_poly(c, [(cx + sx * 10, 40), (cx + sx * 30, 14), (cx + sx * 32, 50)])
        shade(c, ear, FUR, bias=0.1 if sx < 0 else -0.05)
        inner = mask_poly(c, [(cx + sx * 15, 40), (cx + sx * 28, 22), (cx + sx * 28, 44)])
        c.fill(inner, (120, 60, 80))
        c.outline(ear, CAT_INK)
    head = mask_ellipse(c, (cx - 34, 32, cx + 34, 94))
    shade(c, head, FUR, vert=0.6, bias=0.05)
    c.outline(head, CAT_INK)
    muzzle = mask_ellipse(c, (cx - 14, 68, cx + 14, 88))
    shade(c, muzzle, FUR_LIGHT, vert=0.5, bias=-0.05)
    c.outline(muzzle, FUR[0])
    # eyes: large, amber-green, one narrowed in a knowing look
    for sx in (-1, 1):
        ex = cx + sx * 15
        eye = mask_ellipse(c, (ex - 8, 54, ex + 8, 68 if sx < 0 else 66))
        c.fill(eye, (150, 210, 60))
        c.fill(eye & (yy > 62), (190, 236, 90))
        slit = mask_ellipse(c, (ex - 2, 55, ex + 2, 67))
        c.fill(slit & eye, (10, 10, 10))
        c.dot(ex - 4, 57, (255, 255, 255))
        c.outline(eye, CAT_INK)
        if sx > 0:
            c.fill(eye & (yy < 59), FUR[1])
            c.fill(eye & (yy == 59), CAT_INK)
    nose = mask_poly(c, [(cx - 3, 72), (cx + 3, 72), (cx, 76)])
    c.fill(nose, (200, 110, 130))
    c.rect(cx, 76, cx, 79, CAT_INK)
    c.rect(cx - 4, 80, cx - 1, 80, CAT_INK)
    c.rect(cx + 1, 80, cx + 4, 80, CAT_INK)
    for sx in (-1, 1):                                          # whiskers
        for k, dy in enumerate((-2, 1, 4)):
            for t in range(14):
                c.dot(cx + sx * (16 + t), 76 + dy + (t * (k - 1)) // 6, FUR_LIGHT[2] if t < 10 else FUR_LIGHT[0])
    # brass goggles pushed up on the forehead
    strap = head & (yy >= 40) & (yy <= 44)
    c.fill(strap, LEATHER[1])
    for sx in (-1, 1):
        gx = cx + sx * 11
        lens = mask_ellipse(c, (gx - 9, 33, gx + 9, 51))
        shade(c, lens, COPPER, bias=0.05)
        glassm = mask_ellipse(c, (gx - 6, 36, gx + 6, 48))
        c.fill(glassm, (70, 120, 90))
        c.fill(glassm & (yy < 41) & (xx < gx), (180, 240, 200))
        c.outline(lens, CAT_INK)
    c.rect(cx - 2, 41, cx + 2, 43, COPPER[1])
    fade_bottom(c, 140, 0.2)
    return c


# ---------------------------------------------------------------------------------------------
# the mushroom gnome of the earthen caverns
# ---------------------------------------------------------------------------------------------
CAP_RED = [(96, 26, 20), (150, 46, 32), (196, 76, 48), (226, 120, 84)]
CAP_SPOT = [(150, 200, 170), (190, 236, 206), (220, 250, 230), (244, 255, 246)]
GILLS = [(110, 92, 70), (150, 128, 98), (186, 164, 128), (214, 196, 160)]
BEARD = [(120, 116, 108), (168, 164, 154), (206, 202, 192), (232, 230, 222)]
GNOME_SKIN = [(120, 70, 50), (168, 110, 80), (206, 150, 112), (232, 190, 150)]
COAT = [(40, 52, 30), (62, 82, 44), (90, 116, 60), (124, 150, 84)]
APRON_LEATHER = [(64, 40, 22), (100, 64, 36), (136, 92, 54), (168, 124, 80)]
FUNGUS_GLOW = [(30, 110, 90), (60, 170, 140), (110, 224, 190), (190, 255, 232)]
GNOME_INK = (26, 16, 10)


def gnome_keeper() -> Canvas:
    """The mushroom gnome of the earthen caverns: a little old digger under a huge spotted
    mushroom cap, a long white beard, a leather apron with a trowel, and a lantern of glowing
    fungus held up for the customer to see."""
    c = Canvas(KW, KH, fill=(0, 0, 0))
    cx = KW // 2
    yy, xx = grid_of(c)
    # coat: a round green body down to the counter
    coat = mask_poly(c, [(cx - 22, 100), (cx + 22, 100), (cx + 36, 130), (cx + 40, KH),
                         (cx - 40, KH), (cx - 36, 130)])
    coat |= mask_ellipse(c, (cx - 34, 96, cx + 34, 132))
    shade(c, coat, COAT, vert=0.35)
    c.outline(coat, GNOME_INK)
    apron = mask_poly(c, [(cx - 18, 118), (cx + 18, 118), (cx + 24, KH), (cx - 24, KH)])
    shade(c, apron, APRON_LEATHER, vert=0.3, bias=0.05)
    c.outline(apron, GNOME_INK)
    for y in range(124, KH, 8):
        c.dot(cx - 15, y, APRON_LEATHER[3])
        c.dot(cx + 15, y, APRON_LEATHER[0])
    # a trowel in the apron's pocket
    pocket = mask_rect(c, cx + 2, 136, cx + 16, 148)
    c.fill(pocket, APRON_LEATHER[1])
    c.rect(cx + 2, 136, cx + 16, 137, APRON_LEATHER[3])
    c.outline(pocket, GNOME_INK)
    blade = mask_poly(c, [(cx + 6, 136), (cx + 12, 136), (cx + 9, 124)])
    c.fill(blade, (176, 184, 196))
    c.fill(blade & (xx < cx + 9), (214, 220, 230))
    c.outline(blade, GNOME_INK)
    # arms: the left one holds up a lantern of glowing fungus
    for sx in (-1, 1):
        sleeve = mask_ellipse(c, (cx + sx * 28 - 9, 100, cx + sx * 28 + 9, 118))
        shade(c, sleeve, COAT, bias=0.1 if sx < 0 else -0.05)
        c.outline(sleeve, GNOME_INK)
    arm = mask_poly(c, [(cx - 34, 104), (cx - 26, 104), (cx - 30, 84), (cx - 38, 84)])
    shade(c, arm, COAT, bias=0.1)
    c.outline(arm, GNOME_INK)
    hand = mask_ellipse(c, (cx - 39, 76, cx - 29, 86))
    shade(c, hand, GNOME_SKIN, bias=0.1)
    c.outline(hand, GNOME_INK)
    c.glow(cx - 34, 62, 24, (30, 90, 70), 1.0, levels=4)
    frame = mask_rect(c, cx - 42, 54, cx - 26, 76)
    glass = mask_rect(c, cx - 40, 57, cx - 28, 73)
    c.fill(frame & ~glass, (96, 70, 40))
    shade(c, glass, FUNGUS_GLOW, vert=0.2, bias=0.15)
    for fx, fy, fr in ((cx - 37, 70, 3), (cx - 31, 68, 4), (cx - 34, 63, 2)):
        m = mask_ellipse(c, (fx - fr, fy - fr, fx + fr, fy + 1)) & glass
        c.fill(m, FUNGUS_GLOW[3])
        c.rect(fx, fy, fx, 73, FUNGUS_GLOW[2])
    c.outline(frame, GNOME_INK)
    c.rect(cx - 35, 48, cx - 33, 54, (96, 70, 40))
    c.dot(cx - 34, 47, GNOME_INK)
    rhand = mask_ellipse(c, (cx + 22, 112, cx + 32, 122))
    shade(c, rhand, GNOME_SKIN)
    c.outline(rhand, GNOME_INK)
    # face, a round nose and kind eyes under the cap
    face = mask_ellipse(c, (cx - 18, 58, cx + 18, 94))
    shade(c, face, GNOME_SKIN, bias=0.1)
    c.outline(face, GNOME_INK)
    for sx in (-1, 1):
        ex = cx + sx * 8
        c.rect(ex - 3, 70, ex + 3, 71, GNOME_INK)
        c.dot(ex - 3, 72, GNOME_INK)
        c.dot(ex + 3, 72, GNOME_INK)
        c.rect(ex - 3 + sx, 75, ex + 1 + sx, 76, (220, 120, 110))
    nose = mask_ellipse(c, (cx - 6, 72, cx + 6, 84))
    shade(c, nose, GNOME_SKIN, bias=0.2)
    c.outline(nose, GNOME_INK)
    # the beard: a long white wedge over the coat
    beard = mask_poly(c, [(cx - 18, 80), (cx + 18, 80), (cx + 14, 110), (cx + 6, 128), (cx, 132),
                          (cx - 6, 128), (cx - 14, 110)])
    beard &= ~nose
    shade(c, beard, BEARD, vert=0.5, bias=0.05)
    strands = beard & (((xx * 3 + yy) % 7) == 0)
    c.fill(strands, BEARD[1])
    c.outline(beard, GNOME_INK)
    c.rect(cx - 4, 88, cx + 4, 89, (120, 70, 60))
    # the mushroom cap: a wide dome with gills underneath and glowing spots
    gills = mask_ellipse(c, (cx - 46, 46, cx + 46, 64)) & (yy >= 54)
    shade(c, gills, GILLS, vert=0.6)
    lines_ = gills & ((np.abs(xx - cx) % 4) == 0)
    c.fill(lines_, GILLS[0])
    c.outline(gills, GNOME_INK)
    cap = mask_ellipse(c, (cx - 50, 8, cx + 50, 62)) & (yy <= 56)
    shade(c, cap, CAP_RED, box=(cx - 50, 8, cx + 50, 62), bias=0.05)
    c.outline(cap, GNOME_INK)
    for sx, sy, r in ((cx - 26, 26, 6), (cx + 4, 18, 7), (cx + 30, 32, 5), (cx - 8, 40, 4),
                      (cx + 20, 46, 3), (cx - 38, 44, 3)):
        spot = mask_ellipse(c, (sx - r, sy - r * 0.8, sx + r, sy + r * 0.8)) & cap
        shade(c, spot, CAP_SPOT, bias=0.1)
        c.dot(sx - r // 2, sy - 1, (255, 255, 255))
    # spores drifting around him
    rnd = common.rng("gnome-spores")
    for _ in range(12):
        x, y = rnd.randrange(6, KW - 6), rnd.randrange(4, 120)
        if not c.solid[y, x] or (c.px[y, x] < 8).all():
            c.dot(x, y, FUNGUS_GLOW[3])
    fade_bottom(c, 140, 0.2)
    return c
