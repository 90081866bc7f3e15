// The ending: a door to floor 101, its pages, the score page, the save on floor 100 and the
// way back to the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scenario/world.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

// A floor 1 whose door 0, one cell right of entry 0, leads out of the tower.
std::string lastDoorFloor() {
    std::string src = "tiles \"chip_tower3.png\"\nbackground \"bg_tower3.png\"\nmusic \"BGM_F003.mp3\"\n"
                      "time 300\ndoor 0 101 0\ngrid\n";
    for (int r = 0; r < 48; ++r) {
        std::string row(78, '.');
        for (int c = 0; c < 78; ++c)
            if (c <= 1 || c >= 74 || r == 0 || r >= 44) row[c] = '#';
        if (r == 42) row[4] = '0', row[5] = 'D';
        if (r == 43) row[5] = 'd';
        src += row + "\n";
    }
    return src + "end\n";
}

// A world of its own: the test floors, but floor 1 ends the game and floor 100 exists.
fs::path endingWorld(const std::string& name, const std::string& debugIni) {
    fs::path base = tempDir(name);
    fs::create_directories(base / "save");
    fs::create_directories(base / "map");
    for (const char* folder : {"data", "sound", "font", "text"})
        fs::create_directory_symlink(fs::path(MILTEQ_TEST_WORLD) / folder, base / folder);
    std::ofstream(base / "last.flr") << lastDoorFloor();
    std::string compile = std::string("'") + MILTEQ_FLOOR_EXE + "' compile '" + (base / "last.flr").string() +
                          "' '" + (base / "map/001.map").string() + "'";
    EXPECT_EQ(std::system(compile.c_str()), 0);
    fs::copy_file(fs::path(MILTEQ_TEST_WORLD) / "map/002.map", base / "map/100.map");
    if (!debugIni.empty())
        std::ofstream(base / "debug.ini", std::ios::binary) << platform::utf8ToCp932(debugIni);
    return base;
}

// Decide once on each Decide page, long after its 40 frames; the timed pages (one second,
// then five of five seconds) pass by themselves, each page change with its two fades.
std::string pressThroughTheEnding() {
    return "300 -\n1 z\n150 -\n1 z\n150 -\n1 z\n1800 -\n1 z\n150 -\n1 z\n150 -\n1 z\n200 -\n";
}

const std::string kNewGame =
    "150 -\n1 z\n40 -\n1 z\n100 -\n1 z\n100 -\n1 z\n100 -\n1 z\n100 -\n1 z\n100 -\n1 z\n200 -\n";
// From entry 0, one cell right and Up (the door).
const std::string kIntoTheDoor = "8 right\n12 -\n1 up\n";

TEST(Ending, ANewGameEndsSavesOnFloor100AndContinuesThere) {
    fs::path base = endingWorld("ending", "");
    auto run = runHeadless(base, kNewGame + kIntoTheDoor + pressThroughTheEnding(), "--frames 8000");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(field(run.dump, "scene"), 0);   // back on the title
    ASSERT_TRUE(fs::exists(base / "save/SaveData01.sav"));
    run = runHeadless(base, "150 -\n1 z\n40 -\n1 z\n200 -\n", "--frames 600");
    EXPECT_EQ(field(run.dump, "scene"), 1);
    EXPECT_NE(run.dump.find("\"mapName\":\"100\""), std::string::npos);
    auto links = numbers(run.dump, "doorLinks");
    ASSERT_EQ(links.size(), 400u);
    EXPECT_EQ(links[99 * 4 + 1], 101);   // the ending door is recorded on floor 100
    fs::remove_all(base);
}

TEST(Ending, ADebugStartPlaysTheEndingWithoutSaving) {
    fs::path base = endingWorld("score", debugStart("001", 0, "全アイテムON=1\r\n"));
    std::string script = "99 -\n18 -\n" + kIntoTheDoor + pressThroughTheEnding();
    auto run = runHeadless(base, script, "--frames 8000");
    EXPECT_EQ(field(run.dump, "scene"), 0);
    EXPECT_FALSE(fs::exists(base / "save/SaveData0-1.sav"));   // a debug start saves nothing
    EXPECT_TRUE(fs::is_empty(base / "save"));
    fs::remove_all(base);
}

}  // namespace
