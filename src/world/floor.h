// The loaded floor: its two cell layers, objects, doors, time and the per-floor progress.
#pragma once

#include <cstdint>

#include "frame/dynstring.h"

constexpr int kMapColumns = 78;
constexpr int kMapRows = 48;
constexpr int kFloorCount = 100;
constexpr int kDoorCount = 4;

// Column-major: cell (col, row) is element kMapRows * col + row.
extern int32_t tileGrid[kMapColumns * kMapRows];
extern int32_t codeGrid[kMapColumns * kMapRows];

extern DynString mapName;        // "001".."100"
extern int32_t floorIndex;       // floor number - 1
extern int32_t startPoint;       // entry point 0..4 the floor was entered by
extern int32_t timeLeft, timeTick;

struct WarpTarget {
    int32_t floor, entryPoint;
};
extern WarpTarget warpTargets[kDoorCount];

enum FloorAttribute : int32_t { WeakJump = 0, Darkness = 1, HorizontalBackground = 3, LowTraction = 4 };
extern int32_t floorAttrs[8];

// Per-floor progress kept for the whole game and saved.
extern int32_t floorVisited[kFloorCount];
extern int32_t floorHasShop[kFloorCount];
extern int32_t doorLinks[kFloorCount][kDoorCount];   // -1 unseen, 0 present, n: leads to floor n

void resetFloorProgressTables();
// Empties the floor's cell layers and object lists.
void clearFloorState();
