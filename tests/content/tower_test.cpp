// The built tower as a whole: every floor is there and passes the floor checks, and between
// them the floors use every cell the tile sheets know and every enemy of their two areas.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "world/map_file.h"

namespace fs = std::filesystem;

namespace {

const fs::path kMaps = fs::path(MILTEQ_GAME_DIR) / "map";
const fs::path kSources = fs::path(MILTEQ_SOURCE_DIR) / "content";

bool readMapFile(const fs::path& path, MapData& map) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return parseMap(bytes.data(), bytes.size(), map, error);
}

std::string floorName(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

// Cell codes the tile table and the shared legend pair with tiles.
std::set<int> knownCodes() {
    std::set<int> codes;
    std::ifstream tiles(kSources / "tiles" / "tiles.tsv");
    std::string line;
    while (std::getline(tiles, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("tile", 0) == 0) continue;
        std::istringstream f(line);
        std::string tile, name, attr, code;
        if (std::getline(f, tile, '\t') && std::getline(f, name, '\t') && std::getline(f, attr, '\t') &&
            std::getline(f, code, '\t'))
            codes.insert(std::stoi(code));
    }
    std::ifstream legend(kSources / "floors" / "legend.txt");
    while (std::getline(legend, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string key;
        int tile = 0, code = 0;
        if (f >> key >> tile >> code) codes.insert(code);
    }
    return codes;
}

// The floors built so far: 1 to kTopFloor, the workshop's floors under the witch, the witch's hall,
// the caverns' floors and the roof.
constexpr int kTopFloor = 32;
bool built(int n) { return n <= kTopFloor || n == 36 || n == 37 || (n >= 40 && n <= 47) || n == 100; }

TEST(Tower, EveryFloorIsThereAndPassesTheChecks) {
    std::string sources;
    for (int n = 1; n <= 100; ++n) {
        if (!built(n)) continue;
        fs::path src = kSources / "floors" / "world" / (floorName(n) + ".flr");
        EXPECT_TRUE(fs::exists(src)) << src;
        MapData map;
        EXPECT_TRUE(readMapFile(kMaps / (floorName(n) + ".map"), map)) << floorName(n);
        sources += " '" + src.string() + "'";
    }
    std::string cmd = std::string("'") + MILTEQ_FLOOR_EXE + "' check" + sources;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

TEST(Tower, FloorsUseEveryCellAndEveryEnemy) {
    std::set<int> codes;
    std::set<int> set1, set2, fixed;
    for (int n = 1; n <= 100; ++n) {
        MapData map;
        if (!readMapFile(kMaps / (floorName(n) + ".map"), map)) continue;
        codes.insert(map.codes.begin(), map.codes.end());
        for (const MapPlacement& e : map.enemies) {
            if (e.value >= 8) fixed.insert(e.value);
            else if (map.enemySet == 1) set1.insert(e.value);
            else if (map.enemySet == 2) set2.insert(e.value);
        }
    }
    for (int code : knownCodes()) EXPECT_TRUE(codes.count(code)) << "no floor uses cell code " << code;
    for (int slot = 0; slot <= 5; ++slot) EXPECT_TRUE(set1.count(slot)) << "set 1 slot " << slot;
    for (int slot = 0; slot <= 6; ++slot) EXPECT_TRUE(set2.count(slot)) << "set 2 slot " << slot;
    for (int t = 8; t <= 28; ++t) EXPECT_TRUE(fixed.count(t)) << "fixed template " << t;
}

}  // namespace
