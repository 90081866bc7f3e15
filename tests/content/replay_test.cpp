// Replays of the tower: every floor's input script still reaches its exit in time, and the
// full run goes from the title through the ending back to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "scenario/headless_run.h"

namespace fs = std::filesystem;
using scenario::field;

namespace {

const fs::path kRoutes = fs::path(MILTEQ_SOURCE_DIR) / "content" / "routes";

std::vector<std::string> replayNames() {
    std::vector<std::string> names;
    if (fs::exists(kRoutes))
        for (const auto& entry : fs::directory_iterator(kRoutes))
            if (entry.path().extension() == ".input") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct FloorChange {
    int from, to;
    long frame, timeLeft, limit;
};

struct Replay {
    std::string script;
    long frames = 0;
    long seed = 1;                    // the route's random seed, which the replay must use too
    std::vector<FloorChange> changes;
};

Replay readReplay(const std::string& name) {
    Replay r;
    r.script = scenario::readFile(kRoutes / (name + ".input"));
    std::istringstream lines(r.script);
    std::string line;
    const std::regex framesLine(R"(# frames (\d+))");
    const std::regex seedLine(R"(# seed (\d+))");
    const std::regex changeLine(R"(# floor (\d+) -> (\d+) frame (\d+) time (\d+) of (\d+))");
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, framesLine)) r.frames = std::stol(m[1]);
        else if (std::regex_match(line, m, seedLine)) r.seed = std::stol(m[1]);
        else if (std::regex_match(line, m, changeLine))
            r.changes.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stol(m[3]), std::stol(m[4]),
                                 std::stol(m[5])});
    }
    return r;
}

// A game folder over the built tower, with the route's debug start when it has one.
fs::path towerBase(const std::string& name) {
    fs::path base = scenario::tempDir("replay-" + name);
    fs::create_directories(base / "save");
    for (const char* folder : {"data", "sound", "font", "map", "text"})
        fs::create_directory_symlink(fs::path(MILTEQ_GAME_DIR) / folder, base / folder);
    std::string cmd = std::string("'") + MILTEQ_ROUTE_EXE + "' --route '" +
                      (kRoutes / (name + ".route")).string() + "' --write-debug '" +
                      (base / "debug.ini").string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return base;
}

class Replays : public testing::TestWithParam<std::string> {};

TEST_P(Replays, ReachTheirExitInTime) {
    const std::string name = GetParam();
    Replay replay = readReplay(name);
    ASSERT_GT(replay.frames, 0) << "no '# frames' line in " << name << ".input";
    ASSERT_FALSE(replay.changes.empty()) << name << " never leaves its floor";
    fs::path base = towerBase(name);
    // Floors replay without drawing (the same game, much faster); the full run draws every frame.
    const std::string drawing =
        (name == "full" ? std::string() : std::string(" --no-draw")) + " --seed " + std::to_string(replay.seed);

    // Just before each door: still on the floor, with a quarter of its time or more.
    // (The full run checks only its end; each floor's own replay checks the time.)
    if (name != "full") {
        for (const FloorChange& c : replay.changes) {
            auto run = scenario::runHeadless(base, replay.script, "--frames " + std::to_string(c.frame) + drawing);
            EXPECT_EQ(field(run.dump, "floorIndex"), c.from - 1) << name << " frame " << c.frame;
            EXPECT_GE(field(run.dump, "timeLeft") * 4, c.limit) << name << " frame " << c.frame;
        }
    }
    auto run = scenario::runHeadless(base, replay.script, "--frames " + std::to_string(replay.frames) + drawing);
    EXPECT_EQ(run.exitCode, 0) << name;
    const FloorChange& last = replay.changes.back();
    if (name == "full") {
        // Through the ending and the score page, back on the title.
        EXPECT_EQ(field(run.dump, "scene"), 0) << name;
        EXPECT_EQ(last.to, 101);
    } else if (last.to == 101) {
        EXPECT_EQ(field(run.dump, "scene"), 6) << name;   // the ending has begun
    } else {
        EXPECT_EQ(field(run.dump, "floorIndex"), last.to - 1) << name;
        EXPECT_EQ(field(run.dump, "scene"), 1) << name;
    }
    fs::remove_all(base);
}

INSTANTIATE_TEST_SUITE_P(Tower, Replays, testing::ValuesIn(replayNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return "floor_" + info.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Replays);

}  // namespace
