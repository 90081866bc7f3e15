// The loaded floor: its two cell layers, objects, doors, time and the per-floor progress.
#pragma once

#include <cstdint>

#include "frame/dynstring.h"

constexpr int kMapColumns = 78;
constexpr int kMapRows = 48;
constexpr int kFloorCount = 100;
constexpr int kDoorCount = 4;
constexpr int kTileImageCount = 224;
constexpr int kPickupCapacity = 16;
constexpr int kFloorObjectCount = 5;
constexpr int kLiftCapacity = 64;
constexpr int kCubeCapacity = 4;

// Column-major: cell (col, row) is element kMapRows * col + row.
extern int32_t tileGrid[kMapColumns * kMapRows];
extern int32_t codeGrid[kMapColumns * kMapRows];
inline int32_t& tileAt(int col, int row) { return tileGrid[kMapRows * col + row]; }
inline int32_t& codeAt(int col, int row) { return codeGrid[kMapRows * col + row]; }

extern int32_t tileAttr[256];
extern DynString chipSetName, backgroundName;   // the tile sheet and background now loaded
extern int32_t tileImages[kTileImageCount];
extern int32_t backgroundImage;

extern DynString mapName;        // "001".."100"
extern int32_t floorIndex;       // floor number - 1
extern int32_t startPoint;       // entry point 0..4 the floor was entered by
extern int32_t timeLeft, timeTick;

struct FloorPickup {
    int32_t cellX, cellY, kind, present;   // kind: PickupKind
};
enum PickupKind : int32_t { SmallMagic = 0, LargeMagic = 1, InfinityStar = 2, TimePickup = 3 };
extern FloorPickup floorPickups[kPickupCapacity];
extern int32_t floorPickupCount;

// Slot 0 the switch, 1 the key, 2 the treasure box.
struct FloorObject {
    int32_t cellX, cellY, kind, present;
};
extern FloorObject floorObjects[kFloorObjectCount];

struct Lift {
    int32_t x, y, kind, visible;   // kind: 0..3 moving left/right/up/down, 4..7 blinking
};
extern Lift lifts[kLiftCapacity];
extern int32_t liftCount, liftCycle;

// Kind 0 a recovery cube, 6 a check cube.
struct Cube {
    int32_t x, y, kind, present;
};
extern Cube cubes[kCubeCapacity];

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

// Loads "map/<mapName>.map" and enters it at the entry point. A missing or unusable file
// changes nothing (an unusable one says why on standard error).
void loadFloor(int entryPoint);
