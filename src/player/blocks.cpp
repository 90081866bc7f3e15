// Blocks made, moved and broken by shots, and the Blaze blast.
#include "player/blocks.h"

#include "core/assets.h"
#include "enemies/behaviour.h"
#include "enemies/bullets.h"
#include "platform/platform.h"
#include "player/pools.h"
#include "player/shots.h"
#include "world/cells.h"
#include "world/effects.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"

namespace {

// A chain block group: its open and closed codes and tiles.
struct ChainGroup {
    int32_t openCode, openTile, closedCode, closedTile;
};
constexpr ChainGroup kChainGroups[] = {
    {39, 44, 73, 45},
    {40, 52, 74, 53},
    {41, 60, 75, 61},
};
static_assert(sizeof kChainGroups / sizeof kChainGroups[0] == kChainGroupCount);

// The chain groups each switch block toggles (bit g: group g), codes 66..72.
constexpr int32_t kSwitchGroups[] = {
    0b001,   // 66: group 0
    0b010,   // 67: group 1
    0b100,   // 68: group 2
    0b011,   // 69: groups 0 and 1
    0b110,   // 70: groups 1 and 2
    0b101,   // 71: groups 0 and 2
    0b111,   // 72: every group
};
static_assert(sizeof kSwitchGroups / sizeof kSwitchGroups[0] == kLastMagicBlock - kFirstMagicBlock);

// What a breakable wall (codes 76..89) leaves behind.
struct WallBreak {
    int32_t tile, code;
    const char* name;
};
constexpr WallBreak kWallBreaks[] = {
    {0, 0, "empty cell"},          // 76
    {7, 50, "one-way ledge"},      // 77
    {92, 52, "floor spikes"},      // 78
    {37, 42, "one-way wall, left-going"},    // 79
    {38, 43, "one-way wall, right-going"},   // 80
    {0, 2, "recovery cube"},       // 81
    {214, 5, "door 1"},            // 82
    {214, 6, "door 2"},            // 83
    {214, 7, "door 3"},            // 84
    {222, 8, "door, lower half"},  // 85
    {209, 3, "shop"},              // 86
    {217, 8, "shop, lower half"},  // 87
    {30, 63, "spring"},            // 88
    {28, 65, "warp block"},        // 89
};
static_assert(sizeof kWallBreaks / sizeof kWallBreaks[0] == kLastBreakableWall - kFirstBreakableWall + 1);

constexpr int kBlastReach = 70;                             // half the side of the blast square
constexpr int kBlastPoints[] = {-70, -38, -6, 26, 58};      // wall test points on each axis
static_assert(sizeof kBlastPoints / sizeof kBlastPoints[0] == 5 && kBlastPoints[0] == -kBlastReach);

bool inGrid(int col, int row) { return col >= 0 && col < kMapColumns && row >= 0 && row < kMapRows; }

// The code of a stored cell; a place outside the stored grid counts as solid.
int32_t storedCode(int col, int row) { return inGrid(col, row) ? codeAt(col, row) : -1; }

int centre(int cell) { return 32 * cell + 16; }

// One cell along a keypad direction.
void step(int dir, int& col, int& row) {
    switch (dir) {
    case DirDown: ++row; break;
    case DirLeft: --col; break;
    case DirRight: ++col; break;
    case DirUp: --row; break;
    default: break;
    }
}

}  // namespace

void createBlock(int i, int cx, int cy, int col, int row) {
    // Not point-blank: a shot centre close to the player makes nothing.
    if (player.px - 24 < cx && cx < player.px + 88 && player.py + 16 < cy && cy < player.py + 80)
        return;
    const int slot = findFreeSlot(TimedBlockPool);
    if (slot < 0) return;
    // The cell in front of the wall: one back against the shot's travel.
    int tc = col, tr = row;
    switch (playerShots[i].dir) {
    case DirDown: --tr; break;
    case DirLeft: ++tc; break;
    case DirRight: --tc; break;
    case DirUp: ++tr; break;
    default: break;
    }
    if (storedCode(tc, tr) != EmptyCell) return;
    timedBlocks[slot] = {tc, tr, kCreatedBlockFrames, 1};
    tileAt(tc, tr) = 1;
    codeAt(tc, tr) = BlockCell;
    ++timedBlockCount;
    playSe(se_blockcreate);
    spawnBurst(0, centre(tc), centre(tr));
}

void workMagicBlock(int code, int col, int row, int cx, int cy) {
    if (code == WarpBlockCell) {
        // Two free cells above the block: the player lands standing on it.
        if (isSolidCode(cellCodeAt(cx, cy - 32)) || isSolidCode(cellCodeAt(cx, cy - 64))) return;
        spawnBurst(2, player.px + 32, player.py + 32);
        player.px = 32 * col - 16;
        player.py = 32 * (row - 2);
        player.x = player.px;
        player.y = player.py;
        player.inAir = 0;
        player.vx = 0;
        player.dashState = 0;
        player.dashTimer = 0;
        spawnBurst(0, player.px + 32, player.py + 32);
        playSe(se_warp);
        return;
    }
    if (code <= kFirstMagicBlock || code > kLastMagicBlock) return;
    const int32_t groups = kSwitchGroups[code - kFirstMagicBlock - 1];
    for (int g = 0; g < kChainGroupCount; ++g)
        if (groups & (1 << g)) toggleChainBlocks(g);
    playSe(se_magicblock);
}

void toggleChainBlocks(int group) {
    if (group < 0 || group >= kChainGroupCount) return;
    const ChainGroup& g = kChainGroups[group];
    for (int col = 0; col < kMapColumns; ++col)
        for (int row = 0; row < kMapRows; ++row) {
            int32_t& code = codeAt(col, row);
            if (code == g.openCode) {
                code = g.closedCode;
                tileAt(col, row) = g.closedTile;
            } else if (code == g.closedCode) {
                code = g.openCode;
                tileAt(col, row) = g.openTile;
            } else {
                continue;
            }
            spawnBurst(0, centre(col), centre(row));
        }
}

void pushBlock(int code, int col, int row, int dir) {
    if ((code >= FloorSpikes && code <= CrumblingFloor) || code == IceCell) return;
    if (pipeExit(code, dir) != 0) return;   // a pipe open on that side takes the shot instead
    if (!inGrid(col, row)) return;
    // The farthest empty cell of the next two, stopping at the first occupied one.
    int tc = -1, tr = -1;
    int c = col, r = row;
    for (int k = 0; k < 2; ++k) {
        step(dir, c, r);
        if (storedCode(c, r) != EmptyCell) break;
        tc = c;
        tr = r;
    }
    if (tc < 0) return;
    tileAt(tc, tr) = tileAt(col, row);
    codeAt(tc, tr) = code;
    spawnBurst(0, centre(tc), centre(tr));
    tileAt(col, row) = 0;
    codeAt(col, row) = EmptyCell;
    spawnBurst(0, centre(col), centre(row));
    playSe(se_push);
}

void breakWall(int code, int col, int row) {
    if (code < kFirstBreakableWall || code > kLastBreakableWall || !inGrid(col, row)) return;
    const WallBreak& b = kWallBreaks[code - kFirstBreakableWall];
    tileAt(col, row) = b.tile;
    codeAt(col, row) = b.code;
    switch (code) {
    case 81:   // a recovery cube was hidden in the wall
        cubes[3] = {32 * col, 32 * row, 0, 1};
        playSe(se_discovery);
        break;
    case 82: case 83: case 84:   // a door
        if (floorIndex >= 0 && floorIndex < kFloorCount && doorLinks[floorIndex][b.code - 4] == -1)
            doorLinks[floorIndex][b.code - 4] = 0;
        playSe(se_discovery);
        break;
    case 86:   // a shop
        if (floorIndex >= 0 && floorIndex < kFloorCount) floorHasShop[floorIndex] = 1;
        playSe(se_discovery);
        break;
    case 88: case 89: playSe(se_discovery); break;
    default: break;
    }
}

void blast(int cx, int cy) {
    if (findFreeEffect() >= 0) spawnEffect(BlastEffect, 16, cx, cy, 2.0, randomEffectAngle());
    blastEnemies(cx, cy);
    bool broke = false;
    for (int dx : kBlastPoints)
        for (int dy : kBlastPoints) {
            const int x = cx + dx, y = cy + dy;
            const int32_t code = cellCodeAt(x, y);
            if (code < kFirstBreakableWall || code > kLastBreakableWall || !owns(BreakPower)) continue;
            const int col = x / 32, row = y / 32;
            breakWall(code, col, row);
            if (findFreeEffect() >= 0)
                spawnEffect(WallBroken, 16, centre(col), centre(row), 1.0, randomEffectAngle());
            broke = true;
        }
    if (broke) playSe(se_blockbreak);
    playSe(se_blast);
    if (owns(BlastGuard)) cancelBulletsInBlast(cx, cy);
}
