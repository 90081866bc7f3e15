// The title: a new game through the opening to floor 1, a door, quitting, and continuing the
// saved game; the settings window.
#include <gtest/gtest.h>

#include <filesystem>

#include "scenario/world.h"

using namespace scenario;

namespace {

// Title, slot 1, "続きから始める" on an empty slot (a new game), the five opening pages.
const std::string kNewGameToFloor1 =
    "150 -\n1 z\n40 -\n1 z\n"
    "100 -\n1 z\n100 -\n1 z\n100 -\n1 z\n100 -\n1 z\n100 -\n1 z\n"
    "200 -\n";

TEST(Title, ANewGameSavesAtTheDoorAndContinuesThere) {
    auto base = makeWorld("title", "");
    // Floor 1: walk from entry 0 to door 0 (column 9), take it, then Escape to the title and
    // Escape again to quit.
    auto run = runHeadless(base, kNewGameToFloor1 + "42 right\n20 -\n1 up\n200 -\n1 esc\n100 -\n1 esc\n",
                           "--frames 5000");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(field(run.dump, "quitRequested"), 1);
    EXPECT_TRUE(std::filesystem::exists(base / "save" / "SaveData01.sav"));
    EXPECT_EQ(std::filesystem::file_size(base / "save" / "SaveData01.sav"), 4340u);

    // Start again: slot 1 now reads floor 2 and continues there.
    run = runHeadless(base, "150 -\n1 z\n40 -\n1 z\n200 -\n", "--frames 1000 --shot 131:" +
                                                                  (base / "title.png").string());
    EXPECT_EQ(field(run.dump, "scene"), 1);
    EXPECT_EQ(field(run.dump, "slotNumber"), 1);
    EXPECT_NE(run.dump.find("\"mapName\":\"002\""), std::string::npos);
    auto links = numbers(run.dump, "doorLinks");
    ASSERT_GE(links.size(), 8u);
    EXPECT_EQ(links[0], 2);   // floor 1's door 0 leads to floor 2
    EXPECT_EQ(links[4], 1);   // and floor 2's entry 0 back to floor 1
    std::filesystem::remove_all(base);
}

TEST(Title, TheOpeningTakesFiveDecides) {
    auto base = makeWorld("opening", "");
    auto run = runHeadless(base, kNewGameToFloor1, "--frames 1500");
    EXPECT_EQ(field(run.dump, "scene"), 1);
    EXPECT_NE(run.dump.find("\"mapName\":\"001\""), std::string::npos);
    // One Decide short, the story is still on its last page.
    std::string shorter = kNewGameToFloor1.substr(0, kNewGameToFloor1.rfind("100 -\n1 z\n")) + "200 -\n";
    run = runHeadless(base, shorter, "--frames 1500");
    EXPECT_EQ(field(run.dump, "scene"), 5);
    std::filesystem::remove_all(base);
}

TEST(Title, SettingsChangeTheVolumeAndAreSaved) {
    auto base = makeWorld("settings", "");
    // Down to "設定" (3 steps of 9 frames), open it, down to the volume row, raise it twice,
    // down to "設定保存" (8 more rows) and save.
    std::string script = "150 -\n1 down\n9 -\n1 down\n9 -\n1 down\n9 -\n1 z\n30 -\n"
                         "1 down\n9 -\n1 z\n2 -\n1 z\n2 -\n"
                         "1 up\n9 -\n1 up\n9 -\n100 -\n";
    // Up from the volume row goes to row 0, and up again wraps to "設定保存".
    script += "1 z\n60 -\n";
    auto run = runHeadless(base, script, "--frames 600");
    EXPECT_EQ(field(run.dump, "volumePercent"), 2);   // 0 -> 1 -> 2
    EXPECT_EQ(field(run.dump, "slotNumber"), 0);      // back on the title's main menu
    EXPECT_TRUE(std::filesystem::exists(base / "save" / "config.ini"));
    // The next start reads the file back: the volume, and the bindings the file now holds.
    run = runHeadless(base, "", "--frames 150");
    EXPECT_EQ(field(run.dump, "volumePercent"), 2);
    EXPECT_NE(run.dump.find("\"bindings\":[0,1,0,1,2,3,4]"), std::string::npos);
    std::filesystem::remove_all(base);
}

TEST(Title, EscapeLeavesTheSettingsWithoutWriting) {
    auto base = makeWorld("settings-escape", "");
    std::string script = "150 -\n1 down\n9 -\n1 down\n9 -\n1 down\n9 -\n1 z\n30 -\n"
                         "1 down\n9 -\n1 z\n2 -\n1 esc\n20 -\n";
    auto run = runHeadless(base, script, "--frames 600");
    EXPECT_EQ(field(run.dump, "quitRequested"), 1);
    EXPECT_EQ(field(run.dump, "volumePercent"), 1);   // live while the window was open
    EXPECT_FALSE(std::filesystem::exists(base / "save" / "config.ini"));
    std::filesystem::remove_all(base);
}

}  // namespace
