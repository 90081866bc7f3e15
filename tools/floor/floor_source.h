// Floor sources: the readable text form of a floor map, and its legend of cell characters.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "world/map_file.h"

namespace floorsrc {

// A (graphic tile, cell code) pair and what it is called.
struct LegendEntry {
    std::string key;   // one or more characters
    int32_t tile = 0, code = 0;
    std::string name;
};

struct Legend {
    std::vector<LegendEntry> entries;
    // The entry for a key, or nullptr.
    const LegendEntry* find(const std::string& key) const;
    // The first entry for a pair, or nullptr.
    const LegendEntry* find(int32_t tile, int32_t code) const;
};

// Reads a legend file: "KEY TILE CODE [name...]" per line, '#' comments. KEY is one
// printable character; write "space" for ' ' and "hash" for '#'.
bool readLegend(const std::string& text, Legend& legend, std::string& error);

// The tile table: default attribute and name per graphic tile.
struct TileTable {
    int32_t attr[256] = {};
    std::string name[256];
};
bool readTileTable(const std::string& text, TileTable& table, std::string& error);

struct Problem {
    int line = 0, column = 0;   // 1-based; 0 when the whole file is meant
    std::string message;
};

// Compiles a floor source. False with the problems found (line and column in the source).
bool compileFloor(const std::string& source, const Legend& defaults, const TileTable& tiles,
                  MapData& out, std::vector<Problem>& problems);

// Writes a floor as source text that compiles back to the same map bytes.
std::string decompileFloor(const MapData& map, const Legend& defaults, const TileTable& tiles);

// Floor-level checks beyond what compiling enforces: objects and pickups inside solid cells,
// more than four cubes. Door and entry point checks across floors are in checkFloorSet.
void checkFloor(const MapData& map, std::vector<Problem>& problems);

// Checks doors across floors: each present door leads to a floor in the set (or to the
// ending, floor 101), and that floor has a start marker for the door's entry point.
// floors maps floor number -> map.
void checkFloorSet(const std::map<int, MapData>& floors,
                   std::map<int, std::vector<Problem>>& problems);

// Readable names of enemy templates, pickup kinds, lift kinds and items.
const std::vector<std::string>& templateNames();
const std::vector<std::string>& pickupNames();
const std::vector<std::string>& liftNames();
std::string itemName(int32_t kind);
int32_t itemByName(const std::string& name);   // -1 when unknown

}  // namespace floorsrc
