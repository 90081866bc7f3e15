// The settings window: its rows act on Decide and Cancel as bound, with a stand-in key only for
// a Decide or Cancel the keyboard cannot press there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "platform/headless.h"
#include "scenes/settings_screen.h"
#include "support/game_folder.h"

namespace {

constexpr int Down = 0x1, Up = 0x8;
// Buttons 0..9 and their keys: Z X C A S D Q W Escape Space.
constexpr int Z = 0x10, X = 0x20, D = 0x200, Q = 0x400, Button8 = 0x1000;

class SettingsScreen : public GameFolderTest {
protected:
    SettingsScreen() : GameFolderTest("settings-screen") {}
    void SetUp() override {
        GameFolderTest::SetUp();
        platform::headless::Options options;
        options.inputSource = [this] { return platform::headless::InputSample{pad_, false}; };
        platform::headless::configure(options);
        resetSettingsScreen();
    }
    void TearDown() override {
        resetSettingsScreen();
        setBuiltInBindings();
        GameFolderTest::TearDown();
    }
    // One title frame with the settings window open, with these pad bits held.
    void frame(int pad) {
        pad_ = pad;
        readInput();
        settingsFrame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame(0);
    }
    // Opens the window with Decide and Cancel bound as given and the cursor on a row.
    void openOnRow(int decide, int cancel, int row) {
        resetSettingsScreen();
        setBuiltInBindings();
        bindings.button[Decide] = decide;
        bindings.button[Cancel] = cancel;
        decideLatch = cancelLatch = 0;
        windowMode = 1;
        volumePercent = 50;
        slotNumber = 4;
        std::filesystem::remove(base / "save" / "config.ini");
        frames(16);   // the opening
        if (row == 9) {
            frame(Up);   // row 0 wraps to "設定保存"
            frames(8);
        }
        for (int r = 0; r < row && row != 9; ++r) {
            frame(Down);
            frames(8);
        }
    }
    bool saved() const { return std::filesystem::exists(base / "save" / "config.ini"); }

private:
    int pad_ = 0;
};

TEST_F(SettingsScreen, RowsActOnDecideAndCancelAsBound) {
    const struct Case {
        const char* what;
        int decide, cancel, row, key;
        int result;   // row 0: windowMode; row 1: the volume from 50; row 9: 1 when saved
    } cases[] = {
        {"built-in: Z decides", 0, 1, 1, Z, 55},
        {"built-in: X cancels", 0, 1, 1, X, 45},
        {"Decide on D: Z is no longer Decide", 5, 6, 1, Z, 50},
        {"Cancel on Q: X is no longer Cancel", 5, 6, 1, X, 50},
        {"Decide on D raises", 5, 6, 1, D, 55},
        {"Cancel on Q lowers", 5, 6, 1, Q, 45},
        {"swapped: X decides", 1, 0, 1, X, 55},
        {"swapped: Z cancels, so the volume can go down", 1, 0, 1, Z, 45},
        {"Z does not toggle the mode for Decide on D", 5, 6, 0, Z, 1},
        {"D toggles the mode", 5, 6, 0, D, 0},
        {"Z does not save for Decide on D", 5, 6, 9, Z, 0},
        {"D saves", 5, 6, 9, D, 1},
        {"swapped: Z (Cancel) does not save", 1, 0, 9, Z, 0},
        {"swapped: X saves", 1, 0, 9, X, 1},
        // Escape is button 8 and leaves the program: a key stands in for it here.
        {"Decide on Escape: Z stands in", 8, 1, 9, Z, 1},
        {"Decide on Escape: Z raises", 8, 1, 1, Z, 55},
        {"Decide on Escape: X still cancels", 8, 1, 1, X, 45},
        {"Decide on Escape: a pad's button 8 decides too", 8, 1, 1, Button8, 55},
        {"Decide on Escape, Cancel on Z: X stands in", 8, 0, 9, X, 1},
        {"Decide on Escape, Cancel on Z: Z lowers", 8, 0, 1, Z, 45},
        {"Cancel on Escape: X stands in", 0, 8, 1, X, 45},
        {"Cancel on Escape, Decide on X: Z stands in", 1, 8, 1, Z, 45},
        {"Cancel on Escape, Decide on X: X raises", 1, 8, 1, X, 55},
        {"both on Escape: Z decides", 8, 8, 1, Z, 55},
        {"both on Escape: X cancels", 8, 8, 1, X, 45},
        {"Decide on a number no key has: Z stands in", 12, 1, 9, Z, 1},
        {"Cancel on a number no key has: X stands in", 0, -1, 1, X, 45},
        {"no stand-in for a Decide the keyboard has", 2, 1, 9, Z, 0},
    };
    for (const Case& c : cases) {
        openOnRow(c.decide, c.cancel, c.row);
        frame(c.key);
        frame(0);
        const int result = c.row == 0 ? windowMode : c.row == 1 ? volumePercent : saved() ? 1 : 0;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

TEST_F(SettingsScreen, AHeldStandInActsOnceAndSavingClosesTheWindow) {
    openOnRow(8, 1, 1);
    frame(Z);
    frame(Z);
    frame(Z);
    EXPECT_EQ(volumePercent, 55);   // a press, not a level
    frame(0);
    frame(Z);
    EXPECT_EQ(volumePercent, 60);
    frame(Up);   // up to the screen mode row, then up again to "設定保存"
    frames(8);
    frame(Up);
    frames(8);
    frame(Z);
    EXPECT_TRUE(saved());
    frames(16);   // the closing
    EXPECT_EQ(slotNumber, 0);
}

// Up and Down still count in the frame that saves: the cursor moves and its sound plays, and the
// window opens again on its first row.
TEST_F(SettingsScreen, UpAndDownCountInTheFrameThatSaves) {
    std::filesystem::create_directories(base / "sound");
    std::filesystem::copy_file(std::filesystem::path(MILTEQ_GAME_DIR) / "sound/se_select.wav",
                               base / "sound/se_select.wav");
    loadSoundEffects();   // only the cursor sound is there
    openOnRow(0, 1, 9);
    const size_t before = platform::headless::soundLog().size();
    frame(Z | Down);
    EXPECT_TRUE(saved());
    std::vector<std::string> played;
    for (size_t i = before; i < platform::headless::soundLog().size(); ++i)
        played.push_back(platform::headless::soundLog()[i].name);
    EXPECT_NE(std::find_if(played.begin(), played.end(),
                           [](const std::string& f) { return f.find("se_select") != std::string::npos; }),
              played.end());
    frames(16);   // the closing
    slotNumber = 4;
    frames(16);   // opening again
    frame(Z);     // Decide on the first row toggles the screen mode
    EXPECT_EQ(windowMode, 0);
    for (int32_t& handle : soundHandles) handle = -1;
}

}  // namespace
