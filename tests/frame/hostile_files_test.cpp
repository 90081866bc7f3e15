// Files made to hurt the game: a save with a matching checksum but values the game never
// writes, and settings and debug files with values at the ends of the number range.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/assets.h"
#include "core/config.h"
#include "core/dynstring.h"
#include "core/input.h"
#include "core/scene.h"
#include "enemies/enemies.h"
#include "events/status_bar.h"
#include "game/debug_file.h"
#include "game/floor_load.h"
#include "game/save.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "scenes/settings_screen.h"
#include "support/game_folder.h"
#include "support/test_files.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"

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
TEST_F(HostileFiles, SavesNamingNoFloorReadAsEmpty) {
    const char* names[] = {"000", "101", "../../005", "5/../x", "", "abc", "-5", " 5"};
    for (const char* name : names) {
        resetNewGame();
        mapName.assign(name);
        ASSERT_EQ(saveSlot(1), 1) << name;
        progress.coinCount = 42;
        EXPECT_EQ(loadSlot(1), 0) << name;
        EXPECT_EQ(progress.coinCount, 0) << name;   // reset to a new game, like a bad checksum
        EXPECT_STREQ(slotLine(1).c_str(), "DATA1 [NO DATA]") << name;
    }
}

// A save whose checksum matches is the player's: it loads whatever it holds, and only what
// would break the game is held to what the game can show or use.
TEST_F(HostileFiles, SavesWithValuesTheGameNeverWritesLoadHeldToWhatItCanUse) {
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<int()> read;
        int loaded;
    } cases[] = {
        {"ten thousand coins", [] { progress.coinCount = 10000; }, [] { return progress.coinCount; }, 9999},
        {"a million coins", [] { progress.coinCount = 1000000; }, [] { return progress.coinCount; }, 9999},
        {"coins at the top of the range", [] { progress.coinCount = INT_MAX; }, [] { return progress.coinCount; }, 9999},
        {"keys at the top of the range", [] { progress.keyCount = INT_MAX; }, [] { return progress.keyCount; }, 9999},
        {"negative keys", [] { progress.keyCount = -5; }, [] { return progress.keyCount; }, 0},
        {"a huge maximum MP", [] { progress.maxMp = INT_MAX; }, [] { return progress.maxMp; }, 9999},
        {"a negative maximum MP", [] { progress.maxMp = -1; }, [] { return progress.maxMp; }, 0},
        {"a huge shot level", [] { progress.shotLevel[2] = 1 << 30; }, [] { return progress.shotLevel[2]; }, 9999},
        {"a negative shot level", [] { progress.shotLevel[1] = INT_MIN; }, [] { return progress.shotLevel[1]; }, 0},
        {"entry point 5", [] { startPoint = 5; }, [] { return startPoint; }, 4},
        {"entry point -7", [] { startPoint = -7; }, [] { return startPoint; }, 0},
        // Only compared and shown: kept as they are.
        {"500 coins", [] { progress.coinCount = 500; }, [] { return progress.coinCount; }, 500},
        {"a box holding item 32", [] { boxContent[7] = 32; }, [] { return boxContent[7]; }, 32},
        {"a door to floor 102", [] { doorLinks[3][1] = 102; }, [] { return doorLinks[3][1]; }, 102},
        {"a door to floor -9", [] { doorLinks[3][2] = -9; }, [] { return doorLinks[3][2]; }, -9},
        {"negative deaths", [] { deathCount = -1; }, [] { return deathCount; }, -1},
        {"a flag of 2", [] { progress.abilityFlags[HoverDash] = 2; }, [] { return progress.abilityFlags[HoverDash]; }, 2},
        {"floor 5 written 0005", [] { mapName.assign("0005"); }, [] { return toInt(mapName); }, 5},
    };
    for (const auto& c : cases) {
        resetNewGame();
        mapName.assign("005");
        c.change();
        ASSERT_EQ(saveSlot(1), 1) << c.what;
        resetNewGame();
        EXPECT_EQ(loadSlot(1), 1) << c.what;
        EXPECT_EQ(c.read(), c.loaded) << c.what;
        EXPECT_NE(std::string(slotLine(1).c_str()).find("フロア:"), std::string::npos) << c.what;
        // What the game then does with it: the status bar, and adding to what was held.
        drawStatusBar();
        ++progress.maxMp;
        ++progress.shotLevel[0];
    }
    // The ends of what the game does write load unchanged: the last floor, its way out, a long game.
    resetNewGame();
    mapName.assign("100");
    startPoint = 4;
    doorLinks[99][1] = 101;
    boxContent[0] = CheckFlag;
    progress.maxMp = 40;
    progress.coinCount = 99;
    deathCount = 29999;
    ASSERT_EQ(saveSlot(1), 1);
    resetNewGame();
    EXPECT_EQ(loadSlot(1), 1);
    EXPECT_EQ(startPoint, 4);
    EXPECT_EQ(doorLinks[99][1], 101);
    EXPECT_EQ(boxContent[0], CheckFlag);
    EXPECT_EQ(progress.maxMp, 40);
    EXPECT_EQ(progress.coinCount, 99);
    EXPECT_EQ(deathCount, 29999);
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
