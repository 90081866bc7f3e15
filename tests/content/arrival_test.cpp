// Safe arrivals: a player who arrives at any entry point of any floor of the built tower and
// stands still for 600 frames is still alive. Covers every map in the game folder, so floors
// added later are checked as soon as they are built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "scenario/headless_run.h"
#include "world/map_file.h"

namespace fs = std::filesystem;
using scenario::field;

namespace {

const fs::path kMaps = fs::path(MILTEQ_GAME_DIR) / "map";
constexpr int kStartCode = 27;        // start markers 27..30 are entry points 0..3, 31 the check cube
constexpr int kEntryPoints = 5;
constexpr int kStandingFrames = 600;
constexpr int kArrivalFrames = 180;   // the floor's title card and fade-in before play begins
constexpr int kFramesPerTimeUnit = 61;

std::vector<std::string> floorNames() {
    std::vector<std::string> names;
    if (fs::exists(kMaps))
        for (const auto& entry : fs::directory_iterator(kMaps))
            if (entry.path().extension() == ".map") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

MapData readFloor(const std::string& name) {
    std::ifstream in(kMaps / (name + ".map"), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MapData map;
    std::string error;
    EXPECT_TRUE(parseMap(bytes.data(), bytes.size(), map, error)) << name << ": " << error;
    return map;
}

std::set<int> entryPoints(const MapData& map) {
    std::set<int> entries;
    for (int32_t code : map.codes)
        if (code >= kStartCode && code < kStartCode + kEntryPoints) entries.insert(code - kStartCode);
    return entries;
}

class Arrivals : public testing::TestWithParam<std::string> {};

TEST_P(Arrivals, StandingStillAtEveryEntryPointIsSafe) {
    const std::string name = GetParam();
    const MapData map = readFloor(name);
    const std::set<int> entries = entryPoints(map);
    ASSERT_FALSE(entries.empty()) << name << " has no entry point";
    fs::path base = scenario::tempDir("arrival-" + name);
    fs::create_directories(base / "save");
    for (const char* folder : {"data", "sound", "font", "map", "text"})
        fs::create_directory_symlink(fs::path(MILTEQ_GAME_DIR) / folder, base / folder);
    for (int entry : entries) {
        // Arriving as every floor is entered: one life, no MP, nothing held.
        const fs::path route = base / "arrival.route";
        std::ofstream(route) << "start " << name << ' ' << entry << "\nplayer ライフポイント=1\n";
        std::string cmd = std::string("'") + MILTEQ_ROUTE_EXE + "' --route '" + route.string() +
                          "' --write-debug '" + (base / "debug.ini").string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        auto run = scenario::runHeadless(
            base, "# standing still\n",
            "--no-draw --frames " + std::to_string(kArrivalFrames + kStandingFrames));
        EXPECT_EQ(run.exitCode, 0) << name << " entry " << entry;
        EXPECT_EQ(field(run.dump, "scene"), 1) << name << " entry " << entry;
        EXPECT_EQ(field(run.dump, "startPoint"), entry) << name << " entry " << entry;
        EXPECT_EQ(field(run.dump, "dead"), 0) << "the player dies standing at " << name << " entry " << entry;
        // The clock ran for the whole stand: the floor was played, not still fading in.
        EXPECT_GE((map.timeLimit - field(run.dump, "timeLeft")) * kFramesPerTimeUnit, kStandingFrames)
            << name << " entry " << entry;
    }
    fs::remove_all(base);
}

INSTANTIATE_TEST_SUITE_P(Tower, Arrivals, testing::ValuesIn(floorNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return "floor_" + info.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Arrivals);

}  // namespace
