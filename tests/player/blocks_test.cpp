// Blocks made, moved and broken by shots: created blocks, the warp block, chain blocks and
// switches, pushing, breaking walls and the Blaze blast.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/dynstring.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/blocks.h"
#include "player/pools.h"
#include "player/shots.h"
#include "support/test_field.h"
#include "world/cells.h"
#include "world/effects.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"

namespace {

// Every test starts on a fresh test field named "blocks", on floor 12, with the player at (100,
// 200). Tests that loop over cases call TearDown and SetUp by hand, so each case gets an empty
// grid, sound log and effect pool. They end with one more SetUp, so the framework's own TearDown
// has a running platform and a directory to remove.
class Blocks : public ::testing::Test {
protected:
    void SetUp() override {
        // base is the directory the test field creates; TearDown deletes it with remove_all.
        base = testfiles::startTestField("blocks");
        // Floor 12 is the index BrokenWallsRecordCubesDoorsAndShops reads back in doorLinks[12]
        // and floorHasShop[12].
        floorIndex = 12;
        // The point-blank box in NoBlockPointBlankOnAnOccupiedCellOrWithoutASlot is measured from
        // this position: px 100, py 200.
        placePlayer(100, 200);
    }
    void TearDown() override {
        // Each sound handle is freed and set back to -1 before shutdown, so no handle outlives the
        // platform that loaded it.
        for (int32_t& h : soundHandles) {
            platform::freeSound(h);
            h = -1;
        }
        platform::shutdown();
        std::filesystem::remove_all(base);
    }
    // Sets the logical position (x, y) and the drawn position (px, py) to the same point; the warp
    // test checks both pairs.
    void placePlayer(int x, int y) {
        player.x = x;
        player.y = y;
        player.px = x;
        player.py = y;
    }
    // Writes the tile and the cell code together, because moved and swapped blocks carry both and
    // the tests check both.
    void setCell(int col, int row, int tile, int code) {
        tileAt(col, row) = tile;
        codeAt(col, row) = code;
    }
    // Gives the names of the sounds played since the last initialise, in the order they were
    // played, taken from the headless log.
    std::vector<std::string> sounds() {
        std::vector<std::string> names;
        for (const auto& p : platform::headless::soundLog()) names.push_back(p.name);
        return names;
    }
    // Gives copies of the active effects of one kind, in slot order, so a test can check their
    // positions, durations and scales.
    std::vector<Effect> effectsOf(int kind) {
        std::vector<Effect> out;
        for (const Effect& e : effects)
            if (e.active && e.kind == kind) out.push_back(e);
        return out;
    }
    // Shot slot 0 flying in dir.
    void aimShot(int dir) {
        // Clearing the slot first leaves only dir and active set, so the cell createBlock picks
        // can depend only on the shot's direction.
        playerShots[0] = PlayerShot{};
        playerShots[0].dir = dir;
        playerShots[0].active = 1;
    }
    // Gives the player one ability by setting its flag in the progress record.
    void own(AbilityFlag flag) { progress.abilityFlags[flag] = 1; }
    std::filesystem::path base;
};

// A wall at column 20, row 10, hit by a right-going shot at x 642, gives a block in column 19. Its
// BlockMade effect sits at that cell's centre: 19*32+16 = 624 and 10*32+16 = 336.
TEST_F(Blocks, ACreatedBlockStandsInFrontOfTheWallFor180Frames) {
    setCell(20, 10, 17, WallCell);
    aimShot(DirRight);
    createBlock(0, 20 * 32 + 2, 10 * 32 + 16, 20, 10);
    EXPECT_EQ(codeAt(19, 10), BlockCell);
    EXPECT_EQ(tileAt(19, 10), 1);
    EXPECT_EQ(timedBlockCount, 1);
    EXPECT_EQ(timedBlocks[0].cellX, 19);
    EXPECT_EQ(timedBlocks[0].cellY, 10);
    EXPECT_EQ(timedBlocks[0].timer, 180);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"se_blockcreate.wav"}));
    auto made = effectsOf(BlockMade);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].x, 19 * 32 + 16);
    EXPECT_EQ(made[0].y, 10 * 32 + 16);
    // After 179 updates the block still stands; the 180th update removes the cell, its tile and
    // the timed-block entry.
    for (int frame = 0; frame < 179; ++frame) updateTimedBlocks();
    EXPECT_EQ(codeAt(19, 10), BlockCell);
    updateTimedBlocks();
    EXPECT_EQ(codeAt(19, 10), 0);
    EXPECT_EQ(tileAt(19, 10), 0);
    EXPECT_EQ(timedBlockCount, 0);
}

// The block goes into the neighbour the shot came from: a down-going shot puts it above the wall
// in row 9, and a left-going one puts it to the right in column 21.
TEST_F(Blocks, TheCreatedBlockGoesOneCellBackAgainstTheShot) {
    struct Case {
        int dir, col, row;
    } cases[] = {{DirDown, 20, 9}, {DirLeft, 21, 10}, {DirRight, 19, 10}, {DirUp, 20, 11}};
    for (const Case& c : cases) {
        SetUp();
        setCell(20, 10, 17, WallCell);
        aimShot(c.dir);
        createBlock(0, 20 * 32 + 16, 10 * 32 + 16, 20, 10);
        EXPECT_EQ(codeAt(c.col, c.row), BlockCell) << c.dir;
        TearDown();
    }
    SetUp();
}

TEST_F(Blocks, NoBlockPointBlankOnAnOccupiedCellOrWithoutASlot) {
    // The shot centre close to the player: px - 24 < cx < px + 88, py + 16 < cy < py + 80.
    setCell(5, 7, 17, WallCell);
    aimShot(DirRight);
    // With px 100 and py 200 the box is 76 < cx < 188 and 216 < cy < 280; (160, 230) lies inside
    // it, so no block is made.
    createBlock(0, 160, 230, 5, 7);
    EXPECT_EQ(codeAt(4, 7), 0);
    // cx 188 is not below px + 88 = 188, so this point is outside the box and the block appears in
    // column 4.
    createBlock(0, 188, 230, 5, 7);   // just outside the box
    EXPECT_EQ(codeAt(4, 7), BlockCell);
    // A one-way floor in front of the wall is never replaced.
    setCell(20, 10, 17, WallCell);
    setCell(19, 10, 7, OneWayFloor);
    // (650, 336) is column 20, row 10, so the cell in front is the one-way floor at column 19.
    createBlock(0, 650, 336, 20, 10);
    EXPECT_EQ(codeAt(19, 10), OneWayFloor);
    EXPECT_EQ(tileAt(19, 10), 7);
    // Every timed-block slot busy: nothing.
    setCell(30, 10, 17, WallCell);
    // Marking every slot active leaves findFreeSlot nothing to return, so createBlock gives up
    // without touching the grid.
    for (TimedBlock& b : timedBlocks) b.active = 1;
    createBlock(0, 970, 336, 30, 10);
    EXPECT_EQ(codeAt(29, 10), 0);
}

// The warp puts the player at px 32*20-16 = 624 and py 32*8 = 256, two rows above the block's row
// 10, and clears air, speed and dash state. The WarpAway effect is at the old position plus 32 on
// both axes, (132, 232); the arrival BlockMade effect is at (656, 288).
TEST_F(Blocks, TheWarpBlockPutsThePlayerOnTopOfIt) {
    setCell(20, 10, 28, WarpBlockCell);
    player.inAir = 1;
    player.vx = 3.5;
    player.dashState = 2;
    player.dashTimer = 9;
    workMagicBlock(WarpBlockCell, 20, 10, 20 * 32 + 4, 10 * 32 + 16);
    EXPECT_EQ(player.px, 32 * 20 - 16);
    EXPECT_EQ(player.py, 32 * 8);
    EXPECT_EQ(player.x, 32 * 20 - 16);
    EXPECT_EQ(player.y, 32 * 8);
    EXPECT_EQ(player.inAir, 0);
    EXPECT_EQ(player.vx, 0.0);
    EXPECT_EQ(player.dashState, 0);
    EXPECT_EQ(player.dashTimer, 0);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"se_warp.wav"}));
    auto away = effectsOf(WarpAway), arrive = effectsOf(BlockMade);
    ASSERT_EQ(away.size(), 1u);
    ASSERT_EQ(arrive.size(), 1u);
    EXPECT_EQ(away[0].x, 132);
    EXPECT_EQ(away[0].y, 232);
    EXPECT_EQ(arrive[0].x, 32 * 20 + 16);
    EXPECT_EQ(arrive[0].y, 32 * 8 + 32);
}

// Any of the blocking codes 51, 120 or 76 in row 9 or row 8 cancels the warp entirely: the player
// stays at px 100 and no sound plays.
TEST_F(Blocks, TheWarpBlockNeedsTwoFreeCellsAbove) {
    for (int above : {9, 8}) {
        for (int code : {51, 120, 76}) {
            SetUp();
            setCell(20, 10, 28, WarpBlockCell);
            setCell(20, above, 17, code);
            workMagicBlock(WarpBlockCell, 20, 10, 20 * 32 + 16, 10 * 32 + 16);
            EXPECT_EQ(player.px, 100) << above << " " << code;
            EXPECT_TRUE(sounds().empty());
            TearDown();
        }
    }
    SetUp();
    setCell(20, 10, 28, WarpBlockCell);
    setCell(20, 9, 7, OneWayFloor);   // passable cells do not count
    setCell(20, 8, 0, MessageCell);
    workMagicBlock(WarpBlockCell, 20, 10, 20 * 32 + 16, 10 * 32 + 16);
    EXPECT_EQ(player.px, 32 * 20 - 16);
}

// Each chain group g has an open code (39, 40, 41) with tile 44, 52 or 60, and a closed code (73,
// 74, 75) with tile 45, 53 or 61. toggleChainBlocks(g) turns every open cell of that group closed
// and every closed cell open, swapping the tile with the code.
TEST_F(Blocks, ChainGroupsSwapOpenAndClosedBlocks) {
    const int open[] = {39, 40, 41}, closed[] = {73, 74, 75};
    const int openTile[] = {44, 52, 60}, closedTile[] = {45, 53, 61};
    for (int g = 0; g < 3; ++g) {
        setCell(2 * g, 0, openTile[g], open[g]);
        setCell(2 * g + 1, 47, closedTile[g], closed[g]);
    }
    setCell(77, 20, 0, 39);   // the stored, never shown columns take part too
    toggleChainBlocks(1);
    EXPECT_EQ(codeAt(2, 0), 74);
    EXPECT_EQ(tileAt(2, 0), 53);
    EXPECT_EQ(codeAt(3, 47), 40);
    EXPECT_EQ(tileAt(3, 47), 52);
    EXPECT_EQ(codeAt(0, 0), 39);   // other groups untouched
    EXPECT_EQ(codeAt(5, 47), 75);
    // One BlockMade effect for each cell swapped in group 1, the open one at (2, 0) and the closed
    // one at (3, 47); the toggle itself plays no sound.
    EXPECT_EQ(effectsOf(BlockMade).size(), 2u);
    EXPECT_TRUE(sounds().empty());
    // Group 0 includes the cell at column 77, which also flips from 39 to 73.
    toggleChainBlocks(0);
    EXPECT_EQ(codeAt(0, 0), 73);
    EXPECT_EQ(tileAt(0, 0), 45);
    EXPECT_EQ(codeAt(1, 47), 39);
    EXPECT_EQ(tileAt(1, 47), 44);
    EXPECT_EQ(codeAt(77, 20), 73);
    toggleChainBlocks(2);
    EXPECT_EQ(codeAt(4, 0), 75);
    EXPECT_EQ(tileAt(4, 0), 61);
    EXPECT_EQ(codeAt(5, 47), 41);
    EXPECT_EQ(tileAt(5, 47), 60);
}

// Switch codes 66 to 68 toggle one group each, 69 to 71 toggle a pair, and 72 toggles all three.
// The cell and point passed to workMagicBlock do not change which groups flip.
TEST_F(Blocks, SwitchBlocksToggleTheirGroups) {
    struct Case {
        int code;
        bool groups[3];
    } cases[] = {
        {66, {true, false, false}}, {67, {false, true, false}}, {68, {false, false, true}},
        {69, {true, true, false}},  {70, {false, true, true}},  {71, {true, false, true}},
        {72, {true, true, true}},
    };
    for (const Case& c : cases) {
        SetUp();
        setCell(10, 10, 44, 39);
        setCell(11, 10, 53, 74);
        setCell(12, 10, 60, 41);
        workMagicBlock(c.code, 5, 5, 176, 176);
        EXPECT_EQ(codeAt(10, 10), c.groups[0] ? 73 : 39) << c.code;
        EXPECT_EQ(codeAt(11, 10), c.groups[1] ? 40 : 74) << c.code;
        EXPECT_EQ(codeAt(12, 10), c.groups[2] ? 75 : 41) << c.code;
        // Each switch press plays se_magicblock.wav once; the chain toggle adds no sound of its
        // own.
        EXPECT_EQ(sounds(), (std::vector<std::string>{"se_magicblock.wav"}));
        // Toggling is its own inverse, so a second press restores every code and tile.
        workMagicBlock(c.code, 5, 5, 176, 176);   // twice: the floor is as before
        EXPECT_EQ(codeAt(10, 10), 39);
        EXPECT_EQ(tileAt(10, 10), 44);
        EXPECT_EQ(codeAt(11, 10), 74);
        EXPECT_EQ(tileAt(11, 10), 53);
        EXPECT_EQ(codeAt(12, 10), 41);
        EXPECT_EQ(tileAt(12, 10), 60);
        TearDown();
    }
    SetUp();
}

// The block at (10, 10) moves into up to two cells beyond it. Code 50 or 2 in the second cell
// stops it after one cell, and code 120 in the first cell stops it from moving at all.
TEST_F(Blocks, APushedBlockSlidesUpToTwoCells) {
    struct Case {
        int dir, next1, next2;   // the codes of the two cells beyond
        int toCol, toRow;        // -1: not moved
    } cases[] = {
        {DirRight, 0, 0, 12, 10}, {DirRight, 0, 50, 11, 10}, {DirRight, 120, 0, -1, -1},
        {DirLeft, 0, 0, 8, 10},   {DirDown, 0, 0, 10, 12},   {DirUp, 0, 2, 10, 9},
    };
    for (const Case& c : cases) {
        SetUp();
        setCell(10, 10, 29, WallCell);
        int col = 10, row = 10;
        for (int k = 1; k <= 2; ++k) {
            int nc = col + (c.dir == DirRight ? k : c.dir == DirLeft ? -k : 0);
            int nr = row + (c.dir == DirDown ? k : c.dir == DirUp ? -k : 0);
            // The two cells beyond get tile 0, so only the codes decide how far the block slides.
            setCell(nc, nr, 0, k == 1 ? c.next1 : c.next2);
        }
        pushBlock(WallCell, 10, 10, c.dir);
        if (c.toCol < 0) {
            EXPECT_EQ(codeAt(10, 10), WallCell) << c.dir;
            EXPECT_TRUE(sounds().empty());
        } else {
            EXPECT_EQ(codeAt(10, 10), 0) << c.dir;
            EXPECT_EQ(tileAt(10, 10), 0);
            EXPECT_EQ(codeAt(c.toCol, c.toRow), WallCell) << c.dir;
            EXPECT_EQ(tileAt(c.toCol, c.toRow), 29);
            EXPECT_EQ(sounds(), (std::vector<std::string>{"se_push.wav"}));
            // A push that moves the block plays se_push.wav once and spawns two BlockMade effects.
            EXPECT_EQ(effectsOf(BlockMade).size(), 2u);
        }
        TearDown();
    }
    SetUp();
}

// Codes 52 to 56 and 64 never move. The loop reuses one grid, because a failed push changes
// nothing.
TEST_F(Blocks, SpikesCrumblingFloorsIceAndOpenPipeSidesStay) {
    for (int code : {52, 53, 54, 55, 56, 64}) {
        setCell(10, 10, 5, code);
        pushBlock(code, 10, 10, DirRight);
        EXPECT_EQ(codeAt(10, 10), code);
    }
    // Pipes stay when pushed from a side that takes shots, and move from a closed side.
    struct Case {
        int code, dir;
        bool moves;
    } cases[] = {
        {57, DirLeft, false}, {57, DirUp, false}, {57, DirRight, true}, {57, DirDown, true},
        {58, DirRight, false}, {58, DirUp, false}, {58, DirLeft, true},
        {59, DirDown, false}, {59, DirLeft, false}, {59, DirUp, true},
        {60, DirDown, false}, {60, DirRight, false}, {60, DirLeft, true},
        {61, DirLeft, false}, {61, DirRight, false}, {61, DirUp, true},
        {62, DirDown, false}, {62, DirUp, false}, {62, DirRight, true},
        {63, DirRight, true}, {65, DirLeft, true}, {72, DirDown, true}, {51, DirUp, true},
    };
    for (const Case& c : cases) {
        SetUp();
        setCell(10, 10, 68, c.code);
        pushBlock(c.code, 10, 10, c.dir);
        // A moved block leaves code 0 behind, so an empty origin cell means the block moved.
        EXPECT_EQ(codeAt(10, 10) == 0, c.moves) << c.code << " " << c.dir;
        TearDown();
    }
    SetUp();
}

// At column 0 a left push does nothing. A block at column 1 moves only into column 0, because the
// second cell it would reach is off the stored grid.
TEST_F(Blocks, ABlockIsNotPushedOffTheStoredGrid) {
    setCell(0, 10, 29, WallCell);
    pushBlock(WallCell, 0, 10, DirLeft);
    EXPECT_EQ(codeAt(0, 10), WallCell);
    setCell(1, 10, 29, WallCell);
    setCell(0, 10, 0, 0);
    pushBlock(WallCell, 1, 10, DirLeft);
    EXPECT_EQ(codeAt(0, 10), WallCell);
}

// Each breakable code becomes its own tile and code. Codes 81 to 84, 86, 88 and 89 also play
// se_discovery.wav.
TEST_F(Blocks, BrokenWallsBecomeWhatTheyHid) {
    struct Case {
        int code, tile, newCode;
        bool discovery;
    } cases[] = {
        {76, 0, 0, false},    {77, 7, 50, false},   {78, 92, 52, false},  {79, 37, 42, false},
        {80, 38, 43, false},  {81, 0, 2, true},     {82, 214, 5, true},   {83, 214, 6, true},
        {84, 214, 7, true},   {85, 222, 8, false},  {86, 209, 3, true},   {87, 217, 8, false},
        {88, 30, 63, true},   {89, 28, 65, true},
    };
    for (const Case& c : cases) {
        SetUp();
        setCell(10, 11, 80, c.code);
        breakWall(c.code, 10, 11);
        EXPECT_EQ(tileAt(10, 11), c.tile) << c.code;
        EXPECT_EQ(codeAt(10, 11), c.newCode) << c.code;
        EXPECT_EQ(sounds(), c.discovery ? std::vector<std::string>{"se_discovery.wav"} : std::vector<std::string>{})
            << c.code;
        // breakWall itself spawns no effect; the WallBroken effects in the blast tests come with
        // blast, not with this call.
        EXPECT_EQ(effectCount, 0);
        TearDown();
    }
    SetUp();
}

TEST_F(Blocks, BrokenWallsRecordCubesDoorsAndShops) {
    // Code 81 at (10, 11) fills cubes[3] with the cell's top-left pixel, (10*32, 11*32) = (320,
    // 352), and leaves cubes[0] empty.
    breakWall(81, 10, 11);
    EXPECT_EQ(cubes[3].x, 320);
    EXPECT_EQ(cubes[3].y, 352);
    EXPECT_EQ(cubes[3].kind, 0);
    EXPECT_EQ(cubes[3].present, 1);
    EXPECT_EQ(cubes[0].present, 0);
    // Code 83 sets entry 2 of the current floor's door links to 0 and leaves entry 1 at -1.
    breakWall(83, 12, 11);
    EXPECT_EQ(doorLinks[12][2], 0);
    EXPECT_EQ(doorLinks[12][1], -1);
    doorLinks[12][3] = 40;   // a door already known keeps its link
    breakWall(84, 13, 11);
    EXPECT_EQ(doorLinks[12][3], 40);
    EXPECT_EQ(floorHasShop[12], 0);
    // Code 86 marks only the current floor, 12, as having a shop.
    breakWall(86, 14, 11);
    EXPECT_EQ(floorHasShop[12], 1);
    EXPECT_EQ(floorHasShop[11], 0);
}

// Both powers are owned, but blast is called directly; the flags are what decide whether its walls
// break.
TEST_F(Blocks, TheBlastBreaksTheWallsOfItsPoints) {
    own(BreakPower);
    own(BlastPower);
    // Centre (500, 300): points at x 430..558 (columns 13..17) and y 230..358 (rows 7..11).
    for (int col = 12; col <= 18; ++col)
        for (int row = 6; row <= 12; ++row) setCell(col, row, 80, 76);
    // A plain wall at the centre point survives the blast, while every breakable 76 among the 25
    // points breaks.
    setCell(15, 9, 17, WallCell);
    blast(500, 300);
    for (int col = 12; col <= 18; ++col)
        for (int row = 6; row <= 12; ++row) {
            const bool inside = col >= 13 && col <= 17 && row >= 7 && row <= 11;
            const int expected = col == 15 && row == 9 ? WallCell : inside ? 0 : 76;
            EXPECT_EQ(codeAt(col, row), expected) << col << " " << row;
        }
    auto blastEffect = effectsOf(BlastEffect);
    ASSERT_EQ(blastEffect.size(), 1u);
    EXPECT_EQ(blastEffect[0].x, 500);
    EXPECT_EQ(blastEffect[0].y, 300);
    EXPECT_EQ(blastEffect[0].scale, 2.0);
    EXPECT_EQ(blastEffect[0].duration, 16);
    auto broken = effectsOf(WallBroken);
    // 25 points minus the one plain wall gives 24 WallBroken effects, listed from the top-left
    // point, (13, 7), first.
    ASSERT_EQ(broken.size(), 24u);
    EXPECT_EQ(broken[0].x, 13 * 32 + 16);
    EXPECT_EQ(broken[0].y, 7 * 32 + 16);
    // A single se_blockbreak.wav covers all 24 walls, and it plays before se_blast.wav.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"se_blockbreak.wav", "se_blast.wav"}));
}

// BlastGuard is owned as well, and without BreakPower the wall stays, no WallBroken effect
// appears, and only the blast sound plays.
TEST_F(Blocks, WithoutBreakPowerTheBlastLeavesTheWalls) {
    own(BlastPower);
    own(BlastGuard);
    setCell(15, 9, 80, 76);
    blast(500, 300);
    EXPECT_EQ(codeAt(15, 9), 76);
    EXPECT_TRUE(effectsOf(WallBroken).empty());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"se_blast.wav"}));
}

// BlastPower is not owned here; blast, called directly, still breaks walls with BreakPower alone.
// Code 88 becomes 63 and 77 becomes 50.
TEST_F(Blocks, DiscoveriesInABlastSoundBeforeTheBreak) {
    own(BreakPower);
    setCell(15, 9, 80, 88);
    setCell(16, 9, 80, 77);
    blast(500, 300);
    EXPECT_EQ(codeAt(15, 9), 63);
    EXPECT_EQ(codeAt(16, 9), 50);
    // The discovery sound from code 88 comes first, then the one break sound, then the blast
    // sound.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"se_discovery.wav", "se_blockbreak.wav", "se_blast.wav"}));
}

}  // namespace
