// Cell queries, hidden-cell reveals, the player's probes and timed blocks.
#include "world/cells.h"

#include "core/assets.h"
#include "world/effects.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"

// Answers queries about the code of the world cell under a pixel point, with cells 32 pixels
// square. A hidden cell code is replaced by its real code the moment touchCellAt reads it. The
// player probes sample a few points around player.x and player.y through touchCellAt, so probing
// also reveals hidden cells, and they apply side effects such as spike damage, blocks appearing,
// crumbling floors, springs, ice and field icons. A crumbling floor takes a timedBlocks slot.
// updateTimedBlocks counts each active slot down and empties its cell when the count runs out, and
// timedBlockCount lets that pass be skipped when no slot is active.
TimedBlock timedBlocks[kTimedBlockCapacity];
int32_t timedBlockCount = 0;

namespace {

bool inWorld(int x, int y) { return x >= 0 && x < kWorldWidth && y >= 0 && y < kWorldHeight; }

// A hidden cell's new look and code, and whether finding it is a discovery.
struct Reveal {
    int32_t tile, code;
    bool discovery;
};

Reveal revealOf(int32_t code) {
    switch (code) {
    case 106: return {7, OneWayFloor, false};
    // The four codes map in order to consecutive tiles and codes. For example, 109 gives tile 94
    // and code FloorSpikes + 2.
    case 107: case 108: case 109: case 110: return {92 + (code - 107), FloorSpikes + (code - 107), false};
    case 111: return {30, SpringCell, true};
    case 112: return {36, IceCell, false};
    case 113: return {28, WarpBlockCell, true};
    // Codes 114 to 116 all use tile 214 and become DoorCell0 + 1 to DoorCell0 + 3.
    case 114: case 115: case 116: return {214, DoorCell0 + 1 + (code - 114), true};
    case 117: return {222, PlainBackground, false};
    case 118: return {209, ShopCell, true};
    case 119: return {217, PlainBackground, false};
    default: return {0, 0, false};   // 105: an empty cell
    }
}

void hurtPlayer(int burstX, int burstY) {
    // Each hit costs 16 life and gives 48 frames of invulnerability. Life is clamped at 0, never
    // below.
    player.life -= 16;
    player.invulnTimer = 48;
    spawnBurst(1, burstX, burstY);
    playSe(se_hit01);
    if (player.life <= 0) player.life = 0;
}

// The LiftKind of the lift being ridden, -1 when none.
int ridingKind() {
    int r = player.ridingLift;
    return r >= 0 && r < kLiftCapacity ? lifts[r].kind : -1;
}

// The side probes: shared rules for left (side 0) and right (side 1).
int probeSide(bool right) {
    const int xi = static_cast<int>(player.x), yi = static_cast<int>(player.y);
    const int s = player.squat;
    // Squatting pushes each side probe 6 pixels further out per squat unit.
    const int column = right ? xi + 6 * s + 48 : xi - 6 * s + 16;
    int32_t p[3];
    // Three points at yi + 8, yi + 32 and yi + 56 cover the body's height.
    for (int i = 0; i < 3; ++i) p[i] = touchCellAt(column, yi + 8 + 24 * i);
    const int32_t spikes = right ? SpikesFacingLeft : SpikesFacingRight;
    const int32_t oneWay = right ? 42 : 43;
    const int facingInto = right ? 1 : -1;
    // Above the top of the world the side counts as blocked.
    const bool above = yi < -48;

    int blocked = above ? 1 : 0;
    bool anySpikes = false, allHurtable = true;
    for (int32_t c : p) {
        if (isSolidCode(c)) blocked = 1;
        if (c == spikes) anySpikes = true;
        // A solid cell other than the spikes clears allHurtable, so a solid wall beside the spikes
        // prevents the hit.
        if (!(!isSolidCode(c) || c == spikes)) allHurtable = false;
    }
    bool movingInto = right ? (player.vx > 0 || ridingKind() == 1) : (player.vx < 0 || ridingKind() == 0);
    if (anySpikes && player.invulnTimer < 1 && movingInto && allHurtable)
        hurtPlayer(right ? player.px + 16 : player.px - 16, player.py);
    bool anyOneWay = p[0] == oneWay || p[1] == oneWay || p[2] == oneWay;
    // One-way cells 42 and 43 block only a player facing into them, so they can be passed from the
    // other side.
    if ((anyOneWay || above) && player.facing == facingInto) blocked = 1;
    bool anyTouch = p[0] == TouchBlockCell || p[1] == TouchBlockCell || p[2] == TouchBlockCell;
    if ((anyTouch || above) && player.facing == facingInto)
        for (int i = 0; i < 3; ++i)
            if (p[i] == TouchBlockCell) turnCellIntoBlock(column / 32, (yi + 8 + 24 * i) / 32);
    return blocked;
}

int probeHead() {
    const int xi = static_cast<int>(player.x), yi = static_cast<int>(player.y);
    // Two points at xi + 18 and xi + 44 on the top row check the head.
    const int32_t h1 = touchCellAt(xi + 18, yi), h2 = touchCellAt(xi + 44, yi);
    int blocked = (isSolidCode(h1) || isSolidCode(h2)) ? 1 : 0;
    if ((h1 == CeilingSpikes || h2 == CeilingSpikes) && player.invulnTimer < 1 &&
        (player.inAir || ridingKind() == 2) && (!isSolidCode(h1) || h1 == CeilingSpikes) &&
        (!isSolidCode(h2) || h2 == CeilingSpikes))
        hurtPlayer(player.px, player.py - 32);
    // The head block converts only while the player is rising in a jump, and only when a
    // timed-block slot is free. The head reports blocked either way.
    if ((h1 == HeadBlockCell || h2 == HeadBlockCell) && player.inAir == 1 && player.vy < 0) {
        if (findFreeTimedBlock() >= 0) {
            if (h1 == HeadBlockCell) turnCellIntoBlock((xi + 18) / 32, yi / 32);
            if (h2 == HeadBlockCell) turnCellIntoBlock((xi + 44) / 32, yi / 32);
        }
        return 1;
    }
    return blocked;
}

int probeFeet() {
    const int xi = static_cast<int>(player.x), yi = static_cast<int>(player.y);
    const int footX[2] = {xi + 18, xi + 44};
    const int footY = yi + 64;
    int32_t f[2] = {touchCellAt(footX[0], footY), touchCellAt(footX[1], footY)};
    const int feetRow = footY / 32;

    // While rising with both feet over codes below 21, the feet row is remembered. On that row the
    // solid threshold becomes 50, so code 50 does not block (50 > 50 is false), while on any other
    // row it does (50 > 49). Leaving the row resets dropRow to 99.
    if (player.vy < 0 && f[0] < 21 && f[1] < 21) player.dropRow = feetRow;
    int32_t t;
    if (player.dropRow == feetRow) {
        t = 50;
    } else {
        t = 49;
        player.dropRow = 99;
    }
    int blocked = (f[0] > t || f[1] > t) ? 1 : 0;
    player.onIce = 0;
    // During a dash only the blocking result counts, so spikes, crumbling floors, springs and ice
    // are skipped and onIce stays 0.
    if (player.dashState > 0) return blocked;

    if ((f[0] == FloorSpikes || f[1] == FloorSpikes) && player.invulnTimer < 1 &&
        (player.inAir == 0 || ridingKind() == 3) && (f[0] <= t || f[0] == FloorSpikes) &&
        (f[1] <= t || f[1] == FloorSpikes))
        hurtPlayer(player.px, player.py + 32);

    if (player.inAir == 0)
        for (int i = 0; i < 2; ++i) {
            if (f[i] != CrumblingFloor) continue;
            int slot = findFreeTimedBlock();
            if (slot < 0) continue;
            int col = footX[i] / 32, row = footY / 32;
            turnCellIntoBlock(col, row);
            // The cell becomes a block for 50 updateTimedBlocks calls and is then emptied.
            timedBlocks[slot] = {col, row, 50, 1};
            ++timedBlockCount;
        }

    // A landing block stops a falling player even when no slot is free to convert it.
    if ((f[0] == LandingBlockCell || f[1] == LandingBlockCell) && player.inAir == 1 && player.vy > 0) {
        if (findFreeTimedBlock() >= 0)
            for (int i = 0; i < 2; ++i)
                if (f[i] == LandingBlockCell) turnCellIntoBlock(footX[i] / 32, footY / 32);
        blocked = 1;
    }

    if (player.inAir == 0)
        for (int i = 0; i < 2; ++i) {
            if (f[i] != SpringCell) continue;
            player.inAir = 1;
            player.springLaunch = 1;
            // JumpUp raises the launch from -15 to -17, and WeakJump adds 2 afterwards. For
            // example, -15 becomes -13.
            player.vy = owns(JumpUp) ? -17.0 : -15.0;
            if (floorAttrs[WeakJump]) player.vy += 2.0;
            int fc = footX[i] / 32;
            spawnEffect(15, 8, 32.0 * fc - 32, 32.0 * feetRow - 4, 1.0, 0.0);
            playSe(se_jump03);
        }

    // Ice counts when one foot is on ice and the other is ice or not solid underfoot.
    if (player.inAir == 0 &&
        ((f[0] == IceCell && f[1] <= t) || (f[0] <= t && f[1] == IceCell) ||
         (f[0] == IceCell && f[1] == IceCell)))
        player.onIce = 1;
    return blocked;
}

int probeEvent() {
    const int xi = static_cast<int>(player.x), yi = static_cast<int>(player.y);
    // This point is read with cellCodeAt, so it never reveals a hidden cell.
    int32_t e = cellCodeAt(xi + 32, yi + 16);
    if (e >= 1 && e <= 7) {
        // The sound plays only when the icon changes, not on every frame the player stands there.
        if (player.fieldIcon != e) {
            player.fieldIcon = e;
            player.fieldIconGrow = 0;
            playSe(se_fieldicon);
        }
        return 1;
    }
    if (e == CheckCubeCell) {
        // At the check cube the player entered by, no icon is shown.
        if (startPoint == kCheckCubeEntry) {
            player.fieldIcon = 0;
            return 0;
        }
        if (player.fieldIcon != 8) {
            player.fieldIcon = 8;
            player.fieldIconGrow = 0;
            playSe(se_fieldicon);
        }
        return 1;
    }
    player.fieldIcon = 0;
    return 0;
}

}  // namespace

int32_t cellCodeAt(int x, int y) {
    // Any point outside the world reads as code 0.
    if (!inWorld(x, y)) return 0;
    return codeAt(x / 32, y / 32);
}

int32_t touchCellAt(int x, int y) {
    int32_t code = cellCodeAt(x, y);
    if (code < FirstHiddenCell || code > LastHiddenCell) return code;
    const int col = x / 32, row = y / 32;
    Reveal r = revealOf(code);
    if (r.discovery) playSe(se_discovery);
    tileAt(col, row) = r.tile;
    codeAt(col, row) = r.code;
    // Revealing a door sets its link to 0 if the link was unset (-1). A link that is already set
    // is kept.
    if (code >= 114 && code <= 116 && doorLinks[floorIndex][r.code - 4] == -1)
        doorLinks[floorIndex][r.code - 4] = 0;
    if (code == 118) floorHasShop[floorIndex] = 1;
    spawnBurst(3, col * 32 + 16, row * 32 + 16);
    playSe(se_blockbreak);
    return r.code;
}

int pointInBox(int x, int y, int left, int right, int top, int bottom) {
    // All four bounds are inclusive.
    return left <= x && x <= right && top <= y && y <= bottom ? 1 : 0;
}

int probePlayer(int side) {
    switch (side) {
    case ProbeLeft: return probeSide(false);
    case ProbeRight: return probeSide(true);
    case ProbeHead: return probeHead();
    case ProbeFeet: return probeFeet();
    case ProbeMayDrop: {
        const int xi = static_cast<int>(player.x), yi = static_cast<int>(player.y);
        // This reads without revealing and returns 1 only when neither foot point is solid.
        return !isSolidCode(cellCodeAt(xi + 18, yi + 64)) && !isSolidCode(cellCodeAt(xi + 44, yi + 64)) ? 1 : 0;
    }
    case ProbeEvent: return probeEvent();
    default: return 0;
    }
}

int findFreeTimedBlock() {
    for (int i = 0; i < kTimedBlockCapacity; ++i)
        if (!timedBlocks[i].active) return i;
    return -1;
}

void turnCellIntoBlock(int col, int row) {
    // Cells off the map are ignored silently.
    if (col < 0 || col >= kMapColumns || row < 0 || row >= kMapRows) return;
    tileAt(col, row) = 1;
    codeAt(col, row) = BlockCell;
    spawnBurst(0, col * 32 + 16, row * 32 + 16);
    playSe(se_blockchange);
}

void updateTimedBlocks() {
    if (timedBlockCount <= 0) return;
    for (TimedBlock& b : timedBlocks) {
        if (!b.active) continue;
        // Each call takes one from the timer. A timer of 50 expires on the fiftieth call.
        if (--b.timer > 0) continue;
        b.active = 0;
        if (b.cellX >= 0 && b.cellX < kMapColumns && b.cellY >= 0 && b.cellY < kMapRows) {
            tileAt(b.cellX, b.cellY) = 0;
            codeAt(b.cellX, b.cellY) = 0;
        }
        --timedBlockCount;
    }
}

void clearTimedBlocks() {
    // Slots are cleared without restoring their cells to empty.
    for (TimedBlock& b : timedBlocks) b = TimedBlock{};
    timedBlockCount = 0;
}
