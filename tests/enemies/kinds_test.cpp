// Enemy kinds and templates: enemy sets, the scale pass, the fixed traps and spawning from a template.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/dynstring.h"
#include "enemies/enemies.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "world/cells.h"
#include "world/floor.h"

namespace {

class EnemyKinds : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(MILTEQ_GAME_DIR) / "data/enemy_スライム_青.png"))
            FAIL() << "no generated pictures in " << MILTEQ_GAME_DIR
                   << ": build the game folder first (cmake --build build --target assets)";
        platform::headless::configure({});
        baseDir.assign(MILTEQ_GAME_DIR);
        platform::setBaseFolder(MILTEQ_GAME_DIR);
        ASSERT_EQ(platform::initialise({}), 0);
        // Handles of an earlier test belong to a platform that is gone.
        for (auto& set : EnemyImages)
            for (int32_t& handle : set) handle = -1;
        for (EnemyRecord& t : EnemyTemplates) t = EnemyRecord{};
        for (EnemyRecord& e : EnemyPool) e = EnemyRecord{};
        for (int32_t& b : bossDefeated) b = 0;
        std::memset(tileGrid, 0, sizeof(int32_t) * kMapColumns * kMapRows);
        std::memset(codeGrid, 0, sizeof(int32_t) * kMapColumns * kMapRows);
        liveEnemyCount = 0;
    }
    void TearDown() override {
        platform::freeAllImages();
        platform::shutdown();
    }

    // Places template k in pool slot i with its corner at (x, y).
    static EnemyRecord& place(int i, int k, int x, int y) {
        EnemyRecord& e = EnemyPool[i];
        e.x = x;
        e.y = y;
        e.posX = x;
        e.posY = y;
        spawnEnemy(i, k);
        return e;
    }
};

int cellsLoaded(int drawSet) {
    int n = 0;
    for (int32_t handle : EnemyImages[drawSet]) n += handle >= 0 ? 1 : 0;
    return n;
}

TEST_F(EnemyKinds, TheScalePassSizesEachKindOnce) {
    struct Case {
        int set, slot;
        int width, height, body[4];
    } cases[] = {
        {1, 0, 64, 64, {12, 28, 52, 64}},        // blue slime, drawn as loaded
        {1, 4, 128, 128, {24, 56, 104, 128}},    // black slime at twice the size
        {1, 5, 192, 192, {36, 84, 156, 192}},    // slime boss at three times
        {3, 7, 64, 96, {14, 36, 50, 95}},        // the tall witch
        {5, 7, 384, 384, {78, 132, 300, 354}},   // balloon slime at six times
        {6, 7, 320, 320, {30, 85, 290, 255}},    // dragon head at five times
        {8, 2, 384, 384, {148, 12, 332, 380}},   // guardian at four times
        {9, 0, 384, 384, {72, 72, 312, 312}},    // the moon at four times
        {9, 3, 96, 96, {18, 18, 78, 78}},        // the sun picture, unscaled
    };
    for (const Case& c : cases) {
        // Loading the same set again must not scale a second time.
        for (int load = 0; load < 2; ++load) {
            loadEnemySet(c.set);
            const EnemyRecord& t = EnemyTemplates[c.slot];
            EXPECT_EQ(t.width, c.width) << c.set << "/" << c.slot;
            EXPECT_EQ(t.height, c.height) << c.set << "/" << c.slot;
            EXPECT_EQ(t.bodyLeft, c.body[0]) << c.set << "/" << c.slot;
            EXPECT_EQ(t.bodyTop, c.body[1]) << c.set << "/" << c.slot;
            EXPECT_EQ(t.bodyRight, c.body[2]) << c.set << "/" << c.slot;
            EXPECT_EQ(t.bodyBottom, c.body[3]) << c.set << "/" << c.slot;
            EXPECT_EQ(t.maxLife, t.life) << c.set << "/" << c.slot;
            EXPECT_EQ(t.attackWait, t.burstInterval) << c.set << "/" << c.slot;
        }
    }
}

TEST_F(EnemyKinds, EachSetFillsItsSlotsWithItsKinds) {
    struct Case {
        int set, slot;
        int pattern, life, bossId, burstInterval, volleys0, cells, firstDuration;
    } cases[] = {
        {1, 1, 0, 1, -1, 160, 1, 5, 5},     // green slime: fires straight ahead
        {1, 5, 2, 18, 0, 80, 2, 5, 5},      // the slime boss
        {2, 4, 1, 1, -1, 100, 0, 2, 2},     // yellow bee: never fires
        {2, 6, 30, 28, 1, 90, 32, 3, 45},   // the wisp boss
        {3, 7, 0, 16, 2, 55, 3, 9, 3},      // the tall witch: nine cells, five animated
        {4, 6, 20, 24, 3, 100, 3, 5, 3},    // the butterfly
        {5, 5, 7, 1, -1, 100, 0, 4, 2},     // red fireball
        {6, 3, 35, 1, -1, 100, 1, 5, 6},    // the rat
        {7, 7, 7, 64, -1, 150, 1, 3, 8},    // the eyeball
        {8, 2, 17, 999, -1, 60, 1, 5, 6},   // the wind guardian
        {9, 0, 36, 32, 6, 120, 1, 5, 5},    // the moon
    };
    for (const Case& c : cases) {
        loadEnemySet(c.set);
        const EnemyRecord& t = EnemyTemplates[c.slot];
        EXPECT_EQ(t.pattern, c.pattern) << c.set << "/" << c.slot;
        EXPECT_EQ(t.life, c.life) << c.set << "/" << c.slot;
        EXPECT_EQ(t.bossId, c.bossId) << c.set << "/" << c.slot;
        EXPECT_EQ(t.burstInterval, c.burstInterval) << c.set << "/" << c.slot;
        EXPECT_EQ(t.volleys[0], c.volleys0) << c.set << "/" << c.slot;
        EXPECT_EQ(t.drawSet, c.slot);
        EXPECT_EQ(cellsLoaded(c.slot), c.cells) << c.set << "/" << c.slot;
        EXPECT_EQ(t.animDurations[0], c.firstDuration) << c.set << "/" << c.slot;
        int w = 0, h = 0;
        ASSERT_EQ(platform::imageSize(EnemyImages[c.slot][0], &w, &h), 0);
        EXPECT_EQ(w * t.scale, t.width) << c.set << "/" << c.slot;   // cells are cut unscaled
        EXPECT_EQ(h * t.scale, t.height) << c.set << "/" << c.slot;
    }
}

TEST_F(EnemyKinds, AttackRowsLandInTheirSlotsAndTheRestKeepsItsDefaults) {
    loadEnemySet(9);
    const EnemyRecord& moon = EnemyTemplates[0];
    EXPECT_EQ(moon.slotChance[0], 95);
    EXPECT_EQ(moon.slotChance[1], 100);
    EXPECT_EQ(moon.bulletDesign[0], 19);
    EXPECT_EQ(moon.spreadCount[1], 48);
    EXPECT_EQ(moon.spreadDivisor[1], 24);
    EXPECT_EQ(moon.bulletDesign[2], 18);
    EXPECT_DOUBLE_EQ(moon.bulletSpeed[2], 0.5);
    EXPECT_EQ(moon.volleyGap[2], 6);

    loadEnemySet(1);
    const EnemyRecord& green = EnemyTemplates[1];   // one attack slot only
    EXPECT_EQ(green.volleys[1], 0);
    EXPECT_EQ(green.volleyGap[1], 8);
    EXPECT_EQ(green.spreadDivisor[2], 10);
    EXPECT_EQ(green.slotChance[2], 100);
    EXPECT_EQ(green.forcedSlot, -1);
    EXPECT_EQ(green.alpha, 176);
    const EnemyRecord& boss = EnemyTemplates[5];
    EXPECT_EQ(boss.damageFactor[0], 1.0);
    EXPECT_EQ(boss.damageFactor[1], 0.0);
    EXPECT_EQ(boss.damageFactor[2], 0.0);
    // Slots the set leaves empty hold nothing to fire or animate.
    for (int slot : {6, 7}) {
        EXPECT_EQ(EnemyTemplates[slot].volleys[0], 0) << slot;
        EXPECT_EQ(EnemyTemplates[slot].animDurations[0], 0) << slot;
        EXPECT_EQ(cellsLoaded(slot), 0) << slot;
    }
}

TEST_F(EnemyKinds, ANewSetFreesTheOldPicturesAndEmptiesThePool) {
    loadEnemySet(3);
    EXPECT_EQ(cellsLoaded(7), 9);
    int32_t witch = EnemyImages[7][8];
    EnemyPool[10].life = 5;
    liveEnemyCount = 3;
    loadEnemySet(1);
    EXPECT_EQ(EnemyPool[10].life, 0);
    EXPECT_EQ(liveEnemyCount, 0);
    EXPECT_EQ(cellsLoaded(7), 0);
    int w, h;
    EXPECT_EQ(platform::imageSize(witch, &w, &h), -1);   // freed, not just forgotten
    // Sets outside 1..9 define nothing.
    for (int set : {0, 10, -1}) {
        loadEnemySet(set);
        for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(cellsLoaded(slot), 0) << set;
        EXPECT_EQ(EnemyTemplates[0].animDurations[0], 0) << set;
    }
}

TEST_F(EnemyKinds, UnknownNamesAndVariantsLoadNoPicture) {
    loadEnemySet(1);   // slot 2: the red slime, 1 life, pattern 1
    loadEnemySet(0);   // frees the pictures and clears the templates, but not their life
    defineEnemyKind("ドラゴン", 0, 2);   // no such kind
    EXPECT_EQ(cellsLoaded(2), 0);
    EXPECT_EQ(EnemyTemplates[2].drawSet, 2);
    EXPECT_EQ(EnemyTemplates[2].life, 1);   // left from before
    EXPECT_EQ(EnemyTemplates[2].animDurations[0], 0);

    defineEnemyKind("スライム", 9, 2);   // a variant the slime does not have: its shape only
    const EnemyRecord& t = EnemyTemplates[2];
    EXPECT_EQ(cellsLoaded(2), 0);
    EXPECT_EQ(t.width, 64);
    EXPECT_EQ(t.bodyTop, 28);
    EXPECT_EQ(t.animDurations[7], 5);
    EXPECT_EQ(t.pattern, 0);
    EXPECT_EQ(t.scale, 1);
    EXPECT_EQ(t.volleys[0], 0);
}

TEST_F(EnemyKinds, FixedTemplatesHoldTheTrapsShootersAndMagicBalls) {
    loadFixedEnemyTemplates();
    struct Case {
        int k, drawSet, pattern;
        double speed, verticalSpeed;
        int flying, shotImmunity, volleys0, burstInterval, bodyLeft, muzzleY, cellsLoaded, lastFrame;
    } cases[] = {
        {8, 8, 0, 2, 0, 1, 1, 0, 100, 1, 0, 6, 5},
        {12, 8, 0, 2, 4, 1, 1, 0, 100, 1, 0, 6, 5},
        {13, 9, 0, 1, 0, 1, 1, 0, 100, 1, 0, 6, 5},
        {19, 11, 1, 1, 0, 1, 1, 0, 100, 1, 0, 6, 5},
        {21, 13, 0, 0, 0, 1, 1, 1, 110, 2, 15, 4, 3},
        {24, 16, 0, 0, 0, 0, 0, 1, 160, 2, 15, 5, 7},
        {26, 18, 0, 0, 0, 0, 0, 1, 110, 2, 15, 5, 7},
        {28, 8, 31, 4, 0, 1, 1, 0, 100, 1, 0, 6, 5},
    };
    for (const Case& c : cases) {
        const EnemyRecord& t = EnemyTemplates[c.k];
        EXPECT_EQ(t.drawSet, c.drawSet) << c.k;
        EXPECT_EQ(t.pattern, c.pattern) << c.k;
        EXPECT_EQ(t.speed, c.speed) << c.k;
        EXPECT_EQ(t.verticalSpeed, c.verticalSpeed) << c.k;
        EXPECT_EQ(t.flying, c.flying) << c.k;
        EXPECT_EQ(t.shotImmunity, c.shotImmunity) << c.k;
        EXPECT_EQ(t.volleys[0], c.volleys0) << c.k;
        EXPECT_EQ(t.burstInterval, c.burstInterval) << c.k;
        EXPECT_EQ(t.attackWait, 0) << c.k;   // the first volley comes at once
        EXPECT_EQ(t.bodyLeft, c.bodyLeft) << c.k;
        EXPECT_EQ(t.muzzleY, c.muzzleY) << c.k;
        EXPECT_EQ(cellsLoaded(c.drawSet), c.cellsLoaded) << c.k;
        EXPECT_GT(t.animDurations[c.lastFrame], 0) << c.k;
        EXPECT_EQ(t.animDurations[c.lastFrame + 1], 0) << c.k;
        EXPECT_EQ(t.width, 32);
        EXPECT_EQ(t.life, 64);
        EXPECT_EQ(t.maxLife, 64);
        EXPECT_EQ(t.contactDamage, 24);
        EXPECT_EQ(t.bossId, -1);
    }
    // A magic ball winds up for 30 frames and rolls its cells forth and back.
    const EnemyRecord& ball = EnemyTemplates[25];
    const int cells[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int f = 0; f < 8; ++f) EXPECT_EQ(ball.animCells[f], cells[f]) << f;
    EXPECT_EQ(ball.animDurations[0], 30);
    EXPECT_EQ(ball.alpha, 224);
    EXPECT_EQ(ball.damageFactor[1], 1.0);
    EXPECT_EQ(ball.damageFactor[0] + ball.damageFactor[2], 0.0);
    EXPECT_EQ(EnemyTemplates[22].bulletDesign[0], 10);
    EXPECT_EQ(EnemyTemplates[22].bulletColour[0], 1);
}

TEST_F(EnemyKinds, SpawningResetsTheRecordAndFacesLeft) {
    loadEnemySet(3);
    EnemyRecord& e = EnemyPool[7];
    e.stunTimer = 9;
    e.facing = 1;
    e.animFrame = 3;
    e.animTick = 2;
    e.patternValue = 2.5;
    e.pushX = 4;
    e.stepCounter = 17;
    e.fallSpeed = 3;
    place(7, 0, 640, 320);   // a bat, in the air
    EXPECT_EQ(e.x, 640);
    EXPECT_EQ(e.y, 320);
    EXPECT_EQ(e.posY, 320.0);
    EXPECT_EQ(e.facing, -1);
    EXPECT_EQ(e.stunTimer, 0);
    EXPECT_EQ(e.animFrame, 0);
    EXPECT_EQ(e.animTick, 0);
    EXPECT_EQ(e.patternValue, 0.0);
    EXPECT_EQ(e.pushX, 0.0);
    EXPECT_EQ(e.stepCounter, 0);
    EXPECT_EQ(e.fallSpeed, 0.0);
    EXPECT_EQ(e.airborne, 1);   // flying
    EXPECT_EQ(e.life, 1);
    EXPECT_EQ(e.attackWait, 210);
    place(8, 2, 640, 320);   // a walking kind starts on its feet
    EXPECT_EQ(EnemyPool[8].airborne, 0);
}

TEST_F(EnemyKinds, ABeatenBossStaysAway) {
    loadEnemySet(1);
    EXPECT_EQ(place(0, 5, 320, 320).life, 18);
    bossDefeated[0] = 1;
    EXPECT_EQ(place(0, 5, 320, 320).life, 0);
    EXPECT_EQ(place(1, 4, 320, 320).life, 2);   // the black slime is no boss
    bossDefeated[1] = 1;
    loadEnemySet(2);
    EXPECT_EQ(place(2, 6, 320, 320).life, 0);   // the wisp is boss 1
}

TEST_F(EnemyKinds, FeetInTheFloorAreLiftedOutOfIt) {
    loadEnemySet(5);   // 0: bat (flying), 4: penguin (walking), 5: fireball (passes walls)
    loadFixedEnemyTemplates();
    const int row = 20;
    struct Case {
        const char* what;
        int k, x, y;
        int floorColumn, floorCode;
        int expectedY;
    } cases[] = {
        // Penguin: 64 tall, feet at y + 64, probed at x + 19 and x + 44.
        {"penguin on a wall", 4, 320, 32 * row - 64, 10, WallCell, 32 * row - 65},
        {"penguin on a one-way floor", 4, 320, 32 * row - 64, 10, OneWayFloor, 32 * row - 65},
        {"penguin sunk 10 pixels deep", 4, 320, 32 * row - 54, 10, WallCell, 32 * row - 65},
        {"penguin above the floor", 4, 320, 32 * row - 65, 10, WallCell, 32 * row - 65},
        {"penguin beside the floor", 4, 320, 32 * row - 64, 12, WallCell, 32 * row - 64},
        // Bat: 1..31 wide, probed at x + 1 and x + 31; one-way floors do not hold it.
        {"bat on a one-way floor", 0, 320, 32 * row - 31, 10, OneWayFloor, 32 * row - 31},
        {"bat whose right edge is on a wall", 0, 304, 32 * row - 31, 10, WallCell, 32 * row - 33},
        {"fireball in a wall", 5, 320, 32 * row - 31, 10, WallCell, 32 * row - 31},
        {"needle trap on a wall", 8, 320, 32 * row - 31, 10, WallCell, 32 * row - 33},
    };
    for (const Case& c : cases) {
        std::memset(codeGrid, 0, sizeof(int32_t) * kMapColumns * kMapRows);
        codeAt(c.floorColumn, row) = c.floorCode;
        const EnemyRecord& e = place(0, c.k, c.x, c.y);
        EXPECT_EQ(e.y, c.expectedY) << c.what;
        EXPECT_EQ(e.posY, c.expectedY) << c.what;
    }
}

}  // namespace
