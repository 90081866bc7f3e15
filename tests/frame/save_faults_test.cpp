// Saving under faults: every write step failing in turn, a full disk, a read-only save folder
// and a crash's leftovers all keep the last save loadable, and the game says so and goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/assets.h"
#include "core/config.h"
#include "core/dynstring.h"
#include "core/input.h"
#include "core/profile_file.h"
#include "core/scene.h"
#include "game/save.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "scenario/world.h"
#include "support/game_folder.h"
#include "support/test_files.h"
#include "world/floor.h"
#include "world/progress.h"

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fails the step that comes `failAt`-th (1-based) with `failWith`; counts every step seen.
int g_stepsSeen = 0, g_failAt = 0, g_failWith = 0;
int countingFault(WriteStep) { return ++g_stepsSeen == g_failAt ? g_failWith : 0; }

class SavingUnderFaults : public GameFolderTest {
protected:
    SavingUnderFaults() : GameFolderTest("save-faults") {}
    void TearDown() override {
        setWriteFaultHook(nullptr);
        fs::permissions(base / "save", fs::perms::owner_all, fs::perm_options::add);
        GameFolderTest::TearDown();
    }
    // The progress of the last good save: floor 005 with 7 coins.
    void saveGoodGame() {
        mapName.assign("005");
        progress.coinCount = 7;
        ASSERT_EQ(saveSlot(1), 1);
        good = readBytes(path());
        ASSERT_EQ(good.size(), 4340u);
    }
    // Progress that a failed save must not leave half written.
    void moveOn() {
        mapName.assign("009");
        progress.coinCount = 30;
    }
    void expectGoodSaveLoads(const std::string& what) {
        EXPECT_EQ(readBytes(path()), good) << what;
        EXPECT_FALSE(fs::exists(path().string() + ".tmp")) << what;
        resetNewGame();
        ASSERT_EQ(loadSlot(1), 1) << what;
        EXPECT_STREQ(mapName.c_str(), "005") << what;
        EXPECT_EQ(progress.coinCount, 7) << what;
    }
    fs::path path() const { return fs::path(savePath(1).c_str()); }
    std::string good;
};

TEST_F(SavingUnderFaults, EachWriteStepFailingInTurnKeepsTheLastSave) {
    saveGoodGame();
    // Every step of a save is made to fail once, as an I/O error and as a full disk; the first
    // fault point past the last step lets the save through.
    for (int failWith : {EIO, ENOSPC}) {
        int points = 0;
        for (g_failAt = 1;; ++g_failAt) {
            moveOn();
            g_stepsSeen = 0;
            g_failWith = failWith;
            setWriteFaultHook(countingFault);
            ::testing::internal::CaptureStderr();
            const int saved = saveSlot(1);
            const std::string said = ::testing::internal::GetCapturedStderr();
            setWriteFaultHook(nullptr);
            if (g_failAt > g_stepsSeen) {
                EXPECT_EQ(saved, 1);
                break;
            }
            ++points;
            const std::string what = "step " + std::to_string(g_failAt) + ", " + std::strerror(failWith);
            EXPECT_EQ(saved, 0) << what;
            EXPECT_NE(said.find("could not be saved"), std::string::npos) << what;
            EXPECT_NE(said.find(std::strerror(failWith)), std::string::npos) << what;
            expectGoodSaveLoads(what);
        }
        // Open, two blocks of writing, flush, close and rename.
        EXPECT_EQ(points, 6);
        // The save that went through holds the new progress; it is the good one from here on.
        resetNewGame();
        ASSERT_EQ(loadSlot(1), 1);
        EXPECT_STREQ(mapName.c_str(), "009");
        mapName.assign("005");
        progress.coinCount = 7;
        ASSERT_EQ(saveSlot(1), 1);
        good = readBytes(path());
    }
}

TEST_F(SavingUnderFaults, TheSettingsKeepTheirFileWhenWritingFails) {
    volumePercent = 40;
    ASSERT_TRUE(writeConfigFile());
    const std::string before = readBytes(base / "save" / "config.ini");
    volumePercent = 90;
    for (g_failAt = 1; g_failAt <= 5; ++g_failAt) {   // open, write, flush, close, rename
        g_stepsSeen = 0;
        g_failWith = ENOSPC;
        setWriteFaultHook(countingFault);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(writeConfigFile()) << g_failAt;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("settings could not be saved"),
                  std::string::npos);
        setWriteFaultHook(nullptr);
        EXPECT_EQ(readBytes(base / "save" / "config.ini"), before) << g_failAt;
    }
}

TEST_F(SavingUnderFaults, ACrashMidSaveLeavesOnlyAStrayTemporaryFile) {
    saveGoodGame();
    // A crash after the temporary file was half written: it is ignored, then replaced.
    testfiles::writeBytes(path().string() + ".tmp", good.substr(0, 1000));
    resetNewGame();
    ASSERT_EQ(loadSlot(1), 1);
    EXPECT_STREQ(mapName.c_str(), "005");
    moveOn();
    ASSERT_EQ(saveSlot(1), 1);
    EXPECT_FALSE(fs::exists(path().string() + ".tmp"));
    resetNewGame();
    ASSERT_EQ(loadSlot(1), 1);
    EXPECT_STREQ(mapName.c_str(), "009");
}

TEST_F(SavingUnderFaults, AReadOnlySaveFolderKeepsTheLastSave) {
    saveGoodGame();
    fs::permissions(base / "save", fs::perms::owner_read | fs::perms::owner_exec);
    if (::access((base / "save").c_str(), W_OK) == 0)
        GTEST_SKIP() << "running as root, which may write anywhere: the refused open is covered "
                        "by the fault points of EachWriteStepFailingInTurnKeepsTheLastSave";
    moveOn();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(saveSlot(1), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("could not be saved"), std::string::npos);
    expectGoodSaveLoads("read-only folder");
}

// The whole game: the door's save cannot be written, the game says so and plays on.
TEST(SavingUnderFaultsInPlay, AFailedDoorSaveIsReportedAndPlayGoesOn) {
    auto base = scenario::makeWorld("save-fails", "");
    // Where the new save would be made there is a folder: opening it always fails, even as root.
    fs::create_directories(base / "save" / "SaveData01.sav.tmp");
    auto errors = base / "errors.txt";
    // A new game in slot 1 through the opening, floor 1's door 0, then two seconds on floor 2.
    const std::string script =
        "150 -\n1 z\n40 -\n1 z\n100 -\n1 z\n100 -\n1 z\n100 -\n1 z\n100 -\n1 z\n100 -\n1 z\n"
        "200 -\n42 right\n20 -\n1 up\n";
    auto run = scenario::runHeadless(base, script, "--frames 1600 2>'" + errors.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(scenario::field(run.dump, "frames"), 1600);
    EXPECT_EQ(scenario::field(run.dump, "scene"), 1);
    EXPECT_NE(run.dump.find("\"mapName\":\"002\""), std::string::npos);
    EXPECT_FALSE(fs::exists(base / "save" / "SaveData01.sav"));
    const std::string said = scenario::readFile(errors);
    EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
    fs::remove_all(base);
}

}  // namespace
