// Enemy attacks and bullets: aiming, spreads, bursts, flight, hits, bombs, chains, lasers, blasts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "core/assets.h"
#include "core/dynstring.h"
#include "core/scene.h"
#include "enemies/bullets.h"
#include "enemies/enemies.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/pools.h"
#include "world/cells.h"
#include "world/effects.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/render.h"

namespace {

// Built from a float literal, so it keeps single-precision rounding, about 9e-8 away from the
// double pi. That gap is far wider than the 1e-12 tolerances the angle checks below use.
const double kPi = static_cast<double>(3.1415927f);   // pi as the game reads it

// Each test starts from a freshly initialised headless platform and a blank world: empty pools and
// timed blocks, zeroed tile and code grids, default enemies, no fade, the camera at the origin,
// and the player at (1200, 1000) with 100 life facing right.
class EnemyBullets : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside SetUp keeps gtest from running the test body, so a missing
        // picture folder shows up as one clear message instead of failures deep inside the bullet
        // code.
        if (!std::filesystem::exists(std::filesystem::path(MILTEQ_GAME_DIR) / "data/pat_bullet02.png"))
            FAIL() << "no generated pictures in " << MILTEQ_GAME_DIR
                   << ": build the game folder first (cmake --build build --target assets)";
        // Configured before initialise; the headless back end's sound log and screen pixels are
        // what soundsNamed and the laser drawing checks read later.
        platform::headless::configure({});
        baseDir.assign(MILTEQ_GAME_DIR);
        platform::setBaseFolder(MILTEQ_GAME_DIR);
        // ASSERT returns from SetUp on a nonzero result, so no test body runs on a platform that
        // failed to start.
        ASSERT_EQ(platform::initialise({}), 0);
        loadAssetTables();
        loadSoundEffects();
        clearPools();
        clearTimedBlocks();
        // The byte count assumes both grids hold exactly kMapColumns by kMapRows int32_t values;
        // changing their element type or size would leave part of a grid stale between tests.
        std::memset(tileGrid, 0, sizeof(int32_t) * kMapColumns * kMapRows);
        std::memset(codeGrid, 0, sizeof(int32_t) * kMapColumns * kMapRows);
        for (EnemyRecord& e : EnemyPool) e = EnemyRecord{};
        pendingFade = 0;
        cameraX = cameraY = 0;
        laserFrame = 0;
        player = Player{};
        // At (1200, 1000) the player is well away from the wall cells most tests build near (320,
        // 320), unless a test moves the player itself.
        putPlayer(1200, 1000);
        player.life = 100;
        player.facing = 1;
    }
    void TearDown() override {
        platform::freeAllImages();
        platform::shutdown();
    }

    // Sets the px, py pair and the x, y pair to the same values, so either pair the game reads
    // gives the same position.
    static void putPlayer(int px, int py) {
        player.px = px;
        player.py = py;
        player.x = px;
        player.y = py;
    }

    // A 32 x 32 enemy in pool slot 0 at (x, y) that fires one bullet of design 0 at once.
    static EnemyRecord& shooterAt(int x, int y, int facing) {
        // Slot 0 is wiped and rebuilt on every call, so a reference kept from an earlier call now
        // names the new shooter. resetEnemyTemplate runs before the fields below overwrite its
        // values.
        EnemyRecord& e = EnemyPool[0];
        e = EnemyRecord{};
        resetEnemyTemplate(e);
        e.x = x;
        e.y = y;
        e.posX = x;
        e.posY = y;
        e.width = e.height = 32;
        e.bodyLeft = e.bodyTop = 2;
        e.bodyRight = e.bodyBottom = 30;
        e.facing = facing;
        e.life = 64;
        // One volley per burst from slot 0, at speed 3 and damage 16; VolleysLeaveFromTheMuzzle
        // checks a straight shot at exactly these values.
        e.volleys[0] = 1;
        e.bulletSpeed[0] = 3;
        e.bulletDamage[0] = 16;
        return e;
    }

    // A bullet in slot j at (x, y) with the given speed and picture.
    static EnemyBullet& bulletAt(int j, double x, double y, double vx, double vy, int column, int row) {
        // The bullet is written straight into the pool rather than fired, so its position, speed
        // and picture are exact. The caller picks slot j and must not reuse it without clearing
        // the pools first.
        EnemyBullet& b = enemyBullets[j];
        b = EnemyBullet{};
        b.posX = x;
        b.posY = y;
        b.velX = vx;
        b.velY = vy;
        // 320 frames is the life a fired volley gets in the tests below, and damage 10 gives the
        // drop from 100 to 90 that the hit tests expect.
        b.framesLeft = 320;
        b.damage = 10;
        b.cellColumn = column;
        b.cellRow = row;
        b.active = 1;
        // Filling a slot directly skips whatever keeps the count, so the count is raised here;
        // tests that free slots by hand lower it themselves.
        ++enemyBulletCount;
        return b;
    }

    // Counts active flags directly, apart from enemyBulletCount, so a test can check that the two
    // agree.
    static int activeBullets() {
        int n = 0;
        for (const EnemyBullet& b : enemyBullets) n += b.active;
        return n;
    }

    // Counts every logged sound whose name contains the text. Totals run on across the clearPools
    // calls inside one test, as the 3 + 6 + 3 count below shows, so tests either check running
    // totals or take a before-and-after difference.
    static int soundsNamed(const std::string& name) {
        int n = 0;
        for (const auto& s : platform::headless::soundLog()) n += s.name.find(name) != std::string::npos;
        return n;
    }

    // Only active effects count, so slots left over from expired effects are ignored.
    static int effectsOfKind(int kind) {
        int n = 0;
        for (const Effect& e : effects) n += e.active && e.kind == kind;
        return n;
    }
};

TEST_F(EnemyBullets, VolleysLeaveFromTheMuzzle) {
    // ox, oy is the bullet's corner relative to the enemy's position. Facing right it is half the
    // width plus muzzleX times scale (16 + 1, butterfly 96 + 36). Facing left it also subtracts
    // 24, so the bullet ends at the muzzle. oy is muzzleY times scale minus 12. With a zero muzzle
    // the black slime instead starts 4 inside its right or left body edge and 36 below its body
    // top.
    struct Case {
        const char* what;
        int width, scale, body[4], muzzleX, muzzleY, facing;
        int ox, oy;
    } cases[] = {
        {"shooter facing left", 32, 1, {2, 2, 30, 30}, 1, 15, -1, 16 - 1 - 24, 15 - 12},
        {"shooter facing right", 32, 1, {2, 2, 30, 30}, 1, 15, 1, 16 + 1, 15 - 12},
        {"black slime facing right", 128, 2, {24, 56, 104, 128}, 0, 0, 1, 104 - 4, 56 + 36 - 12},
        {"black slime facing left", 128, 2, {24, 56, 104, 128}, 0, 0, -1, 24 + 4 - 24, 56 + 36 - 12},
        {"butterfly facing right", 192, 3, {6, 6, 183, 183}, 12, 40, 1, 96 + 36, 120 - 12},
        {"butterfly facing left", 192, 3, {6, 6, 183, 183}, 12, 40, -1, 96 - 36 - 24, 120 - 12},
    };
    for (const Case& c : cases) {
        clearPools();
        EnemyRecord& e = shooterAt(640, 320, c.facing);
        e.width = e.height = c.width;
        e.scale = c.scale;
        e.bodyLeft = c.body[0];
        e.bodyTop = c.body[1];
        e.bodyRight = c.body[2];
        e.bodyBottom = c.body[3];
        e.muzzleX = c.muzzleX;
        e.muzzleY = c.muzzleY;
        enemyAttack(0);
        // ASSERT stops this case before it reads slot 0 if nothing was fired.
        ASSERT_EQ(enemyBulletCount, 1) << c.what;
        const EnemyBullet& b = enemyBullets[0];
        EXPECT_EQ(b.posX, 640 + c.ox) << c.what;
        EXPECT_EQ(b.posY, 320 + c.oy) << c.what;
        EXPECT_NEAR(b.velX, 3.0 * c.facing, 1e-12) << c.what;   // straight ahead
        EXPECT_NEAR(b.velY, 0.0, 1e-12) << c.what;
        EXPECT_EQ(b.framesLeft, 320);
        EXPECT_EQ(b.damage, 16);
    }
}

TEST_F(EnemyBullets, AimedVolleysHeadForThePlayer) {
    putPlayer(100, 300);
    // At the player: from the muzzle corner (311, 323) to the player's corner plus 32.
    EnemyRecord& e = shooterAt(320, 320, -1);
    e.muzzleX = 1;
    e.muzzleY = 15;
    e.aimMode[0] = 1;
    enemyAttack(0);
    // Here dx = 132 - 311 = -179 and dy = 332 - 323 = 9, so the aimed shot goes almost straight
    // left and slightly down, at speed 3.
    const double dx = 100 + 32 - 311, dy = 300 + 32 - 323;
    EXPECT_NEAR(enemyBullets[0].velX, 3 * dx / std::hypot(dx, dy), 1e-12);
    EXPECT_NEAR(enemyBullets[0].velY, 3 * dy / std::hypot(dx, dy), 1e-12);
    EXPECT_NEAR(enemyBullets[0].angle, std::atan2(dy, dx), 1e-12);

    // Near the player: the target lies in a 200-pixel square around the player's centre,
    // wholly left of and level with the muzzle here, so every direction is inside its corners.
    // Here dx runs over -279..-79 and dy over -91..109: the widest directions pass the corners
    // nearest to the muzzle.
    const double left = 100 - 311 - 68, top = 300 - 323 - 68;
    // low is atan2(109, -79), about 2.2 radians. high is atan2(-91, -79) moved up by 2 pi, about
    // 4.0 radians. Together they make one unbroken arc around pi.
    const double low = std::atan2(top + 200, left + 200), high = std::atan2(top, left + 200) + 2 * kPi;
    e.aimMode[0] = 2;
    for (int shot = 0; shot < 40; ++shot) {
        clearPools();
        // Clearing the timer and the wait makes each call fire a fresh volley, so each of the 40
        // shots draws a new random target.
        e.attackTimer = 0;
        e.attackWait = 0;
        enemyAttack(0);
        double a = enemyBullets[0].angle;
        // Negative angles are moved up by 2 pi so they fall on the same unbroken arc that low and
        // high describe.
        if (a < 0) a += 2 * kPi;
        EXPECT_GE(a, low);
        EXPECT_LE(a, high);
    }

    // Lobbed: always upwards and forwards, between the steepest and the flattest throw.
    e.facing = 1;
    e.aimMode[0] = 5;
    e.bulletDesign[0] = 17;
    for (int shot = 0; shot < 40; ++shot) {
        clearPools();
        e.attackTimer = 0;
        e.attackWait = 0;
        enemyAttack(0);
        const EnemyBullet& b = enemyBullets[0];
        // The bounds are about -1.45 radians (40 across for 330 up) and -0.64 (360 across for 270
        // up). Both are negative, so every lob goes up, and both point to positive x, so it goes
        // forward while facing right.
        EXPECT_GE(b.angle, std::atan2(-330.0, 40.0));
        EXPECT_LE(b.angle, std::atan2(-270.0, 360.0));
        // The lob's downward acceleration must equal 0.08 exactly, not just nearly.
        EXPECT_EQ(b.accY, 0.08);
    }
}

TEST_F(EnemyBullets, SpreadsFanOutAndStreamsLineUp) {
    // Angles are centred on straight ahead: 3 over 56 gives -pi/56, 0 and pi/56. An even count
    // can't centre, so 4 over 8 gives -pi/8, 0, pi/8 and 2pi/8. 48 over 24 steps pi/24 from
    // -23pi/24 and so covers the full circle. Counts 0 and 1 both give a single shot.
    struct Case {
        int spreadCount, divisor, design;
        int bullets;
        double firstAngle, step, firstSpeed, speedStep;
        int framesLeft;
    } cases[] = {
        {0, 10, 0, 1, 0, 0, 2.0, 0, 320},
        {1, 16, 0, 1, 0, 0, 2.0, 0, 320},
        {3, 56, 0, 3, -kPi / 56, kPi / 56, 2.0, 0, 320},
        {4, 8, 0, 4, -kPi / 8, kPi / 8, 2.0, 0, 320},   // the extra bullet goes downwards
        {48, 24, 11, 48, -23 * kPi / 24, kPi / 24, 2.0, 0, 320},
        {0, 10, 18, 48, 0, 0, 2.0, 0.15, 180},              // a stream: 48 bullets, each faster
    };
    for (const Case& c : cases) {
        clearPools();
        EnemyRecord& e = shooterAt(640, 320, 1);
        e.spreadCount[0] = c.spreadCount;
        e.spreadDivisor[0] = c.divisor;
        e.bulletDesign[0] = c.design;
        // Speed 2.0 is the base in every case. The stream of design 18 ignores the spread, adds
        // 0.15 per bullet and lives 180 frames, so its 48th bullet moves at 2.0 + 47 x 0.15 =
        // 9.05.
        e.bulletSpeed[0] = 2.0;
        enemyAttack(0);
        ASSERT_EQ(enemyBulletCount, c.bullets) << c.spreadCount << "/" << c.design;
        for (int k = 0; k < c.bullets; ++k) {
            const EnemyBullet& b = enemyBullets[k];
            const double angle = c.firstAngle + k * c.step, speed = c.firstSpeed + k * c.speedStep;
            EXPECT_NEAR(b.angle, angle, 1e-12) << k;
            EXPECT_NEAR(b.velX, std::cos(angle) * speed, 1e-12) << k;
            EXPECT_NEAR(b.velY, std::sin(angle) * speed, 1e-12) << k;
            EXPECT_EQ(b.framesLeft, c.framesLeft) << k;
        }
    }
}

TEST_F(EnemyBullets, DesignsPickTheirPicturesAndFlight) {
    // Each design fixes the picture's column. Designs 0 to 3 and 18 keep colour 2's row 2, and the
    // others use a row of their own. Design 19 reports knock 3 whatever bulletKnock says, because
    // its knock field counts its remaining re-aims.
    struct Case {
        int design;
        int column, row;
        double accY;
        int blastSize, knock;
    } cases[] = {
        {0, 0, 2, 0, 0, 5},  {1, 3, 2, 0, 0, 5},  {2, 6, 2, 0, 0, 5},     {3, 9, 2, 0, 0, 5},
        {9, 6, 5, 0, 0, 5},  {10, 0, 6, 0, 0, 5}, {11, 3, 6, 0, 0, 5},    {14, 0, 7, 0.08, 1, 5},
        {17, 6, 7, 0.08, 0, 5}, {18, 9, 2, 0, 0, 5}, {19, 9, 7, 0, 0, 3},   // chained: three re-aims
    };
    for (const Case& c : cases) {
        clearPools();
        EnemyRecord& e = shooterAt(640, 320, 1);
        e.bulletDesign[0] = c.design;
        e.bulletColour[0] = 2;
        e.bulletKnock[0] = 5;
        enemyAttack(0);
        const EnemyBullet& b = enemyBullets[0];
        EXPECT_EQ(b.cellColumn, c.column) << c.design;
        EXPECT_EQ(b.cellRow, c.row) << c.design;
        // Only designs 14 and 17 fall under gravity, and only 14 explodes; horizontal acceleration
        // stays zero for every design listed.
        EXPECT_EQ(b.accY, c.accY) << c.design;
        EXPECT_EQ(b.accX, 0.0) << c.design;
        EXPECT_EQ(b.blastSize, c.blastSize) << c.design;
        EXPECT_EQ(b.knock, c.knock) << c.design;
    }
    // Colour 4: a random row of the four colours.
    std::set<int> rows;
    EnemyRecord& e = shooterAt(640, 320, 1);
    e.bulletColour[0] = 4;
    // Sixty shots, each reset to fire at once, are expected to cover all four colour rows; a row
    // that never appears fails the set comparison.
    for (int shot = 0; shot < 60; ++shot) {
        clearPools();
        e.attackTimer = e.attackWait = 0;
        enemyAttack(0);
        rows.insert(enemyBullets[0].cellRow);
    }
    EXPECT_EQ(rows, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(EnemyBullets, BurstsKeepTheirRhythm) {
    // Worked: the burst of three fires at 125, 126 and 127, then waits 125 more and fires again at
    // 252. With gap 8 the pair lands at 60 and 68, then at 68 + 60 = 128. The shooter has no
    // initial wait, so it fires on frame 1 and then every 110 frames.
    struct Case {
        const char* what;
        int burstInterval, attackWait, volleys, volleyGap;
        std::vector<int> volleyFrames;   // within the first 260 frames
    } cases[] = {
        // A set kind waits its interval first: three volleys a frame apart every 125 frames.
        {"burst of three", 125, 125, 3, 1, {125, 126, 127, 252, 253, 254}},
        {"burst with gaps", 60, 60, 2, 8, {60, 68, 128, 136, 196, 204}},
        // A shooter fires at once, then every 110 frames.
        {"shooter", 110, 0, 1, 8, {1, 111, 221}},
    };
    for (const Case& c : cases) {
        clearPools();
        EnemyRecord& e = shooterAt(640, 320, 1);
        e.burstInterval = c.burstInterval;
        e.attackWait = c.attackWait;
        e.volleys[0] = c.volleys;
        e.volleyGap[0] = c.volleyGap;
        std::vector<int> fired;
        for (int frame = 1; frame <= 260; ++frame) {
            const int before = enemyBulletCount;
            enemyAttack(0);
            if (enemyBulletCount > before) fired.push_back(frame);
            // forcedSlot holds the burst's slot, 0 here, exactly while a burst is part way through
            // (volleyIndex above zero), and goes back to -1 between bursts.
            EXPECT_EQ(e.forcedSlot, e.volleyIndex > 0 ? 0 : -1) << c.what << " " << frame;
        }
        EXPECT_EQ(fired, c.volleyFrames) << c.what;
    }
}

TEST_F(EnemyBullets, SlotZeroWithoutVolleysNeverFires) {
    EnemyRecord& e = shooterAt(640, 320, 1);
    e.volleys[0] = 0;
    e.slotChance[0] = 0;   // slot 1 would always be chosen
    e.volleys[1] = 5;
    e.bulletSpeed[1] = 3;
    for (int frame = 0; frame < 300; ++frame) enemyAttack(0);
    EXPECT_EQ(enemyBulletCount, 0);
    // Across all 300 calls the attack timer never leaves 0 either.
    EXPECT_EQ(e.attackTimer, 0);
}

TEST_F(EnemyBullets, ABurstStaysWithTheSlotItBeganWith) {
    EnemyRecord& e = shooterAt(640, 320, 1);
    e.slotChance[0] = -1;   // never slot 0
    e.slotChance[1] = 100;  // and always slot 1 over slot 2
    e.volleys[1] = 2;
    e.volleyGap[1] = 3;
    e.bulletDesign[1] = 10;
    e.bulletSpeed[1] = 3;
    e.burstInterval = 50;
    enemyAttack(0);
    // Row 6 is design 10's row, so the first volley came from slot 1.
    EXPECT_EQ(enemyBullets[0].cellRow, 6);
    EXPECT_EQ(e.forcedSlot, 1);
    // While the burst is open, attackWait holds slot 1's volleyGap of 3.
    EXPECT_EQ(e.attackWait, 3);
    e.slotChance[0] = 100;   // chance would now pick slot 0; the burst must not
    // Three frames later the second volley fires from slot 1 again. The burst then closes,
    // forcedSlot returns to -1 and the wait becomes the 50-frame burstInterval.
    for (int frame = 0; frame < 3; ++frame) enemyAttack(0);
    ASSERT_EQ(enemyBulletCount, 2);
    EXPECT_EQ(enemyBullets[1].cellRow, 6);
    EXPECT_EQ(e.forcedSlot, -1);
    EXPECT_EQ(e.attackWait, 50);
}

TEST_F(EnemyBullets, AFullPoolLosesTheRestOfTheVolleyAndTriesAgain) {
    // Only two free slots remain, so the three-bullet spread places two bullets and drops the
    // third.
    for (int j = 0; j < kEnemyBulletCapacity - 2; ++j) bulletAt(j, 100, 100, 0, 0, 0, 0);
    EnemyRecord& e = shooterAt(640, 320, 1);
    e.spreadCount[0] = 3;
    e.burstInterval = 90;
    enemyAttack(0);
    EXPECT_EQ(enemyBulletCount, kEnemyBulletCapacity);
    EXPECT_EQ(e.attackTimer, 1);   // not started again: the volley is owed
    EXPECT_EQ(e.attackWait, 0);
    // Three slots are freed by hand and the count is lowered to match. The retried volley fills
    // them, and the burst then restarts with the 90-frame wait.
    for (int j = 0; j < 3; ++j) enemyBullets[j].active = 0;
    enemyBulletCount -= 3;
    enemyAttack(0);
    EXPECT_EQ(enemyBulletCount, kEnemyBulletCapacity);
    EXPECT_EQ(e.attackTimer, 0);
    EXPECT_EQ(e.attackWait, 90);
}

TEST_F(EnemyBullets, BulletsFlyAndAgeFrameByFrame) {
    // Starts at (640, 320) moving 1.5 right and 2 up; gravity 0.08 is added to velY each frame.
    EnemyBullet& b = bulletAt(0, 640, 320, 1.5, -2, 0, 0);
    b.accY = 0.08;
    for (int frame = 1; frame <= 15; ++frame) {
        updateEnemyBullets();
        if (frame == 1) {
            // Position moves by the old velocity before gravity changes it: 320 - 2 = 318. Only
            // then does velY become -2 + 0.08 = -1.92.
            EXPECT_DOUBLE_EQ(b.posX, 641.5);
            EXPECT_DOUBLE_EQ(b.posY, 318);
            EXPECT_DOUBLE_EQ(b.velY, -1.92);
        }
        // The picture moves on every fifth frame through its three cells.
        EXPECT_EQ(b.animFrame, frame / 5 % 3) << frame;
    }
    // After 15 frames posY = 320 - 30 + 0.08 x (0 + 1 + ... + 14) = 290 + 8.4 = 298.4, since the
    // k-th move uses velY after k - 1 gravity steps.
    EXPECT_NEAR(b.posY, 320 - 2 * 15 + 0.08 * (14 * 15 / 2), 1e-9);
    // Each update takes one frame of life: 320 - 15 = 305.
    EXPECT_EQ(b.framesLeft, 305);

    // 320 frames of life: still there after 320 updates, gone in the next.
    EnemyBullet& slow = bulletAt(1, 640, 640, 0, 0, 0, 0);
    for (int frame = 0; frame < 320; ++frame) updateEnemyBullets();
    EXPECT_EQ(slow.active, 1);
    updateEnemyBullets();
    EXPECT_EQ(slow.active, 0);
}

TEST_F(EnemyBullets, WallsStopBulletsExceptColumnsThreeAndNine) {
    // With 32-pixel cells, the wall at (10, 10) covers pixels 320 to 351 both ways, and a bullet's
    // centre is its corner plus 12.
    codeAt(10, 10) = WallCell;
    // A corner at 308 puts the centre at 320, inside the wall; 307 puts it at 319, just outside.
    // Leaving the field is judged by the centre too: a corner at -16 gives centre -4 and stays,
    // while -16.5 gives -4.5 and is used up without a spark.
    struct Case {
        const char* what;
        double x, y;
        int column, row;
        int usedUp, spark;
    } cases[] = {
        {"centre in the wall", 320 - 12, 320 - 12, 0, 1, 1, 1},
        {"centre just before the wall", 320 - 13, 320 - 12, 0, 1, 0, 0},
        {"column 3 flies through", 320 - 12, 320 - 12, 3, 6, 0, 0},
        {"column 9 flies through", 320 - 12, 320 - 12, 9, 2, 0, 0},
        {"left the field", -16.5, 320, 0, 1, 1, 0},
        {"at the field's edge", -16, 320, 0, 1, 0, 0},
        {"below the field", 320, 1488.5, 3, 6, 1, 0},
    };
    for (const Case& c : cases) {
        clearPools();
        bulletAt(0, c.x, c.y, 1, 0, c.column, c.row);
        // bulletHit returns 1 when the bullet is used up and 0 when it flies on.
        EXPECT_EQ(bulletHit(0), c.usedUp) << c.what;
        EXPECT_EQ(effectsOfKind(SmallHit), c.spark) << c.what;
        if (c.spark) {
            // The spark is placed at the bullet's corner cut to int, not at its centre, and lasts
            // 8 frames.
            EXPECT_EQ(effects[0].x, static_cast<int>(c.x)) << c.what;
            EXPECT_EQ(effects[0].duration, 8) << c.what;
        }
        pendingFade = 1;   // while a fade waits, nothing hits and nothing leaves
        EXPECT_EQ(bulletHit(0), 0) << c.what;
        pendingFade = 0;
    }
}

TEST_F(EnemyBullets, BlockMakingBulletsLeaveABlockWhereTheyCameFrom) {
    // Flying right at 3 into the wall of column 10; one frame back the centre was in column 9.
    codeAt(10, 10) = WallCell;
    tileAt(10, 10) = 29;
    // The bullet's corner at 309 puts its centre at 321, in the wall; one frame back it was at
    // 318, in column 9, where the block goes. 320 - 303 = 17 frames flown makes a block, while 16
    // frames does not, and a nonzero tile behind prevents it.
    struct Case {
        const char* what;
        int framesLeft, tileBehind;
        bool block;
    } cases[] = {
        {"after 17 frames of flight", 303, 0, true},
        {"after 16 frames of flight", 304, 0, false},
        {"over a drawn cell", 303, 7, false},
    };
    for (const Case& c : cases) {
        clearPools();
        clearTimedBlocks();
        tileAt(9, 10) = c.tileBehind;
        codeAt(9, 10) = 0;
        EnemyBullet& b = bulletAt(0, 309, 320, 3, 0, 6, 5);
        b.framesLeft = c.framesLeft;
        EXPECT_EQ(bulletHit(0), 1) << c.what;   // used up either way
        // A made block sets the code cell to BlockCell and its tile to 1. It also adds one timed
        // block at (9, 10) with a 120-frame timer, plus a BlockMade effect.
        EXPECT_EQ(codeAt(9, 10), c.block ? BlockCell : 0) << c.what;
        EXPECT_EQ(timedBlockCount, c.block ? 1 : 0) << c.what;
        EXPECT_EQ(effectsOfKind(BlockMade), c.block ? 1 : 0) << c.what;
        if (c.block) {
            EXPECT_EQ(tileAt(9, 10), 1);
            EXPECT_EQ(timedBlocks[0].cellX, 9);
            EXPECT_EQ(timedBlocks[0].cellY, 10);
            EXPECT_EQ(timedBlocks[0].timer, 120);
        }
    }
    // Block-making bullets far from the player make no sound; near it they do.
    EXPECT_EQ(soundsNamed("se_blockcreate"), 0);
    // With the player at (320, 320), the same hit after 120 frames of flight is now heard once.
    putPlayer(320, 320);
    player.invulnTimer = 99;
    clearPools();
    tileAt(9, 10) = 0;
    codeAt(9, 10) = 0;
    bulletAt(0, 309, 320, 3, 0, 6, 5).framesLeft = 200;
    bulletHit(0);
    EXPECT_EQ(soundsNamed("se_blockcreate"), 1);
}

TEST_F(EnemyBullets, BulletsHurtThePlayerWithoutProtectingThem) {
    putPlayer(320, 320);   // hit box 340..364 across, 328 (356 squatting)..376 down
    // Edges are inclusive: a centre at 340 or 364 across, or at 328 or 376 down, hits, and one
    // pixel past misses. Squatting moves the top to 356, so 355 misses and 356 hits.
    struct Case {
        int cx, cy, squat;
        bool hit;
    } cases[] = {
        {340, 328, 0, true},  {364, 376, 0, true},  {339, 340, 0, false}, {365, 340, 0, false},
        {350, 327, 0, false}, {350, 377, 0, false}, {350, 355, 1, false}, {350, 356, 1, true},
    };
    for (const Case& c : cases) {
        clearPools();
        player.life = 100;
        player.squat = c.squat;
        // The corner is the centre minus 12, and the bullet moves left.
        bulletAt(0, c.cx - 12, c.cy - 12, -1, 0, 0, 0);
        EXPECT_EQ(bulletHit(0), c.hit ? 1 : 0) << c.cx << "," << c.cy;
        // bulletAt's damage of 10 takes life from 100 to 90.
        EXPECT_EQ(player.life, c.hit ? 90 : 100) << c.cx << "," << c.cy;
        EXPECT_EQ(effectsOfKind(PlayerHurt), c.hit ? 1 : 0);
        if (c.hit) {
            // The hurt effect sits 8 left of the bullet's corner, which is 20 left of its centre.
            EXPECT_EQ(effects[0].x, c.cx - 12 - 8);
        }
    }
    player.squat = 0;

    // Knock-back by kind, along the bullet's flight.
    struct Knock {
        int knock;
        double velX, vx;
    } knocks[] = {{1, -1, -8}, {1, 2, 8}, {2, 1, 12}, {2, -0.5, -12}, {0, 1, 2.5}, {3, -1, -2.5}};
    for (const Knock& k : knocks) {
        clearPools();
        bulletAt(0, 340, 340, k.velX, 0, 0, 0).knock = k.knock;
        bulletHit(0);
        EXPECT_EQ(player.vx, k.vx) << k.knock << " " << k.velX;
    }

    // No time without hits: the next bullet hurts again at once; a negative damage hurts
    // nothing; a bullet finding the player down flies on.
    player.life = 30;
    clearPools();
    bulletAt(0, 340, 340, 1, 0, 0, 0).damage = 16;
    bulletAt(1, 340, 340, 1, 0, 0, 0).damage = -5;
    bulletAt(2, 340, 340, 1, 0, 0, 0).damage = 16;
    bulletAt(3, 340, 340, 1, 0, 0, 0).damage = 16;
    updateEnemyBullets();
    EXPECT_EQ(player.life, 0);   // 30 - 16 - 0 - 16, and below 0 becomes 0
    // invulnTimer stays 0, which is why all three hits land in the same update.
    EXPECT_EQ(player.invulnTimer, 0);
    // The three bullets that hit, including the one with negative damage, are used up. Only the
    // fourth, which met the player at 0 life, is left.
    EXPECT_EQ(enemyBulletCount, 1);
    EXPECT_EQ(enemyBullets[3].active, 1);
    // Running total: three hits from the edge table, six from the knock table and three here.
    EXPECT_EQ(soundsNamed("se_hit01"), 3 + 6 + 3);

    // Even an invulnTimer of 1 lets the bullet pass: bulletHit returns 0 and life stays at 50.
    player.life = 50;
    player.invulnTimer = 1;
    clearPools();
    bulletAt(0, 340, 340, 1, 0, 0, 0);
    EXPECT_EQ(bulletHit(0), 0);
    EXPECT_EQ(player.life, 50);
}

TEST_F(EnemyBullets, BombsHitEverythingInTheirRadius) {
    putPlayer(320, 320);   // box 340..364 across, 328..374 down
    // Reach beyond the hit box edges is 70 for size 1, 95 for size 2 and 120 for size 3, counted
    // inclusively. A centre 70 left of the box's left edge at 340 hits, and 71 left misses.
    struct Case {
        int size, cx, cy;
        bool hit;
    } cases[] = {
        {1, 340 - 70, 350, true},  {1, 339 - 70, 350, false}, {1, 364 + 70, 350, true},
        {1, 365 + 70, 350, false}, {1, 350, 374 + 70, true},  {1, 350, 375 + 70, false},
        {1, 350, 328 - 70, true},  {1, 350, 327 - 70, false}, {2, 340 - 95, 350, true},
        {2, 339 - 95, 350, false}, {3, 340 - 120, 350, true}, {3, 339 - 120, 350, false},
    };
    const double scales[3] = {2.0, 2.5, 3.0};
    for (const Case& c : cases) {
        clearPools();
        player.life = 100;
        player.invulnTimer = 0;
        player.vx = 0;
        bombBlast(c.cx, c.cy, 0, c.size);   // a bomb without damage still takes 1
        EXPECT_EQ(player.life, c.hit ? 99 : 100) << c.size << " " << c.cx << "," << c.cy;
        EXPECT_EQ(player.invulnTimer, c.hit ? 40 : 0);
        // Every hit gives 40 frames of invulnerability and sets vx to -2.5, whichever side the
        // blast is on.
        EXPECT_EQ(player.vx, c.hit ? -2.5 : 0.0);
        ASSERT_EQ(effects[0].kind, BlastEffect);
        // The blast effect's scale grows with size: 2.0, 2.5 and 3.0.
        EXPECT_EQ(effects[0].scale, scales[c.size - 1]);
        EXPECT_EQ(effectsOfKind(PlayerHurt), c.hit ? 1 : 0);
    }
    // One blast sound per case, hit or miss: 12.
    EXPECT_EQ(soundsNamed("se_blast2"), 12);

    // A bomb bullet explodes where it meets a wall, with its own damage.
    codeAt(10, 10) = WallCell;
    clearPools();
    player.life = 100;
    player.invulnTimer = 0;
    // The centre (320, 320) is in the wall and 20 left of the box, well inside the 70 reach, so
    // the 22 damage lands.
    EnemyBullet& bomb = bulletAt(0, 320 - 12, 320 - 12, 1, 1, 0, 7);
    bomb.blastSize = 1;
    bomb.damage = 22;
    EXPECT_EQ(bulletHit(0), 1);
    EXPECT_EQ(player.life, 78);

    // With every effect slot busy the bomb is used up without exploding.
    clearPools();
    player.life = 100;
    player.invulnTimer = 0;
    for (int k = 0; k < kEffectCapacity; ++k) spawnEffect(SilentDelay, 99, 0, 0, 1.0, 0.0);
    EnemyBullet& dud = bulletAt(0, 320 - 12, 320 - 12, 1, 1, 0, 7);
    dud.blastSize = 1;
    EXPECT_EQ(bulletHit(0), 1);
    EXPECT_EQ(player.life, 100);
}

TEST_F(EnemyBullets, ChainedBulletsTurnTowardsThePlayerThreeTimes) {
    putPlayer(1200, 700);
    player.invulnTimer = 100000;   // let it fly round the player
    // Knock 3 with column 9, row 7 makes a chained bullet with three re-aims left. It flies left
    // at 1, starting 400 right of the player.
    bulletAt(0, 1600, 700, -1, 0, 9, 7).knock = 3;
    enemyBullets[0].damage = 21;
    // The 62nd update sees 259 frames left (60 frames of flight behind it) and re-aims.
    double bx = 1600, by = 700;
    for (int knock = 3; knock > 0; --knock) {
        for (int frame = 1; frame <= 61; ++frame) updateEnemyBullets();
        ASSERT_EQ(enemyBulletCount, 1);
        // A re-aimed bullet may land in a new slot, so the live one is found by scanning.
        int j = 0;
        while (!enemyBullets[j].active) ++j;
        EXPECT_EQ(enemyBullets[j].knock, knock);
        bx = enemyBullets[j].posX;
        by = enemyBullets[j].posY;
        // This update ends the old bullet and fires its successor, so the count stays at 1.
        updateEnemyBullets();
        ASSERT_EQ(enemyBulletCount, 1) << knock;
        EXPECT_EQ(enemyBullets[j].active, 0);
        int n = 0;
        while (!enemyBullets[n].active) ++n;
        const EnemyBullet& next = enemyBullets[n];
        EXPECT_EQ(next.knock, knock - 1);
        EXPECT_EQ(next.damage, 21);
        EXPECT_EQ(next.framesLeft, 320);
        // Aimed from the old bullet's corner at the player's centre, at 5.5 per frame.
        const int ix = static_cast<int>(bx), iy = static_cast<int>(by);
        // First re-aim: after 61 frames at -1 the corner is at 1539, so dx = 1232 - 1539 = -307
        // and dy = 732 - 700 = 32, nearly straight left.
        const double a = std::atan2(700 - iy + 32, 1200 - ix + 32);
        EXPECT_NEAR(next.velX, 5.5 * std::cos(a), 1e-9);
        EXPECT_NEAR(next.velY, 5.5 * std::sin(a), 1e-9);
        EXPECT_EQ(next.posX, ix);   // placed at the old corner, not yet moved
        EXPECT_EQ(next.posY, iy);
    }
    // One shot sound and one BulletEffect per re-aim: three.
    EXPECT_EQ(soundsNamed("se_enemy_shot01"), 3);
    EXPECT_EQ(effectsOfKind(BulletEffect), 3);
    // The last one flies 60 frames and ends without turning again.
    for (int frame = 1; frame <= 61; ++frame) updateEnemyBullets();
    EXPECT_EQ(enemyBulletCount, 1);
    updateEnemyBullets();
    EXPECT_EQ(enemyBulletCount, 0);
    EXPECT_EQ(activeBullets(), 0);
}

TEST_F(EnemyBullets, AMoonVolleyTurnsIntoAChain) {
    putPlayer(1200, 700);
    player.invulnTimer = 100000;
    EnemyRecord& moon = shooterAt(1500, 700, -1);
    moon.bulletDesign[0] = 19;
    moon.bulletKnock[0] = 8;
    moon.aimMode[0] = 1;
    enemyAttack(0);
    ASSERT_EQ(enemyBulletCount, 1);
    // Design 19 replaces bulletKnock's 8 with three re-aims.
    EXPECT_EQ(enemyBullets[0].knock, 3);
}

TEST_F(EnemyBullets, SlotOneFiresAtOnceWithoutTouchingTheBurst) {
    putPlayer(100, 300);
    EnemyRecord& e = shooterAt(320, 320, -1);
    e.muzzleX = 1;
    e.muzzleY = 15;
    e.spreadCount[1] = 5;
    e.spreadDivisor[1] = 8;
    e.bulletSpeed[1] = 5;
    e.bulletDamage[1] = 7;
    e.bulletKnock[1] = 2;
    e.bulletDesign[1] = 18;   // ignored: always the same picture
    // Burst state is set to mid-burst values so the checks below can show that the shot leaves all
    // four untouched.
    e.attackTimer = 17;
    e.attackWait = 50;
    e.volleyIndex = 1;
    e.forcedSlot = 0;
    fireSlotOneNow(0);
    ASSERT_EQ(enemyBulletCount, 5);
    // The same aim as in AimedVolleysHeadForThePlayer: from the corner (311, 323) towards (132,
    // 332).
    const double aim = std::atan2(300 + 32 - 323, 100 + 32 - 311);
    for (int k = 0; k < 5; ++k) {
        const EnemyBullet& b = enemyBullets[k];
        // Five bullets centred on the aim and pi/8 apart: k = 0 is at aim - 2pi/8 and k = 4 at aim
        // + 2pi/8.
        EXPECT_NEAR(b.angle, aim + (k - 2) * kPi / 8, 1e-12) << k;
        EXPECT_NEAR(std::hypot(b.velX, b.velY), 5.0, 1e-12);
        EXPECT_EQ(b.cellColumn, 3);
        EXPECT_EQ(b.cellRow, 6);
        EXPECT_EQ(b.framesLeft, 320);
        EXPECT_EQ(b.damage, 7);
        EXPECT_EQ(b.knock, 2);
    }
    EXPECT_EQ(e.attackTimer, 17);
    EXPECT_EQ(e.attackWait, 50);
    EXPECT_EQ(e.volleyIndex, 1);
    EXPECT_EQ(e.forcedSlot, 0);
    // A five-bullet volley plays one sound, not five.
    EXPECT_EQ(soundsNamed("se_enemy_shot01"), 1);
}

TEST_F(EnemyBullets, VolleysAreHeardOnlyNearThePlayer) {
    putPlayer(1000, 700);
    // The shot is heard when the bullet's corner lies from 319 left to 383 right of the player's
    // x; 240 above is silent, and 303 below is heard.
    struct Case {
        int bulletX, bulletY;
        bool heard;
    } cases[] = {
        {1000 - 320, 700, false}, {1000 - 319, 700, true}, {1000 + 383, 700, true},
        {1000 + 384, 700, false}, {1000, 700 - 240, false}, {1000, 700 + 303, true},
    };
    for (const Case& c : cases) {
        clearPools();
        const int before = soundsNamed("se_enemy_shot01");
        // Facing right with muzzle 1, 15 the bullet starts 17 across and 3 down.
        EnemyRecord& e = shooterAt(c.bulletX - 17, c.bulletY - 3, 1);
        e.muzzleX = 1;
        e.muzzleY = 15;
        enemyAttack(0);
        // Confirms the bullet's corner is where the case placed it before judging the sound.
        EXPECT_EQ(enemyBullets[0].posX, c.bulletX);
        EXPECT_EQ(soundsNamed("se_enemy_shot01") - before, c.heard ? 1 : 0) << c.bulletX << "," << c.bulletY;
    }
}

TEST_F(EnemyBullets, LaserBeamsRunToTheFirstWall) {
    // A trap at cell (10, 10) with walls five cells away on every side; the camera is off the
    // world's corner so screen and world differ.
    codeAt(3, 10) = WallCell;
    codeAt(17, 10) = WallCell;
    codeAt(10, 15) = WallCell;
    codeAt(10, 5) = WallCell;
    cameraX = 64;
    cameraY = 32;
    // Beams run in an 8-pixel band at 332..340 across the trap. The left beam starts at 128, just
    // past column 3's wall, which ends at 127. The right beam ends at 544, where column 17 begins.
    // The down beam ends at 480, row 15, and the up beam starts at 192, just below row 5.
    struct Case {
        int direction;
        int x0, y0, x1, y1;   // the beam in world pixels
    } cases[] = {
        {0, 128, 332, 320, 340},   // stops 8 short of the probe at x 120
        {1, 352, 332, 544, 340},   // probe at x 552
        {2, 332, 352, 340, 480},   // probe at y 488
        {3, 332, 192, 340, 320},   // probe at y 184
    };
    shooterAt(320, 320, -1);
    for (const Case& c : cases) {
        // The beam's edge: a player just overlapping it is hurt, one touching it is not.
        struct Spot {
            int px, py;
            bool hurt;
        } spots[] = {
            {c.x0 - 44 + 1, (c.y0 + c.y1) / 2 - 32, true}, {c.x0 - 44, (c.y0 + c.y1) / 2 - 32, false},
            {c.x1 - 20 - 1, (c.y0 + c.y1) / 2 - 32, true}, {c.x1 - 20, (c.y0 + c.y1) / 2 - 32, false},
            {(c.x0 + c.x1) / 2 - 32, c.y0 - 54 + 1, true}, {(c.x0 + c.x1) / 2 - 32, c.y0 - 54, false},
            {(c.x0 + c.x1) / 2 - 32, c.y1 - 8 - 1, true},  {(c.x0 + c.x1) / 2 - 32, c.y1 - 8, false},
        };
        for (const Spot& s : spots) {
            clearPools();
            putPlayer(s.px, s.py);
            player.life = 100;
            player.invulnTimer = 0;
            player.facing = -1;
            player.vx = 0;
            laserBeam(c.direction, 0);
            EXPECT_EQ(player.life, s.hurt ? 95 : 100) << c.direction << " at " << s.px << "," << s.py;
            // A beam hit deals 5, gives 64 frames of invulnerability, and sets vx to 2.5 while the
            // player faces left.
            EXPECT_EQ(player.invulnTimer, s.hurt ? 64 : 0);
            EXPECT_EQ(player.vx, s.hurt ? 2.5 : 0.0);
            EXPECT_EQ(effectsOfKind(PlayerHurt), s.hurt ? 1 : 0);
        }
        // What the player sees: a lit beam over exactly that span.
        platform::clearScreen();
        player.invulnTimer = 1;
        laserBeam(c.direction, 0);
        // The screen buffer is 640 pixels wide. World coordinates map onto it by subtracting the
        // camera, and only the colour bits are checked.
        const uint32_t* screen = platform::screenPixels();
        auto lit = [&](int wx, int wy) {
            return (screen[(wy - cameraY) * 640 + (wx - cameraX)] & 0xffffff) != 0;
        };
        const int midX = (c.x0 + c.x1) / 2, midY = (c.y0 + c.y1) / 2;
        // Lit just inside all four edges and dark one pixel outside them, so the beam covers
        // exactly x0..x1 - 1 by y0..y1 - 1.
        EXPECT_TRUE(lit(c.x0, midY) && lit(c.x1 - 1, midY) && lit(midX, c.y0) && lit(midX, c.y1 - 1))
            << c.direction;
        EXPECT_FALSE(lit(c.x0 - 1, midY) || lit(c.x1, midY) || lit(midX, c.y0 - 1) || lit(midX, c.y1))
            << c.direction;
    }
}

TEST_F(EnemyBullets, LaserBeamsStopAtWalledMuzzlesAndScreenEdges) {
    shooterAt(320, 320, -1);
    putPlayer(100, 300);        // in the left beam's line
    codeAt(9, 10) = WallCell;   // right in front of the muzzle
    platform::clearScreen();
    laserBeam(0, 0);
    EXPECT_EQ(player.life, 100);
    const uint32_t* screen = platform::screenPixels();
    // Row 336 lies in the middle of the left beam's band, and none of its pixels is lit, because
    // the beam never starts.
    for (int x = 0; x < 640; ++x) EXPECT_EQ(screen[336 * 640 + x] & 0xffffff, 0u) << x;

    // With nothing in the way the beam ends at the screen's edge; it hurts during a fade too.
    codeAt(9, 10) = 0;
    pendingFade = 1;
    putPlayer(-30, 300);   // the hit box reaches x 14
    laserBeam(0, 0);
    // A box reaching x 14 overlaps the beam, which runs on to the screen's left edge at 0.
    EXPECT_EQ(player.life, 95);
    struct Spot {
        int py;
        bool hurt;
    } spots[] = {{471, true}, {472, false}};   // the downward beam ends at the screen's y 480
    for (const Spot& s : spots) {
        // A box top at 471 + 8 = 479 overlaps the beam's last row; at 480 it only touches the end.
        putPlayer(304, s.py);
        player.life = 100;
        player.invulnTimer = 0;
        laserBeam(2, 0);
        EXPECT_EQ(player.life, s.hurt ? 95 : 100) << s.py;
    }
}

TEST_F(EnemyBullets, MovingLaserTrapsShiftTheirBeamAFrameBack) {
    codeAt(3, 10) = WallCell;   // a trap at (320, 320) fires left over x 128..320, y 332..340
    // The beam is drawn where the trap stood one frame before. Moving right shifts it to start at
    // 127, so a box reaching 84 + 44 = 128 overlaps; moving left shifts it to 129, so px 85's edge
    // at 129 only touches. Rising at 1 moves the band to 333..341, and sinking moves it to
    // 331..339.
    struct Case {
        const char* what;
        int pattern, facing;
        double verticalSpeed;
        int px, py;
        bool hurt;
    } cases[] = {
        {"standing trap", 0, -1, 0, 84, 300, false},
        {"sideways trap moving right", 1, 1, 0, 84, 300, true},   // beam from x 127
        {"sideways trap moving left", 1, -1, 0, 85, 300, false},  // beam from x 129
        {"rising trap, upper edge", 0, -1, -1, 200, 279, false},  // beam y 333..341
        {"rising trap, lower edge", 0, -1, -1, 200, 332, true},
        {"sinking trap, upper edge", 0, -1, 1, 200, 278, true},   // beam y 331..339
        {"sinking trap, lower edge", 0, -1, 1, 200, 331, false},
    };
    for (const Case& c : cases) {
        EnemyRecord& trap = shooterAt(320, 320, c.facing);
        trap.pattern = c.pattern;
        trap.verticalSpeed = c.verticalSpeed;
        putPlayer(c.px, c.py);
        player.life = 100;
        player.invulnTimer = 0;
        laserBeam(0, 0);
        EXPECT_EQ(player.life, c.hurt ? 95 : 100) << c.what;
    }
}

TEST_F(EnemyBullets, BlastsCancelTheBulletsAroundThem) {
    // Blast at (500, 500); bullet centres are their corners plus 12.
    struct Case {
        int cx, cy, column, row;
        bool cancelled;
    } cases[] = {
        {580, 500, 0, 0, true},  {581, 500, 0, 0, false}, {548, 548, 2, 6, true},
        {557, 557, 0, 0, false}, {500, 420, 3, 6, true},  {500, 500, 9, 7, false},   // chained
        {500, 500, 9, 2, true},
    };
    int j = 0;
    for (const Case& c : cases) bulletAt(j++, c.cx - 12, c.cy - 12, 0, 0, c.column, c.row);
    cancelBulletsInBlast(500, 500);
    int kept = 0;
    for (int k = 0; k < j; ++k) {
        EXPECT_EQ(enemyBullets[k].active, cases[k].cancelled ? 0 : 1) << k;
        kept += cases[k].cancelled ? 0 : 1;
    }
    EXPECT_EQ(enemyBulletCount, kept);
    EXPECT_EQ(effectsOfKind(SmallHit), j - kept);
    // The first cancelled bullet's spark sits at its centre, 580, not at its corner.
    EXPECT_EQ(effects[0].x, 580);
    // One sound for the whole blast, however many bullets it cancels.
    EXPECT_EQ(soundsNamed("se_nodamage"), 1);
    cancelBulletsInBlast(1500, 1000);   // nothing there: no sound
    EXPECT_EQ(soundsNamed("se_nodamage"), 1);
}

}  // namespace
