// Floor-wide cell changes.
#include "world/floor_changes.h"

#include <cstring>

#include "world/cells.h"
#include "world/effects.h"
#include "world/floor.h"
#include "world/progress.h"

namespace {

struct SwitchRule {
    int32_t tile, code;
    int32_t marks;   // 1: a door or shop that is recorded in the floor's progress
};

// What each switch code turns into; code -1 marks "no change".
SwitchRule switchRule(int32_t code) {
    switch (code) {
    case 9: return {79, BlockCell, 0};
    case 10: case 91: return {7, OneWayFloor, 0};
    case 11: case 97: return {29, WallCell, 0};
    case 12: case 96: return {30, SpringCell, 0};
    case 13: return {36, IceCell, 0};
    case 14: case 98: return {28, WarpBlockCell, 0};
    case 15: case 16: case 17: case 18: return {68 + (code - 15), 57 + (code - 15), 0};
    case 19: case 20: return {76 + (code - 19), 61 + (code - 19), 0};
    // Only the 21..23 and 25 forms set marks. Codes 99..101 and 103 make the same doors and shop
    // without recording them in the floor's progress.
    case 21: case 22: case 23: return {214, DoorCell0 + 1 + (code - 21), 1};
    case 24: case 102: return {222, PlainBackground, 0};
    case 25: return {209, ShopCell, 1};
    case 26: case 104: return {217, PlainBackground, 0};
    case 90: return {0, 0, 0};
    case 92: case 93: case 94: case 95: return {code, FloorSpikes + (code - 92), 0};
    case 99: case 100: case 101: return {214, DoorCell0 + 1 + (code - 99), 0};
    case 103: return {209, ShopCell, 0};
    default: return {0, -1, 0};
    }
}


}  // namespace

void floorSwitchChange(int withEffects) {
    for (int col = 0; col < kMapColumns; ++col)
        for (int row = 0; row < kMapRows; ++row) {
            // The pixel point (col * 32, row * 32) is the top-left corner of the same cell, so
            // cellCodeAt reads this cell's code.
            SwitchRule rule = switchRule(cellCodeAt(col * 32, row * 32));
            if (rule.code < 0) continue;
            tileAt(col, row) = rule.tile;
            codeAt(col, row) = rule.code;
            if (rule.marks && rule.code == ShopCell) floorHasShop[floorIndex] = 1;
            // Door codes 5..7 use doorLinks slots 1..3. A slot that already holds a link is left
            // as it is.
            if (rule.marks && rule.code >= 5 && rule.code <= 7 && doorLinks[floorIndex][rule.code - 4] == -1)
                doorLinks[floorIndex][rule.code - 4] = 0;
            // Burst 0 is the BlockMade burst, centred on the cell.
            if (withEffects) spawnBurst(0, col * 32 + 16, row * 32 + 16);
        }
}

void revealHiddenBlocks() {
    if (!owns(TrueEye)) return;
    for (int i = 0; i < kMapColumns * kMapRows; ++i)
        if (codeGrid[i] == HiddenBlockCell) {
            // Code 44 becomes tile 78 with code 120, which is solid.
            tileGrid[i] = 78;
            codeGrid[i] = BlockCell;
        }
}

void replicaBarrierClear() {
    // Index 99 is floor "100".
    if (floorIndex != 99) return;
    struct Barrier {
        AbilityFlag replica;
        int row;
    } barriers[] = {{FireRubyReplica, 31}, {AquaSapphireReplica, 19}, {WindEmeraldReplica, 23},
                    {EarthDiamondReplica, 11}};
    for (const Barrier& b : barriers) {
        if (!owns(b.replica)) continue;
        // Columns 69..72 of the barrier row become tile 0 and code 0, which is passable.
        for (int col = 69; col <= 72; ++col) {
            tileAt(col, b.row) = 0;
            codeAt(col, b.row) = 0;
        }
    }
}
