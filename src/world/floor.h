// The loaded floor: its two cell layers, objects, doors, time and the per-floor progress.
#pragma once

#include <cstdint>

#include "core/dynstring.h"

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

// Entry points: 0..3 arrive by the start marker of that door, 4 at the check cube the player
// used (with 30 seconds less on the clock).
constexpr int32_t kCheckCubeEntry = 4;
extern int32_t timeLeft, timeTick;

struct FloorPickup {
    int32_t cellX, cellY, kind, present;   // kind: PickupKind
};
enum PickupKind : int32_t { SmallMagic = 0, LargeMagic = 1, InfinityStar = 2, TimePickup = 3 };
extern FloorPickup floorPickups[kPickupCapacity];
extern int32_t floorPickupCount;

// Which of the floor's objects is which; the same slots hold what each floor gave in
// floorProgress.
enum FloorObjectSlot : int32_t { SwitchSlot = 0, KeySlot = 1, BoxSlot = 2, FloorProgressSlots = 3 };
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
// Empties the floor's cell layers, object lists, tile attributes and sheet names.
void emptyFloor();

// The steps of entering a floor that belong to the floor itself; the floor load runs them in
// this order, with the enemies' steps between them.
struct MapData;
// Reads "map/<mapName>.map" for the entry point: false, with the reason on standard error when
// the file is there but unusable, when it cannot be used.
bool readFloorFile(int entryPoint, MapData& map);
// The cell layers, cubes, pickups, floor objects, lifts, attributes, doors and time from the
// map; the player on the entry point's start marker; the floor's tile sheet, background and music.
void beginFloorMap(const MapData& map, int entry);
// Hidden blocks the True Eye shows, the Hourglass's time, and the floor marked visited with its
// shop and doors.
void markFloorEntered();
// Lifts placed and shown; the switch, key and box this floor already gave taken away.
void settleFloorObjects();
