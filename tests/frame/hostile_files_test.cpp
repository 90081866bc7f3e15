// Files made to hurt the game: a save with a matching checksum but values the game never
// writes, and settings and debug files with values at the ends of the number range.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "enemies/enemies.h"
#include "events/items.h"
#include "frame/assets.h"
#include "frame/config.h"
#include "frame/debug_file.h"
#include "frame/dynstring.h"
#include "frame/input.h"
#include "frame/program.h"
#include "frame/save.h"
#include "frame/settings_screen.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/player.h"
#include "support/game_folder.h"
#include "support/test_files.h"
#include "world/floor.h"

namespace fs = std::filesystem;

namespace {

class HostileFiles : public GameFolderTest {
protected:
    HostileFiles() : GameFolderTest("hostile") {}
    void writeText(const fs::path& relative, const std::string& utf8) {
        testfiles::writeBytes(base / relative, platform::utf8ToCp932(utf8));
    }
};

// The game writes each of these with a checksum that matches, as a hand-made file could.
TEST_F(HostileFiles, SavesWithValuesTheGameNeverWritesReadAsEmpty) {
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"floor 000", [] { mapName.assign("000"); }},
        {"floor 101", [] { mapName.assign("101"); }},
        {"a name leaving the map folder", [] { mapName.assign("../../005"); }},
        {"a name that only starts with a number", [] { mapName.assign("5/../x"); }},
        {"entry point 5", [] { startPoint = 5; }},
        {"a huge maximum MP", [] { progress.maxMp = INT_MAX; }},
        {"a negative maximum MP", [] { progress.maxMp = -1; }},
        {"a huge shot level", [] { progress.shotLevel[2] = 1 << 30; }},
        {"a million coins", [] { progress.coinCount = 1000000; }},
        {"negative keys", [] { progress.keyCount = -5; }},
        {"a box holding item 32", [] { boxContent[7] = 32; }},
        {"a door to floor 102", [] { doorLinks[3][1] = 102; }},
        {"negative deaths", [] { deathCount = -1; }},
    };
    for (const auto& c : cases) {
        resetNewGame();
        mapName.assign("005");
        c.change();
        ASSERT_EQ(saveSlot(1), 1) << c.what;
        progress.coinCount = 42;
        EXPECT_EQ(loadSlot(1), 0) << c.what;
        EXPECT_EQ(progress.coinCount, 0) << c.what;   // reset to a new game, like a bad checksum
        EXPECT_STREQ(slotLine(1).c_str(), "DATA1 [NO DATA]") << c.what;
    }
    // The ends of what the game does write still load: the last floor, its way out, a long game.
    resetNewGame();
    mapName.assign("100");
    startPoint = 4;
    doorLinks[99][1] = 101;
    boxContent[0] = CheckFlag;
    progress.maxMp = 40;
    progress.coinCount = 99;
    deathCount = 29999;
    ASSERT_EQ(saveSlot(1), 1);
    EXPECT_EQ(loadSlot(1), 1);
    EXPECT_STREQ(slotLine(1).c_str(), "DATA1 [フロア:100]");
}

TEST_F(HostileFiles, NumbersAtTheEndsOfTheRangeAreSafeToUse) {
    writeText("save/config.ini", "[Config]\r\nBGMボリューム=99999999999\r\n決定=-2147483648\r\n");
    readConfigFile();
    EXPECT_EQ(volumePercent, INT_MAX);   // stored as read, like any other value
    EXPECT_EQ(volumeFromPercent(volumePercent), INT_MAX);
    applyVolume(volumePercent, VolumeScope::All);
    EXPECT_EQ(volumeStepUp(volumePercent), 100);
    EXPECT_EQ(volumeStepDown(INT_MIN), 0);
    readInput();   // a binding no button has

    writeText("debug.ini",
              "[DebugUse]\r\ndebug.iniを使用するか=1\r\n[MapData]\r\nマップファイル=../../001\r\n"
              "スタート地点番号=-7\r\n[PlayerData]\r\nライフポイント=99999999999\r\n"
              "マジックポイント=2147483647\r\nブレイズショットLV=-2147483648\r\n所持コイン数=-1\r\n");
    ASSERT_EQ(readDebugFile(), 1);
    EXPECT_EQ(player.maxLife, 9999);
    EXPECT_EQ(progress.maxMp, 9999);
    EXPECT_EQ(progress.shotLevel[0], 0);
    EXPECT_EQ(progress.coinCount, 0);
    // A floor named outside the map folder is not even looked for.
    testfiles::writeBytes(base / "001.map", "not a floor");
    ::testing::internal::CaptureStderr();
    loadFloor(0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("leaves the map folder"), std::string::npos);
    EXPECT_EQ(floorVisited[0], 0);
}

}  // namespace
