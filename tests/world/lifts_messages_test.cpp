// Lifts, pickups and message signs.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/dynstring.h"
#include "core/input.h"
#include "core/scene.h"
#include "events/messages.h"
#include "game/floor_load.h"
#include "game/play.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/pools.h"
#include "support/test_files.h"
#include "world/floor.h"
#include "world/lifts.h"
#include "world/player.h"
#include "world/progress.h"

namespace {

class Furniture : public ::testing::Test {
protected:
    // No SetUp runs, so each test calls start first: it makes a fresh base folder, scripts the
    // input, resets game state and creates the three 640 by 480 fade and spare images.
    void start(std::vector<platform::headless::InputSample> samples = {}) {
        base = testfiles::makeBase("furniture");
        platform::headless::Options options;
        options.input = std::move(samples);
        platform::headless::configure(options);
        baseDir.assign(base.c_str());
        platform::setBaseFolder(base.c_str());
        ASSERT_EQ(platform::initialise({}), 0);
        clearFloorState();
        resetProgress();
        resetPlayer();
        clearPools();
        setBuiltInBindings();
        fadeFrom = platform::createImage(640, 480);
        fadeTo = platform::createImage(640, 480);
        spareScreen = platform::createImage(640, 480);
    }
    // Images are freed before the platform shuts down, then the base folder is deleted.
    void TearDown() override {
        platform::freeAllImages();
        platform::shutdown();
        std::filesystem::remove_all(base);
    }
    std::filesystem::path base;
};

TEST_F(Furniture, LiftsTurnAtStoppersAndBlinkOnTheirCycle) {
    start();
    codeAt(2, 5) = 49;   // a lift stopper left of the lift
    // Lift 0 starts at x 98 and the stopper's column 2 covers x 64 to 95: the first update brings
    // it to 96, the second turns it to kind 1 without moving it.
    lifts[0] = {3 * 32 + 2, 5 * 32, 0, 1};
    lifts[1] = {0, 0, 5, 1};
    liftCount = 2;
    updateLifts();       // moves to x 96, still clear; next step would enter column 2
    EXPECT_EQ(lifts[0].x, 96);
    updateLifts();
    EXPECT_EQ(lifts[0].kind, 1);   // turned back
    EXPECT_EQ(lifts[0].x, 96);
    struct Case {
        int cycle, visible;
    } cases[] = {{59, 0}, {60, 1}, {179, 1}, {180, 0}};
    for (const Case& c : cases) {
        liftCycle = c.cycle;
        updateLifts();
        EXPECT_EQ(lifts[1].visible, c.visible) << c.cycle;
    }
}

TEST_F(Furniture, PickupsRefillMagicOnePerFrame) {
    start();
    progress.maxMp = 16;
    progress.mp = 14;
    floorPickups[0] = {3, 3, SmallMagic, 1};
    floorPickups[1] = {3, 3, TimePickup, 1};
    floorPickupCount = 2;
    // Places the player at 80, 64, within reach of cell 3, 3, where both pickups lie.
    player.px = 3 * 32 - 16;
    player.py = 3 * 32 - 32;
    timeLeft = 50;
    collectPickups();
    EXPECT_EQ(progress.mp, 16);            // capped at the maximum
    EXPECT_EQ(floorPickups[0].present, 0);
    EXPECT_EQ(floorPickups[1].present, 1);  // the second waits for the next frame
    EXPECT_EQ(effectCount, 2);              // a sparkle per point gained
    collectPickups();
    EXPECT_EQ(timeLeft, 60);
    floorPickups[2] = {3, 3, InfinityStar, 1};
    // While code 120 is at the pickup's cell it stays; clearing the cell lets the next call
    // collect it.
    codeAt(3, 3) = 120;                     // a block covers it
    collectPickups();
    EXPECT_EQ(floorPickups[2].present, 1);
    codeAt(3, 3) = 0;
    collectPickups();
    EXPECT_EQ(progress.infiniteMp, 1);
}

TEST_F(Furniture, MessageFilesAreNamedByFloorAndCell) {
    start();
    struct Case {
        int floor, x, y;
        const char* name;
    } cases[] = {{5, 300, 200, "[MSG] 005 10-06.txt"}, {1, 0, 0, "[MSG] 001 01-00.txt"},
                 {100, 2400, 1000, "[MSG] 100 76-31.txt"}, {12, 31, 15, "[MSG] 012 01-00.txt"},
                 {12, 32, 16, "[MSG] 012 02-01.txt"}};
    for (const Case& c : cases) {
        // The path begins with the base folder, so only its tail is compared; the cases fit a
        // column of x / 32 + 1 and a row of (y + 16) / 32, for example 300, 200 giving 10-06 and
        // 32, 16 giving 02-01.
        std::string path = messageFilePath(c.floor, c.x, c.y).c_str();
        EXPECT_EQ(path.substr(path.size() - std::string(c.name).size()), c.name);
    }
}

TEST_F(Furniture, ASignOpensItsWindowUntilDecide) {
    // Thirty idle samples, Decide as sample 30, then idle samples up to 80 in all.
    std::vector<platform::headless::InputSample> samples(30, {0, false});
    samples.push_back({0x10, false});   // Decide
    samples.resize(80, {0, false});
    start(samples);
    scene = Play;   // a sign on the title would be abandoned at once
    quitRequested = 0;
    floorIndex = 4;
    player.px = 300;
    player.py = 200;
    // Stored as CP932 bytes under the name MessageFilesAreNamedByFloorAndCell expects for floor 5
    // at 300, 200.
    testfiles::writeBytes(base / "text" / "[MSG] 005 10-06.txt",
                          platform::utf8ToCp932("ようこそ、試練の塔へ。\r\n\r\n三行目です。\r\n"));
    platform::setBaseFolder(base.c_str());
    // showMessageFile must clear pendingAction.
    pendingAction = 1;
    long before = platform::headless::framesPresented();
    showMessageFile();
    EXPECT_EQ(pendingAction, 0);
    // 16 frames to open, the wait until Decide (sample 30), 16 frames to close.
    EXPECT_EQ(platform::headless::framesPresented() - before, 16 + (30 - 16) + 16);
    player.px = 0;   // no file there: nothing at all
    before = platform::headless::framesPresented();
    showMessageFile();
    EXPECT_EQ(platform::headless::framesPresented() - before, 0);
}

}  // namespace
