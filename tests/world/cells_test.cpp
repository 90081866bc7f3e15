// Cell queries, the player's collision probes and their effects, timed blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/floor_load.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "world/cells.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"

namespace {

class Cells : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::configure({});
        ASSERT_EQ(platform::initialise({}), 0);
        clearFloorState();
        resetFloorProgressTables();
        resetProgress();
        resetPlayer();
        floorIndex = 4;
        startPoint = 0;
    }
    void TearDown() override { platform::shutdown(); }
    // Puts the player's top-left at a world pixel.
    void placePlayer(int x, int y) {
        player.x = x;
        player.y = y;
        player.px = x;
        player.py = y;
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> names;
        for (const auto& p : platform::headless::soundLog()) names.push_back(p.name);
        return names;
    }
};

TEST_F(Cells, CellCodeAtAnswersZeroOutsideTheShownWorld) {
    codeAt(75, 46) = 51;
    codeAt(76, 46) = 51;
    codeAt(75, 47) = 51;
    EXPECT_EQ(cellCodeAt(2431, 1503), 51);
    EXPECT_EQ(cellCodeAt(2432, 1503), 0);
    EXPECT_EQ(cellCodeAt(2431, 1504), 0);
    EXPECT_EQ(cellCodeAt(-1, 0), 0);
    EXPECT_EQ(pointInBox(5, 5, 5, 9, 0, 5), 1);
    EXPECT_EQ(pointInBox(10, 5, 5, 9, 0, 5), 0);
}

TEST_F(Cells, FloorSpikesHurtOnlyWithNothingSolidUnderTheOtherFoot) {
    // Feet probes sit at x + 18 and x + 44, y + 64: cells 0 and 1 of row 2 for a player at 0, 0.
    struct Case {
        int32_t left, right;
        bool hurt;
    } cases[] = {{52, 52, true}, {52, 0, true}, {52, 51, false}, {0, 52, true}, {51, 51, false}};
    for (const Case& c : cases) {
        SetUp();
        codeAt(0, 2) = c.left;
        codeAt(1, 2) = c.right;
        placePlayer(0, 0);
        player.life = 1;
        probePlayer(ProbeFeet);
        EXPECT_EQ(player.invulnTimer, c.hurt ? 48 : 0) << c.left << " " << c.right;
        EXPECT_EQ(player.life, c.hurt ? 0 : 1);
        probePlayer(ProbeFeet);   // invulnerable now: no second hit
        EXPECT_EQ(player.invulnTimer, c.hurt ? 48 : 0);
    }
}

TEST_F(Cells, OneWayFloorsHoldFeetFromAboveAndLetADropThrough) {
    codeAt(0, 3) = OneWayFloor;
    codeAt(1, 3) = OneWayFloor;
    placePlayer(0, 0);    // feet in the empty row 2 while rising: that row is remembered
    player.vy = -5;
    EXPECT_EQ(probePlayer(ProbeFeet), 0);
    EXPECT_EQ(player.dropRow, 2);
    placePlayer(0, 32);   // feet on the ledge's row, coming down: it holds
    player.vy = 2;
    EXPECT_EQ(probePlayer(ProbeFeet), 1);
    EXPECT_EQ(player.dropRow, 99);
    player.dropRow = 3;   // Down + Jump marks the ledge's row: the feet pass
    EXPECT_EQ(probePlayer(ProbeFeet), 0);
    EXPECT_EQ(player.dropRow, 3);
    placePlayer(0, 64);   // below it the mark is forgotten
    EXPECT_EQ(probePlayer(ProbeFeet), 0);
    EXPECT_EQ(player.dropRow, 99);
    placePlayer(0, 32);
    EXPECT_EQ(probePlayer(ProbeMayDrop), 1);
    codeAt(1, 3) = WallCell;
    EXPECT_EQ(probePlayer(ProbeMayDrop), 0);
}

TEST_F(Cells, SideSpikesHurtOnlyWhenMovingIntoThem) {
    codeAt(2, 0) = SpikesFacingLeft;   // right probe column x + 48 = 64 for a player at 0
    codeAt(2, 1) = SpikesFacingLeft;
    placePlayer(16, 0);
    player.vx = -1;
    EXPECT_EQ(probePlayer(ProbeRight), 1);
    EXPECT_EQ(player.invulnTimer, 0);
    player.vx = 1;
    probePlayer(ProbeRight);
    EXPECT_EQ(player.invulnTimer, 48);
}

TEST_F(Cells, AbovetheWorldNothingMovesSideways) {
    placePlayer(100, -49);
    EXPECT_EQ(probePlayer(ProbeLeft), 1);
    EXPECT_EQ(probePlayer(ProbeRight), 1);
    placePlayer(100, -48);
    EXPECT_EQ(probePlayer(ProbeLeft), 0);
}

TEST_F(Cells, HiddenCellsRevealWhenTouched) {
    codeAt(3, 3) = 114;   // a hidden door 1
    codeAt(4, 3) = 107;   // hidden floor spikes
    EXPECT_EQ(touchCellAt(3 * 32 + 5, 3 * 32 + 5), 5);
    EXPECT_EQ(tileAt(3, 3), 214);
    EXPECT_EQ(doorLinks[4][1], 0);
    EXPECT_EQ(touchCellAt(4 * 32, 3 * 32), 52);
    EXPECT_EQ(tileAt(4, 3), 92);
    EXPECT_EQ(cellCodeAt(4 * 32, 3 * 32), 52);
    EXPECT_EQ(sounds(), (std::vector<std::string>{}));   // no sounds are loaded in this test
}

TEST_F(Cells, CrumblingFloorsTakeTimedBlocksAndVanish) {
    codeAt(0, 2) = CrumblingFloor;
    codeAt(1, 2) = CrumblingFloor;
    placePlayer(0, 0);
    probePlayer(ProbeFeet);
    EXPECT_EQ(timedBlockCount, 2);
    EXPECT_EQ(codeAt(0, 2), BlockCell);
    EXPECT_EQ(tileAt(1, 2), 1);
    for (int frame = 0; frame < 49; ++frame) updateTimedBlocks();
    EXPECT_EQ(codeAt(0, 2), BlockCell);
    updateTimedBlocks();
    EXPECT_EQ(codeAt(0, 2), 0);
    EXPECT_EQ(tileAt(1, 2), 0);
    EXPECT_EQ(timedBlockCount, 0);

    // With every slot taken the floor holds.
    for (TimedBlock& b : timedBlocks) b = {70, 40, 1000, 1};
    timedBlockCount = kTimedBlockCapacity;
    codeAt(0, 2) = CrumblingFloor;
    probePlayer(ProbeFeet);
    EXPECT_EQ(codeAt(0, 2), CrumblingFloor);
}

TEST_F(Cells, SpringsLaunchByTheFloorAndTheJumpUp) {
    struct Case {
        bool jumpUp, weak;
        double vy;
    } cases[] = {{false, false, -15.0}, {true, false, -17.0}, {false, true, -13.0}, {true, true, -15.0}};
    for (const Case& c : cases) {
        SetUp();
        codeAt(0, 2) = SpringCell;
        codeAt(1, 2) = SpringCell;
        progress.abilityFlags[JumpUp] = c.jumpUp;
        floorAttrs[WeakJump] = c.weak;
        placePlayer(0, 0);
        probePlayer(ProbeFeet);
        EXPECT_EQ(player.vy, c.vy);
        EXPECT_EQ(player.inAir, 1);
        EXPECT_EQ(player.springLaunch, 1);
    }
}

TEST_F(Cells, DashingFeetIgnoreTheFloorsEffects) {
    codeAt(0, 2) = FloorSpikes;
    codeAt(1, 2) = IceCell;
    placePlayer(0, 0);
    player.dashState = 1;
    EXPECT_EQ(probePlayer(ProbeFeet), 1);
    EXPECT_EQ(player.invulnTimer, 0);
    EXPECT_EQ(player.onIce, 0);
}

TEST_F(Cells, TheEventProbeShowsIcons) {
    codeAt(1, 0) = 6;   // door 2 at the probe point x + 32, y + 16
    placePlayer(0, 0);
    EXPECT_EQ(probePlayer(ProbeEvent), 1);
    EXPECT_EQ(player.fieldIcon, 6);
    codeAt(1, 0) = CheckCubeCell;
    EXPECT_EQ(probePlayer(ProbeEvent), 1);
    EXPECT_EQ(player.fieldIcon, 8);
    startPoint = 4;   // the check cube was used
    EXPECT_EQ(probePlayer(ProbeEvent), 0);
    EXPECT_EQ(player.fieldIcon, 0);
}

}  // namespace
