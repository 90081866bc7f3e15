// Lifts that move back and forth or blink and carry the player; pickups on the floor.
#include "world/lifts.h"

#include "core/assets.h"
#include "platform/platform.h"
#include "world/cells.h"
#include "world/effects.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"
#include "world/render.h"

namespace {

// The blink period: each blinking kind is visible for 120 of these 240 frames.
constexpr int kLiftCycleFrames = 240;

// The phases are offset by 60 frames. Kind 4 shows on frames 0..119, 5 on 60..179, 6 on 120..239,
// and 7 wraps around to show on 180..59.
bool blinkVisible(int kind, int cycle) {
    switch (kind) {
    case 4: return cycle <= 119;
    case 5: return cycle >= 60 && cycle <= 179;
    case 6: return cycle >= 120;
    case 7: return cycle <= 59 || cycle >= 180;
    default: return true;
    }
}

void moveLift(Lift& l) {
    switch (l.kind) {
    case 0:
        l.x -= 2;
        // Codes 49 and up turn a lift: the lift stopper, the one-way floor and every solid code.
        // Horizontal lifts also step back 2 pixels; vertical lifts turn without stepping back.
        if (cellCodeAt(l.x, l.y) >= 49) {
            l.x += 2;
            l.kind = 1;
        }
        break;
    case 1:
        l.x += 2;
        // The right edge is probed at x + 31, the lift's last pixel column.
        if (cellCodeAt(l.x + 31, l.y) >= 49) {
            l.x -= 2;
            l.kind = 0;
        }
        break;
    case 2:
        // Turns back a step early when the cell 64 pixels above is solid: room for a rider.
        l.y -= 2;
        if (cellCodeAt(l.x, l.y) >= 49 || cellCodeAt(l.x, l.y - 64) > 49) l.kind = 3;
        break;
    case 3:
        l.y += 2;
        if (cellCodeAt(l.x, l.y + 31) >= 49) l.kind = 2;
        break;
    // Blinking lifts never move; their visibility follows liftCycle.
    default: l.visible = blinkVisible(l.kind, liftCycle) ? 1 : 0; break;
    }
}

void drawLift(const Lift& l) {
    const int sx = l.x - cameraX;
    // Lifts outside the 640-pixel-wide view are not drawn.
    if (!(sx < 640 && sx + 32 > 0)) return;
    // Downward lifts are drawn 4 pixels lower.
    if (l.kind <= 3) platform::drawImage(sx, l.y - cameraY + (l.kind == 3 ? 4 : 0), tileImages[2], true);
    else if (l.visible) platform::drawImage(sx, l.y - cameraY, tileImages[3], true);
}

void rideLifts() {
    const int feet = probePlayer(ProbeFeet);
    int r = player.ridingLift;
    // The player is not held when standing on ground without already riding, or when rising in the
    // air.
    if ((feet == 1 && r < 0) || (player.vy <= 0 && player.inAir == 1)) {
        // Standing on the ground, or rising: no lift holds the player.
    } else {
        // Adding 65 probes just below the feet, since standing on a lift puts player.y at the
        // lift's top minus 64.
        const int xi = static_cast<int>(player.x), yi = static_cast<int>(player.y) + 65;
        for (int i = 0; i < liftCount; ++i) {
            Lift& l = lifts[i];
            // The player's x span 21..43 must overlap the lift's 32 pixels, and the probe must
            // fall within the lift's top 16 pixels.
            if (!(xi + 21 <= l.x + 32 && xi + 43 >= l.x && yi <= l.y + 16 && yi >= l.y)) continue;
            if (l.visible) {
                player.y = l.y - 64;
                player.vy = 0;
                player.inAir = 0;
                player.airDashUsed = 0;
                // The landing sound plays only when boarding, not on every frame of a ride.
                if (r == -1) playSe(se_jump02);
                player.ridingLift = r = i;
                // moveLift has already run this frame, so the player is carried by the same 2
                // pixels the lift just moved.
                if (l.kind == 0) player.x -= 2;
                else if (l.kind == 1) player.x += 2;
                else if (l.kind == 2) player.y -= 2;
                else if (l.kind == 3) player.y += 2;
                return;
            }
        }
    }
    // Every path that does not hold the player ends here and clears the riding index.
    player.ridingLift = -1;
}

}  // namespace

void updateLifts() {
    if (liftCount == 0) return;
    for (int i = 0; i < liftCount; ++i) {
        moveLift(lifts[i]);
        drawLift(lifts[i]);
    }
    // The cycle counts 0..239 and then wraps.
    if (++liftCycle >= kLiftCycleFrames) liftCycle = 0;
    // Riding runs after every lift has moved, so the player snaps to the new positions.
    rideLifts();
}

void collectPickups() {
    if (floorPickupCount <= 0) return;
    for (FloorPickup& p : floorPickups) {
        if (p.present != 1) continue;
        const int X = 32 * p.cellX, Y = 32 * p.cellY;
        // When squatting, the player's box top moves down by 28 pixels.
        if (!(X + 4 < player.px + 44 && player.px + 20 < X + 28 && Y + 4 < player.py + 54 &&
              player.py + 8 + 28 * player.squat < Y + 28))
            continue;
        if (p.cellX < 0 || p.cellX >= kMapColumns || p.cellY < 0 || p.cellY >= kMapRows ||
            isSolidCode(codeAt(p.cellX, p.cellY)))
            return;   // covered by a block: not yet
        const int oldMp = progress.mp;
        switch (p.kind) {
        case SmallMagic: progress.mp += 5; playSe(se_itemget02); break;
        case LargeMagic: progress.mp += 10; playSe(se_itemget02); break;
        case InfinityStar:
            progress.mp += 99;
            progress.infiniteMp = 1;
            playSe(se_infinitystar);
            break;
        case TimePickup: timeLeft += 10; playSe(se_itemget02); break;
        default: break;
        }
        // For example, MP 7 plus a LargeMagic gives 17; with maxMp 15 it is capped at 15, and
        // points 7..14 each sparkle.
        if (progress.mp > progress.maxMp) progress.mp = progress.maxMp;
        p.present = 0;
        for (int point = oldMp; point < progress.mp; ++point) spawnMpSparkle(point);
        // At most one pickup is collected per call.
        return;
    }
}
