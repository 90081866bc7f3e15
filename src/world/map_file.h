// The floor map file: reading (with every check a file from outside needs) and writing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/floor.h"

constexpr int kMapFileColumns = kMapColumns;
constexpr int kMapFileRows = kMapRows;
constexpr int kMaxMapEnemies = 64;
constexpr int kMaxMapPickups = kPickupCapacity;
constexpr int kMaxMapLifts = kLiftCapacity;
constexpr int kMapFloorObjects = kFloorObjectCount;
constexpr int kMaxMapNameLength = 255;
constexpr int kTileCount = kTileImageCount;
constexpr int kTemplateCount = 29;

struct MapPlacement {
    int32_t column, row, value;   // enemies: template index; pickups: kind; lifts: kind
};

struct MapObject {
    int32_t present, column, row, kind;   // the file stores them in this order
};

struct MapData {
    int32_t header = 0;
    // The three names exactly as stored: the L + 1 bytes after each length, normally the name
    // and its terminating zero. The game uses the bytes before the first zero (storedName).
    std::string tileSheet = std::string(1, '\0'), background = std::string(1, '\0'),
                music = std::string(1, '\0');
    // Column-major like the game's grids: cell (col, row) is element 48 * col + row.
    std::vector<int32_t> tiles = std::vector<int32_t>(kMapFileColumns * kMapFileRows);
    std::vector<int32_t> codes = std::vector<int32_t>(kMapFileColumns * kMapFileRows);
    int32_t tileAttr[256] = {};
    std::vector<MapPlacement> enemies;
    int32_t enemySet = 0;
    std::vector<MapPlacement> pickups;
    MapObject objects[kMapFloorObjects] = {};
    std::vector<MapPlacement> lifts;
    int32_t attributes[8] = {};           // as stored; the loader keeps only exact 1s
    int32_t doorFloor[4] = {}, doorEntry[4] = {};
    int32_t timeLimit = 0;
    std::string trailing;                 // bytes after the time limit, kept but unused
};

// The pixel of an enemy placed at a cell column or row: 32 per cell. Enemies may be placed
// outside the grid (they leave the field in their first update); one placed further out than
// kEnemyFarOut pixels stands there instead, as far out as any arithmetic on it stays exact.
constexpr int32_t kEnemyFarOut = 1 << 16;
int32_t enemyPlacementPixel(int32_t cell);

// A stored name up to its first zero byte.
std::string storedName(const std::string& raw);

// Reads a whole map file. False, with a message saying what is wrong, when the file is not a
// floor the game can use: a name too long or leading out of its folder, a count over its
// limit, a tile, kind, template or entry point out of range, a pickup, floor object or lift
// placed outside the grid, a file that ends early.
bool parseMap(const uint8_t* bytes, size_t size, MapData& out, std::string& error);

// The file bytes of a floor.
std::vector<uint8_t> writeMap(const MapData& map);

// A file name read from a data file stays inside its folder: not absolute, no drive, no "."
// or ".." parts, no empty parts.
bool isSafeDataName(const std::string& name);
