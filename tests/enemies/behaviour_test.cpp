// Enemy behaviours on hand-built records: movement patterns and their physics, stun and drawing,
// touching the player, shots and blasts, defeat and the boss-defeat sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/dynstring.h"
#include "core/scene.h"
#include "enemies/behaviour.h"
#include "enemies/bullets.h"
#include "enemies/enemies.h"
#include "game/floor_load.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/pools.h"
#include "player/shots.h"
#include "support/test_files.h"
#include "world/cells.h"
#include "world/effects.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/render.h"

namespace fs = std::filesystem;

namespace {

// A plain enemy: a 32 x 32 box with a full body, facing left, standing still, never firing.
EnemyRecord plainEnemy(double x, double y) {
    EnemyRecord e{};
    e.posX = x;
    e.posY = y;
    e.x = static_cast<int>(x);
    e.y = static_cast<int>(y);
    e.width = e.height = 32;
    e.bodyRight = e.bodyBottom = 32;
    e.scale = 1;
    e.facing = -1;
    e.life = e.maxLife = 1;
    e.bossId = -1;
    e.forcedSlot = -1;
    e.damageFactor[0] = e.damageFactor[1] = e.damageFactor[2] = 1.0;
    e.animDurations[0] = 5;
    return e;
}

// The same, flying without vertical motion and through walls: it moves only by its pattern.
EnemyRecord floatingEnemy(double x, double y) {
    EnemyRecord e = plainEnemy(x, y);
    e.flying = 1;
    e.passesWalls = 1;
    return e;
}

// A 32 x 32 walker resting on a floor whose top is at 320: its feet one pixel above.
EnemyRecord walkerOnFloor(double x) {
    EnemyRecord e = plainEnemy(x, 287);
    e.pattern = WalkPattern;
    return e;
}

// Pattern 16 with a long rest, flying with its vertical motion off: it keeps still and keeps
// its facing, and walls never turn it.
EnemyRecord restingEnemy(double x, double y) {
    EnemyRecord e = plainEnemy(x, y);
    e.flying = 1;
    e.pattern = RestAndStrollPattern;
    e.waitFrames = 100000;
    return e;
}

class EnemyBehaviour : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        soundBase = testfiles::makeBase("enemy-sounds");
        for (int i = 0; i < SoundEffectCount; ++i)
            testfiles::writeBytes(soundBase / "sound" / (std::string(kSoundEffectNames[i]) + ".wav"),
                                  testfiles::wavBytes(10));
    }
    static void TearDownTestSuite() { fs::remove_all(soundBase); }

    void SetUp() override {
        platform::headless::configure({});
        baseDir.assign(soundBase.c_str());
        platform::setBaseFolder(soundBase.c_str());
        ASSERT_EQ(platform::initialise({}), 0);
        loadSoundEffects();
        reset();
    }
    // A fresh floor, pools, player and sound log; the random numbers start again from seed 1.
    void reset() {
        platform::headless::configure({});
        clearFloorState();
        clearPools();
        for (EnemyRecord& e : EnemyPool) e = EnemyRecord{};
        for (auto& set : EnemyImages)
            for (int32_t& h : set) h = -1;
        for (int32_t& b : bossDefeated) b = 0;
        liveEnemyCount = 0;
        resetEnemyCounters();
        resetPlayer();
        player.life = player.maxLife = 100;
        putPlayer(1800, 1200);   // far from everything unless a test moves it
        cameraX = cameraY = 0;
        pendingFade = 0;
        fadeHold = 0;
        mapName.assign("020");
        platform::clearScreen();
    }
    void TearDown() override {
        platform::setBlendMode(platform::BlendNone, 0);
        platform::freeAllImages();
        platform::shutdown();
    }

    static void putPlayer(int x, int y) {
        player.x = x;
        player.y = y;
        player.px = x;
        player.py = y;
    }
    static EnemyRecord& add(int slot, const EnemyRecord& e) {
        EnemyPool[slot] = e;
        ++liveEnemyCount;
        return EnemyPool[slot];
    }
    static void fill(int col0, int col1, int row0, int row1, int code) {
        for (int c = col0; c <= col1; ++c)
            for (int r = row0; r <= row1; ++r) codeAt(c, r) = code;
    }
    static void frames(int n) {
        for (int k = 0; k < n; ++k) updateEnemies();
    }
    static std::vector<std::string> sounds() {
        std::vector<std::string> names;
        for (const auto& p : platform::headless::soundLog()) names.push_back(p.name);
        return names;
    }
    static int played(const std::string& name) {
        auto all = sounds();
        return static_cast<int>(std::count(all.begin(), all.end(), name + ".wav"));
    }
    static int activeEffects(int kind) {
        int n = 0;
        for (const Effect& fx : effects) n += fx.active && fx.kind == kind ? 1 : 0;
        return n;
    }
    static const Effect* firstEffect(int kind) {
        for (const Effect& fx : effects)
            if (fx.active && fx.kind == kind) return &fx;
        return nullptr;
    }
    static uint32_t pixel(int x, int y) { return platform::screenPixels()[y * 640 + x]; }
    // A w x h picture: left half one colour, right half another.
    static int picture(int w, int h, uint32_t left, uint32_t right) {
        platform::clearScreen();
        platform::drawRect(0, 0, w / 2, h, left, true);
        platform::drawRect(w / 2, 0, w, h, right, true);
        int image = platform::createImage(w, h);
        platform::captureScreen(0, 0, w, h, image);
        platform::clearScreen();
        return image;
    }

    static inline fs::path soundBase;
};

constexpr uint32_t kOrange = 0x643c14;   // 100, 60, 20
constexpr uint32_t kBlue = 0x143c64;

// ---- tile probes ----

TEST_F(EnemyBehaviour, TileProbesWalkTheBodyEdgesInCellSteps) {
    // Body 0, 0, 64, 64 at (64, 64): edge lines x 64 / 128, y 64 / 128. Each probe line is
    // tested every 32 pixels and at its far end; a cell only the far end reaches still counts.
    struct Case {
        int side, col, row, code;
        int flying, passesWalls, facing, airborne;
        int hit;
    } cases[] = {
        {0, 2, 2, 51, 0, 0, -1, 0, 1},    // left edge, first point
        {0, 2, 4, 51, 0, 0, -1, 0, 1},    // left edge, only the far end (y 128)
        {0, 1, 3, 51, 0, 0, -1, 0, 0},    // beside the edge
        {1, 4, 3, 51, 0, 0, -1, 0, 1},    // right edge x 128, middle point
        {2, 4, 2, 51, 0, 0, -1, 0, 1},    // top edge, only the far end
        {2, 3, 2, 50, 0, 0, -1, 0, 0},    // a one-way floor is no ceiling
        {3, 2, 4, 50, 0, 0, -1, 0, 1},    // walkers stand on one-way floors
        {3, 2, 4, 50, 1, 0, -1, 0, 0},    // flyers do not
        {3, 3, 4, 51, 1, 0, -1, 0, 1},
        {3, 3, 4, 51, 0, 1, -1, 0, 0},    // passing walls: never hits
        {4, 3, 4, 0, 0, 0, -1, 0, 0},     // facing left it probes (72, 144): floor in (2, 4)
        {4, 2, 4, 0, 0, 0, -1, 0, 1},     // a hole there
        {4, 3, 4, 0, 0, 0, 1, 0, 1},      // facing right it probes (120, 144): the hole in (3, 4)
        {4, 3, 4, 50, 0, 0, 1, 0, 0},     // a one-way floor there carries it on
        {4, 3, 4, 0, 0, 0, 1, 1, 0},      // in the air there is no ledge
    };
    for (const Case& c : cases) {
        reset();
        fill(0, 77, 0, 47, 0);
        if (c.side == 4) fill(0, 10, 4, 4, WallCell);
        codeAt(c.col, c.row) = c.code;
        EnemyRecord e = plainEnemy(64, 64);
        e.width = e.height = e.bodyRight = e.bodyBottom = 64;
        e.flying = c.flying;
        e.passesWalls = c.passesWalls;
        e.facing = c.facing;
        e.airborne = c.airborne;
        add(0, e);
        EXPECT_EQ(enemyTileHit(0, c.side), c.hit)
            << "side " << c.side << " cell " << c.col << "," << c.row << " code " << c.code
            << " facing " << c.facing;
    }
}

// ---- physics ----

TEST_F(EnemyBehaviour, AWalkerFallsFasterEachFrameAndLandsAPixelAboveTheFloor) {
    fill(0, 30, 10, 10, WallCell);   // floor top at y 320
    EnemyRecord& e = add(0, plainEnemy(100, 100));
    // Frame n has fallen 1 + 1.25 + ... : n + n(n - 1) / 8 pixels; 35 frames reach 283.75,
    // the 36th 293.5, which puts the feet in the floor: back to 287.5.
    frames(35);
    EXPECT_EQ(e.y, 283);
    EXPECT_EQ(e.airborne, 1);
    EXPECT_DOUBLE_EQ(e.fallSpeed, 1.0 + 0.25 * 35);
    frames(1);
    EXPECT_DOUBLE_EQ(e.posY, 287.5);
    EXPECT_EQ(e.airborne, 0);
    // Resting there it drops a pixel each frame and is put back.
    frames(10);
    EXPECT_DOUBLE_EQ(e.posY, 287.5);
    EXPECT_EQ(e.airborne, 0);
}

TEST_F(EnemyBehaviour, FallSpeedStopsAtTwelve) {
    EnemyRecord& e = add(0, plainEnemy(100, 0));
    frames(60);   // 1 + 0.25 * 44 reaches 12 after 44 frames
    EXPECT_DOUBLE_EQ(e.fallSpeed, 12.0);
}

TEST_F(EnemyBehaviour, AHeadBumpTurnsAJumpIntoAFall) {
    fill(0, 30, 10, 10, WallCell);
    fill(0, 30, 7, 7, WallCell);   // ceiling bottom at y 255
    EnemyRecord& e = add(0, walkerOnFloor(100));
    e.pattern = HopInPlacePattern;
    e.verticalSpeed = 4;   // jumps at -9
    // 287 - 9 = 278, then 269.25 and 260.75 keep the top in row 8; the fourth frame reaches
    // 252.5, in the ceiling: back by 33 - 0 - 28 to 257.5, falling at -1 (+ 0.25).
    frames(4);
    EXPECT_DOUBLE_EQ(e.posY, 257.5);
    EXPECT_DOUBLE_EQ(e.fallSpeed, -1.0 + 0.25);
}

TEST_F(EnemyBehaviour, LedgeRulesTurnWalkOffOrJump) {
    // A floor under columns 0..9 ends at x 320. Walking right at 2 from x 256: the ledge probe
    // (x + 24, feet + 16) leaves the floor at x 296, in frame 20; the body's last foot point
    // leaves it at x 320, in frame 32.
    struct Case {
        int ledgeRule;
        int frames;
        int x, y, facing, airborne;
    } cases[] = {
        {1, 20, 296, 287, -1, 0},
        {1, 21, 294, 287, -1, 0},
        {0, 31, 318, 287, 1, 0},
        {0, 32, 320, 288, 1, 1},       // starts to fall: 1 pixel
        {2, 19, 294, 287, 1, 0},
        {2, 20, 296, 279, 1, 1},       // jumps at -5 - 2.5
    };
    for (const Case& c : cases) {
        reset();
        fill(0, 9, 10, 10, WallCell);
        EnemyRecord& e = add(0, walkerOnFloor(256));
        e.facing = 1;
        e.speed = 2;
        e.verticalSpeed = 2.5;
        e.ledgeRule = c.ledgeRule;
        frames(c.frames);
        EXPECT_EQ(e.x, c.x) << "rule " << c.ledgeRule << " after " << c.frames;
        EXPECT_EQ(e.y, c.y) << "rule " << c.ledgeRule << " after " << c.frames;
        EXPECT_EQ(e.facing, c.facing) << "rule " << c.ledgeRule << " after " << c.frames;
        EXPECT_EQ(e.airborne, c.airborne) << "rule " << c.ledgeRule << " after " << c.frames;
    }
}

TEST_F(EnemyBehaviour, WallsPutEnemiesBackAndTurnOnlyThePatternsThatTurn) {
    // Wall column 10 (x 320) over a floor. Walking right at 2 from 256, the right edge reaches
    // 320 in frame 16 at x 288 and is put back by 288 mod 32 + 1 to 287.
    struct Case {
        int pattern;
        int facing;
    } cases[] = {{WalkPattern, -1}, {RestAndStrollPattern, 1}};
    for (const Case& c : cases) {
        reset();
        fill(0, 20, 10, 10, WallCell);
        fill(10, 10, 0, 9, WallCell);
        EnemyRecord& e = add(0, walkerOnFloor(256));
        e.pattern = c.pattern;   // pattern 16 strolls from its first frame (it waits 0 frames)
        e.facing = 1;
        e.speed = 2;
        frames(15);
        EXPECT_EQ(e.x, 286) << c.pattern;
        frames(1);
        EXPECT_EQ(e.x, 287) << c.pattern;
        EXPECT_EQ(e.facing, c.facing) << c.pattern;
    }
}

TEST_F(EnemyBehaviour, FlyersBounceOffFloorsOnlyWhenTheirPatternTurns) {
    struct Case {
        int pattern;
        int y;
        double verticalSpeed;
    } cases[] = {{WalkPattern, 284, -3.0}, {RestAndStrollPattern, 287, 3.0}};
    for (const Case& c : cases) {
        reset();
        fill(0, 20, 10, 10, WallCell);
        EnemyRecord e = plainEnemy(100, 270);
        e.flying = e.airborne = 1;
        e.pattern = c.pattern;
        e.waitFrames = 100000;
        e.verticalSpeed = 3;
        EnemyRecord& r = add(0, e);
        // Down 3 a frame: in frame 6 the feet reach 320 at 288 and are put back to 287.
        frames(6);
        EXPECT_EQ(r.y, 287) << c.pattern;
        frames(1);
        EXPECT_EQ(r.y, c.y) << c.pattern;
        EXPECT_DOUBLE_EQ(r.verticalSpeed, c.verticalSpeed) << c.pattern;
    }
}

TEST_F(EnemyBehaviour, GravityPushSlowsByHalfAPixelAndWaitsOutTheStun) {
    // Pushed at 8: 8 + 7.5 + ... + 0.5 = 68 pixels in 16 frames; at 4: 18 pixels in 8.
    struct Case {
        int resistance, dir;
        int stun;
        int framesToStop;
        double dx, dy;
    } cases[] = {
        {0, 6, 0, 16, 68, 0}, {0, 4, 0, 16, -68, 0}, {0, 2, 0, 16, 0, 68},
        {0, 8, 0, 16, 0, -68}, {1, 6, 0, 8, 18, 0},  {2, 6, 0, 0, 0, 0},
        {0, 6, 5, 21, 68, 0},   // frozen for the 5 stun frames, then pushed all the same
    };
    for (const Case& c : cases) {
        reset();
        EnemyRecord e = restingEnemy(500, 500);
        e.pushResistance = c.resistance;
        e.life = 10;
        add(0, e);
        ASSERT_EQ(hitEnemiesWithShot(510, 510, GravityShot, 1, c.stun, c.dir), 3);
        if (c.framesToStop > 0) {
            frames(c.framesToStop - 1);
            EXPECT_NE(EnemyPool[0].pushX + EnemyPool[0].pushY, 0.0) << c.resistance << " " << c.dir;
        }
        frames(1);
        EXPECT_DOUBLE_EQ(EnemyPool[0].posX - 500, c.dx) << c.resistance << " " << c.dir;
        EXPECT_DOUBLE_EQ(EnemyPool[0].posY - 500, c.dy) << c.resistance << " " << c.dir;
        EXPECT_EQ(EnemyPool[0].pushX, 0.0);
        EXPECT_EQ(EnemyPool[0].pushY, 0.0);
    }
}

TEST_F(EnemyBehaviour, APushIntoAWallStopsAtTheWall) {
    fill(10, 10, 0, 47, WallCell);
    add(0, restingEnemy(270, 500));
    EnemyPool[0].pushX = 8;
    // 278, 285.5, then 292.5 puts the right edge in the wall: back by 292 mod 32 + 1 to 287.5.
    frames(3);
    EXPECT_DOUBLE_EQ(EnemyPool[0].posX, 287.5);
    frames(13);
    EXPECT_EQ(EnemyPool[0].x, 287);
    EXPECT_EQ(EnemyPool[0].pushX, 0.0);
}

TEST_F(EnemyBehaviour, ANeedleCrawlsClockwiseRoundItsRoom) {
    // A room with walls at columns 1 and 10 and rows 1 and 8: inside x 64..319, y 64..255.
    fill(1, 10, 1, 8, WallCell);
    fill(2, 9, 2, 7, EmptyCell);
    EnemyRecord e = plainEnemy(160, 224);
    e.width = e.height = 32;
    e.bodyLeft = e.bodyTop = 1;
    e.bodyRight = e.bodyBottom = 31;
    e.flying = 1;
    e.pattern = CrawlClockwisePattern;
    e.speed = 4;
    add(0, e);
    struct Leg {
        int frames;
        int x, y, facing;
    } legs[] = {
        {25, 64, 220, -1},    // left along the floor; at the wall x 60 goes back to 64 and climbs
        {40, 64, 64, 1},      // up the wall to y 60, back to 64, then right along the ceiling
        {57, 288, 68, 1},     // right: x 292 goes back to 288 and it climbs down
        {40, 288, 224, -1},   // down to y 228, back to 224, left along the floor again
    };
    for (const Leg& leg : legs) {
        frames(leg.frames);
        EXPECT_EQ(EnemyPool[0].x, leg.x) << leg.frames;
        EXPECT_EQ(EnemyPool[0].y, leg.y) << leg.frames;
        EXPECT_EQ(EnemyPool[0].facing, leg.facing) << leg.frames;
    }
    // Anticlockwise, the same start runs into the left wall, goes down into the floor and comes
    // back along it to the right.
    reset();
    fill(1, 10, 1, 8, WallCell);
    fill(2, 9, 2, 7, EmptyCell);
    e.pattern = CrawlAnticlockwisePattern;
    add(0, e);
    frames(25);
    EXPECT_EQ(EnemyPool[0].x, 64);
    EXPECT_EQ(EnemyPool[0].y, 224);
    EXPECT_EQ(EnemyPool[0].facing, 1);
    frames(1);
    EXPECT_EQ(EnemyPool[0].x, 68);
}

TEST_F(EnemyBehaviour, LeavingTheFieldRemovesTheEnemyQuietly) {
    struct Case {
        double x, y, speed, verticalSpeed;
        int facing;
        bool removed;
    } cases[] = {
        {2460, 500, 4, 0, 1, false},  {2461, 500, 4, 0, 1, true},    // x beyond 2464
        {-60, 500, 4, 0, -1, false},  {-61, 500, 4, 0, -1, true},    // x below -32 - 32
        {500, 1532, 0, 4, 1, false},  {500, 1533, 0, 4, 1, true},    // y beyond 1536
        {500, -60, 0, -4, 1, false},  {500, -61, 0, -4, 1, true},
    };
    for (const Case& c : cases) {
        reset();
        EnemyRecord e = floatingEnemy(c.x, c.y);
        e.pattern = WalkPattern;
        e.airborne = 1;
        e.speed = c.speed;
        e.verticalSpeed = c.verticalSpeed;
        e.facing = c.facing;
        add(0, e);
        add(1, floatingEnemy(500, 500));
        frames(1);
        EXPECT_EQ(EnemyPool[0].life, c.removed ? 0 : 1) << c.x << "," << c.y;
        EXPECT_EQ(liveEnemyCount, c.removed ? 1 : 2) << c.x << "," << c.y;
        EXPECT_EQ(effectCount, 0);
        EXPECT_EQ(played("se_bom01"), 0);
    }
}

// ---- movement patterns ----

TEST_F(EnemyBehaviour, StandingEnemiesFaceThePlayersCentre) {
    // Facing right when px + 32 > posX + width / 2.
    struct Case {
        int px;
        double posX;
        int width;
        int facing;
    } cases[] = {{100, 100, 64, -1}, {100, 99.5, 64, 1}, {100, 116, 32, -1}, {100, 115.9, 32, 1},
                 {100, 99.6, 65, 1}};   // width / 2 in whole pixels: 32
    for (const Case& c : cases) {
        reset();
        putPlayer(c.px, 500);
        EnemyRecord e = floatingEnemy(c.posX, 300);
        e.width = c.width;
        e.facing = -c.facing;
        add(0, e);
        frames(1);
        EXPECT_EQ(EnemyPool[0].facing, c.facing) << c.px << " " << c.posX << " " << c.width;
    }
}

TEST_F(EnemyBehaviour, HoppersJumpFromTheGroundWithTheirOwnImpulse) {
    fill(0, 20, 10, 10, WallCell);
    EnemyRecord& walker = add(0, walkerOnFloor(100));
    walker.pattern = HopInPlacePattern;
    walker.verticalSpeed = -1;   // -5 - (-1): a jump at -4
    EnemyRecord flyer = plainEnemy(300, 287);
    flyer.flying = 1;
    flyer.pattern = HopInPlacePattern;
    flyer.verticalSpeed = -1;
    add(1, flyer);
    EnemyRecord& blocked = add(2, walkerOnFloor(400));
    blocked.pattern = HopInPlacePattern;
    fill(12, 12, 8, 8, WallCell);   // a ceiling right over its head: y 256..287
    frames(1);
    EXPECT_DOUBLE_EQ(walker.posY, 283.0);
    EXPECT_DOUBLE_EQ(walker.fallSpeed, -3.75);
    EXPECT_EQ(EnemyPool[1].airborne, 0);   // flying kinds never jump
    EXPECT_DOUBLE_EQ(EnemyPool[1].posY, 287.0);
    EXPECT_DOUBLE_EQ(EnemyPool[2].posY, 287.0);
    EXPECT_EQ(EnemyPool[2].airborne, 0);
}

TEST_F(EnemyBehaviour, HomingSpeedsUpByAFiftiethToItsSpeed) {
    // The player's centre is to the lower right: +0.05 a frame on both axes, at most 0.3.
    struct Case {
        int pattern, flying;
        double verticalSpeed;   // after 10 frames
    } cases[] = {{HomeInPattern, 1, 0.3}, {HomeInPattern, 0, 0.0}, {SunBossPattern, 0, 0.3}};
    for (const Case& c : cases) {
        reset();
        putPlayer(1000, 1000);
        EnemyRecord e = floatingEnemy(500, 500);
        e.flying = c.flying;
        e.airborne = 0;
        e.pattern = c.pattern;
        e.speed = 0.3;
        add(0, e);
        frames(10);
        // 0.05 + 0.1 + ... + 0.3 then 0.3 for frames 7..10: 1.05 + 1.2.
        EXPECT_NEAR(EnemyPool[0].posX, 502.25, 1e-9) << c.pattern << " " << c.flying;
        EXPECT_NEAR(EnemyPool[0].patternValue, 0.3, 1e-9);
        EXPECT_NEAR(EnemyPool[0].verticalSpeed, c.verticalSpeed, 1e-9) << c.pattern << " " << c.flying;
        EXPECT_EQ(EnemyPool[0].facing, 1);
    }
    // Overshooting turns it round: with the player's centre now behind, it slows and reverses.
    reset();
    putPlayer(440, 500);
    EnemyRecord e = floatingEnemy(500, 500);
    e.pattern = HomeInPattern;
    e.speed = 1;
    e.patternValue = 0.1;
    e.facing = 1;
    add(0, e);
    frames(3);
    EXPECT_NEAR(EnemyPool[0].patternValue, -0.05, 1e-9);
    EXPECT_EQ(EnemyPool[0].facing, -1);
}

TEST_F(EnemyBehaviour, FloatersBobTwelveAndAHalfPixelsAndBack) {
    // Vertical speed 0.5 sin(pi t) with t rising 0.025 a frame: 40 frames sink
    // 0.5 (sin 0 + sin(pi / 40) + ... + sin(39 pi / 40)) = 0.5 / tan(pi / 80), 80 come back.
    EnemyRecord e = floatingEnemy(500, 500);
    e.airborne = 1;
    e.pattern = FloatPattern;
    e.speed = 1;
    e.facing = 1;
    add(0, e);
    putPlayer(1000, 500);
    frames(40);
    EXPECT_NEAR(EnemyPool[0].posY - 500, 0.5 / std::tan(M_PI / 80), 1e-4);
    EXPECT_NEAR(EnemyPool[0].posX, 540, 1e-9);   // it steps towards the player as it bobs
    frames(40);
    EXPECT_NEAR(EnemyPool[0].posY, 500, 1e-4);
    for (int k = 0; k < 200; ++k) {
        frames(1);
        ASSERT_GE(EnemyPool[0].patternValue, 0.0);
        ASSERT_LE(EnemyPool[0].patternValue, 4.0);
    }
}

TEST_F(EnemyBehaviour, HoveringFliesTwentyOneEightiethsOfTheWayToAChosenHeight) {
    // Still for 79 frames; in frame 80 it picks 64, 528, 1120 or anything from 64 to 1120 and
    // flies at an eightieth of the distance a frame until frame 100 (21 frames), then rests.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        reset();
        platform::seedRandom(seed);
        EnemyRecord e = floatingEnemy(500, 700);
        e.airborne = 1;
        e.pattern = HoverToHeightPattern;
        add(0, e);
        frames(79);
        ASSERT_DOUBLE_EQ(EnemyPool[0].posY, 700);
        frames(22);
        const double travelled = EnemyPool[0].posY - 700;
        const double target = 700 + travelled / (21 * 0.0125);
        EXPECT_TRUE(std::abs(target - 64) < 1e-6 || std::abs(target - 528) < 1e-6 ||
                    std::abs(target - 1120) < 1e-6 ||
                    (target > 64 - 1e-6 && target < 1120 + 1e-6 &&
                     std::abs(target - std::round(target)) < 1e-6))
            << target;
        frames(78);   // at rest until its next choice
        EXPECT_DOUBLE_EQ(EnemyPool[0].posY - 700, travelled);
        EXPECT_EQ(EnemyPool[0].facing, -1);
        EXPECT_EQ(EnemyPool[0].stepCounter, 79);
    }
}

TEST_F(EnemyBehaviour, GlidersCrossToAWaypointInFourHundredFrames) {
    // Still for 99 frames; from frame 100 to 500 (401 frames) it covers 1.0025 of the way
    // to one of six waypoints, then waits again.
    const double waypoints[6][2] = {{96, 96},  {96, 1216}, {832, 224},
                                    {832, 1088}, {1568, 96}, {1568, 1216}};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        reset();
        platform::seedRandom(seed);
        EnemyRecord e = floatingEnemy(1000, 600);
        e.airborne = 1;
        e.pattern = GlidePattern;
        add(0, e);
        frames(99);
        ASSERT_DOUBLE_EQ(EnemyPool[0].posX, 1000);
        frames(401);
        bool onWay = false;
        for (const auto& w : waypoints)
            onWay = onWay || (std::abs(EnemyPool[0].posX - (1000 + 1.0025 * (w[0] - 1000))) < 1e-6 &&
                              std::abs(EnemyPool[0].posY - (600 + 1.0025 * (w[1] - 600))) < 1e-6);
        EXPECT_TRUE(onWay) << EnemyPool[0].posX << "," << EnemyPool[0].posY;
        EXPECT_EQ(EnemyPool[0].stepCounter, 0);
        const double x = EnemyPool[0].posX, y = EnemyPool[0].posY;
        frames(99);
        EXPECT_DOUBLE_EQ(EnemyPool[0].posX, x);
        EXPECT_DOUBLE_EQ(EnemyPool[0].posY, y);
    }
}

TEST_F(EnemyBehaviour, RestersWaitThenFaceThePlayerAndStroll) {
    putPlayer(1000, 500);
    EnemyRecord e = floatingEnemy(500, 500);
    e.pattern = RestAndStrollPattern;
    e.waitFrames = 10;
    e.speed = 1;
    add(0, e);
    frames(9);
    EXPECT_DOUBLE_EQ(EnemyPool[0].posX, 500);
    EXPECT_EQ(EnemyPool[0].facing, -1);
    frames(1);
    EXPECT_EQ(EnemyPool[0].facing, 1);
    EXPECT_DOUBLE_EQ(EnemyPool[0].posX, 500);
    // It strolls at least 60 and at most 240 frames, then rests 30 to 150.
    int strolled = 0;
    while (EnemyPool[0].stepCounter != 0 && strolled < 300) {
        frames(1);
        ++strolled;
    }
    EXPECT_GE(strolled, 60);
    EXPECT_LE(strolled, 240);
    EXPECT_DOUBLE_EQ(EnemyPool[0].posX, 500 + strolled);
    EXPECT_GE(EnemyPool[0].waitFrames, 30);
    EXPECT_LE(EnemyPool[0].waitFrames, 150);
    frames(EnemyPool[0].waitFrames - 1);
    EXPECT_DOUBLE_EQ(EnemyPool[0].posX, 500 + strolled);
}

TEST_F(EnemyBehaviour, WanderersKeepWalkingAndTurnNowAndThen) {
    // A turn is considered every 40 to 240 frames and taken two times in five.
    int turns = 0, longest = 0;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        reset();
        platform::seedRandom(seed);
        EnemyRecord e = floatingEnemy(1200, 500);
        e.pattern = WanderPattern;
        e.speed = 1.2;
        add(0, e);
        for (int k = 0; k < 600; ++k) {
            const double x = EnemyPool[0].posX;
            const int facing = EnemyPool[0].facing;
            frames(1);
            ASSERT_NEAR(EnemyPool[0].posX - x, 1.2 * facing, 1e-9);   // it steps, then turns
            turns += EnemyPool[0].facing != facing ? 1 : 0;
            longest = std::max(longest, EnemyPool[0].stepCounter);
        }
    }
    EXPECT_LT(longest, 240);
    EXPECT_GT(turns, 0);
}

TEST_F(EnemyBehaviour, RandomHoppersWaitTwentyFiveToAHundredAndFiveFrames) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        reset();
        platform::seedRandom(seed);
        fill(0, 20, 10, 10, WallCell);
        EnemyRecord& e = add(0, walkerOnFloor(100));
        e.pattern = HopAtRandomPattern;
        int jumpFrame = 0;
        for (int k = 1; k <= 120 && jumpFrame == 0; ++k) {
            frames(1);
            if (e.fallSpeed < 0) jumpFrame = k;
        }
        EXPECT_GE(jumpFrame, 25) << seed;
        EXPECT_LE(jumpFrame, 105) << seed;
        EXPECT_EQ(e.stepCounter, 0);
    }
}

TEST_F(EnemyBehaviour, BouncersJumpEveryThirtyOneGroundFramesAndTravelInTheAir) {
    fill(0, 30, 10, 10, WallCell);
    EnemyRecord& e = add(0, walkerOnFloor(300));
    e.pattern = BounceAlongPattern;
    e.speed = 2.8;
    e.verticalSpeed = 2;
    frames(30);
    EXPECT_DOUBLE_EQ(e.posX, 300);
    EXPECT_EQ(e.facing, -1);
    frames(1);   // jumps at -7 and turns round
    EXPECT_EQ(e.facing, 1);
    EXPECT_DOUBLE_EQ(e.posY, 280);
    frames(1);
    EXPECT_DOUBLE_EQ(e.posX, 302.8);
}

TEST_F(EnemyBehaviour, AmbushersWakeWhenThePlayerComesNear) {
    // The player at (500, 500): awake when 340 < posX < 660 and 484 < posY < 628.
    struct Case {
        double x, y;
        bool wakes;
    } cases[] = {{341, 500, true},  {340, 500, false}, {659, 500, true},  {660, 500, false},
                 {500, 485, true},  {500, 484, false}, {500, 627, true},  {500, 628, false}};
    for (const Case& c : cases) {
        reset();
        putPlayer(500, 500);
        EnemyRecord e = floatingEnemy(c.x, c.y);
        e.pattern = AmbushPattern;
        e.speed = 5;
        add(0, e);
        frames(1);
        EXPECT_EQ(EnemyPool[0].pattern, c.wakes ? WalkPattern : AmbushPattern) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(EnemyPool[0].posX, c.x);   // it only starts walking next frame
        frames(1);
        EXPECT_DOUBLE_EQ(EnemyPool[0].posX, c.wakes ? c.x + 5 * EnemyPool[0].facing : c.x);
    }
}

TEST_F(EnemyBehaviour, KeepAwayRunsFromANearPlayerAndFollowsAFarOne) {
    // The player at x 1000: nearer than 224 it runs, farther than 288 it comes, else it waits.
    struct Case {
        double x;
        int airborne;
        double after;
    } cases[] = {{900, 0, 898},   {1100, 0, 1102}, {777, 0, 775},   {776, 0, 776},
                 {1224, 0, 1224}, {1288, 0, 1288}, {1289, 0, 1287}, {711, 0, 713},
                 {712, 0, 712},   {900, 1, 898}};   // in the air it keeps its way
    for (const Case& c : cases) {
        reset();
        putPlayer(1000, 500);
        EnemyRecord e = floatingEnemy(c.x, 500);
        e.pattern = KeepAwayPattern;
        e.speed = 2;
        e.airborne = c.airborne;
        e.facing = -1;
        add(0, e);
        frames(1);
        EXPECT_DOUBLE_EQ(EnemyPool[0].posX, c.after) << c.x << " airborne " << c.airborne;
    }
}

// ---- the moon boss ----

EnemyRecord moon(int life) {
    EnemyRecord e = floatingEnemy(800, 400);
    e.width = e.height = 384;
    e.bodyLeft = e.bodyTop = 72;
    e.bodyRight = e.bodyBottom = 312;
    e.scale = 4;
    e.life = life;
    e.maxLife = 32;
    e.pattern = MoonBossPattern;
    e.actsWhileStunned = 1;
    e.bossId = 6;
    e.burstInterval = 120;
    e.attackWait = 100000;   // no volley of its own in these frames
    e.slotChance[0] = 95;
    e.slotChance[1] = 100;
    e.volleys[0] = e.volleys[1] = e.volleys[2] = 1;
    e.spreadCount[0] = 1;
    e.spreadDivisor[0] = 16;
    e.bulletSpeed[1] = 5;
    e.damageFactor[0] = e.damageFactor[1] = 0.0;
    e.damageFactor[2] = 1.0;
    return e;
}

TEST_F(EnemyBehaviour, TheMoonChangesItsAttackAsItLosesLife) {
    struct Case {
        int life, drawSet, pattern, burstInterval, chance0, chance1, volleys0, spread0, divisor0;
        double blaze, magical;
        int bursts;
    } cases[] = {
        {25, 0, MoonBossPattern, 120, 95, 100, 1, 1, 16, 0.0, 1.0, 0},
        {24, 1, MoonBossPattern, 110, 70, 5, 2, 1, 16, 0.0, 1.0, 1},
        {16, 2, MoonBossPattern, 100, 65, 5, 1, 3, 16, 0.0, 1.0, 2},
        {8, 3, SunBossPattern, 80, 70, 5, 1, 5, 24, 1.0, 0.0, 3},   // 25 to 8 in one blow
    };
    for (const Case& c : cases) {
        reset();
        add(0, moon(c.life));
        frames(1);
        const EnemyRecord& m = EnemyPool[0];
        EXPECT_EQ(m.drawSet, c.drawSet) << c.life;
        EXPECT_EQ(m.pattern, c.pattern) << c.life;
        EXPECT_EQ(m.burstInterval, c.burstInterval) << c.life;
        EXPECT_EQ(m.slotChance[0], c.chance0) << c.life;
        EXPECT_EQ(m.slotChance[1], c.chance1) << c.life;
        EXPECT_EQ(m.volleys[0], c.volleys0) << c.life;
        EXPECT_EQ(m.spreadCount[0], c.spread0) << c.life;
        EXPECT_EQ(m.spreadDivisor[0], c.divisor0) << c.life;
        EXPECT_EQ(m.damageFactor[BlazeShot], c.blaze) << c.life;
        EXPECT_EQ(m.damageFactor[MagicalShot], c.magical) << c.life;
        EXPECT_EQ(played("se_bom01"), c.bursts) << c.life;
        EXPECT_EQ(activeEffects(BigBurst), c.bursts) << c.life;
        if (c.bursts > 0) {
            // Around the centre of its 384-pixel box, where it stood when the phase changed.
            const Effect* fx = firstEffect(BigBurst);
            ASSERT_NE(fx, nullptr);
            EXPECT_DOUBLE_EQ(fx->x, m.x + 192);
            EXPECT_DOUBLE_EQ(fx->y, m.y + 192);
        }
    }
}

// ---- the update: stun, animation, drawing, scan ----

TEST_F(EnemyBehaviour, AStunFreezesAnEnemyUnlessItActsWhileStunned) {
    struct Case {
        int acts;
        double xAfterStun;
    } cases[] = {{0, 100}, {1, 106}};
    for (const Case& c : cases) {
        reset();
        EnemyRecord e = floatingEnemy(100, 100);
        e.pattern = WalkPattern;
        e.speed = 2;
        e.facing = 1;
        e.actsWhileStunned = c.acts;
        e.stunTimer = 3;
        add(0, e);
        frames(3);
        EXPECT_DOUBLE_EQ(EnemyPool[0].posX, c.xAfterStun) << c.acts;
        EXPECT_EQ(EnemyPool[0].stunTimer, 0);
        EXPECT_EQ(EnemyPool[0].animTick, c.acts ? 3 : 0);   // frozen pictures too
        frames(1);
        EXPECT_DOUBLE_EQ(EnemyPool[0].posX, c.xAfterStun + 2) << c.acts;
    }
}

TEST_F(EnemyBehaviour, AnimationFramesLastOneFrameMoreThanTheirDuration) {
    EnemyRecord e = floatingEnemy(100, 100);
    e.animCells[0] = 3;
    e.animCells[1] = 7;
    e.animDurations[0] = 2;
    e.animDurations[1] = 1;
    e.animDurations[2] = 0;
    add(0, e);
    std::vector<int> seen;
    for (int k = 0; k < 8; ++k) {
        frames(1);
        seen.push_back(EnemyPool[0].animFrame);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1, 0, 0, 0, 1}));
}

TEST_F(EnemyBehaviour, EnemiesAreDrawnWhereTheyStoodAndTouchWhereTheyWent) {
    // Walking right at 4 from x 386: drawn over 386..417, while its box at 390..422 already
    // reaches into the player's 420..444.
    const int image = picture(32, 32, kOrange, kOrange);
    EnemyImages[0][0] = image;
    putPlayer(400, 100);
    EnemyRecord e = floatingEnemy(386, 100);
    e.pattern = WalkPattern;
    e.speed = 4;
    e.facing = 1;
    e.contactDamage = 10;
    add(0, e);
    frames(1);
    EXPECT_EQ(pixel(386, 110), kOrange);
    EXPECT_EQ(pixel(418, 110), 0u);
    EXPECT_EQ(player.life, 90);
}

TEST_F(EnemyBehaviour, FlashingAddsASecondPictureOverTheAlphaPass) {
    // Over black: alpha 176 gives div255(c * 176); the flash adds c on top.
    struct Case {
        int alpha, stun;
        uint32_t colour;
    } cases[] = {{0, 0, 0x643c14}, {176, 0, 0x45290e}, {0, 2, 0xc87828}, {176, 2, 0xa96522}};
    for (const Case& c : cases) {
        reset();
        EnemyImages[1][0] = picture(32, 32, kOrange, kOrange);
        EnemyRecord e = floatingEnemy(200, 150);
        e.drawSet = 1;
        e.alpha = c.alpha;
        e.stunTimer = c.stun;
        add(0, e);
        frames(1);
        EXPECT_EQ(pixel(210, 160), c.colour) << c.alpha << " " << c.stun;
        platform::clearScreen();
        frames(1);
        EXPECT_EQ(pixel(210, 160), c.colour) << "second frame " << c.alpha << " " << c.stun;
        platform::clearScreen();
        frames(1);   // the stun is over
        EXPECT_EQ(pixel(210, 160), c.alpha ? 0x45290eu : 0x643c14u) << c.alpha << " " << c.stun;
    }
}

TEST_F(EnemyBehaviour, SetPicturesAreMirroredToFaceLeftButTrapsNeverAre) {
    struct Case {
        int drawSet, facing, scale;
        uint32_t leftColour;
    } cases[] = {
        {0, 1, 1, kOrange}, {0, -1, 1, kBlue}, {7, -1, 1, kBlue}, {8, -1, 1, kOrange},
        {18, -1, 1, kOrange}, {2, 1, 2, kOrange}, {2, -1, 2, kBlue},
        {15, -1, 2, kBlue},   // scaled pictures are always mirrored to face left
    };
    for (const Case& c : cases) {
        reset();
        EnemyImages[c.drawSet][0] = picture(32, 32, kOrange, kBlue);
        EnemyRecord e = restingEnemy(200, 150);
        e.drawSet = c.drawSet;
        e.facing = c.facing;
        e.scale = c.scale;
        e.width = e.height = 32 * c.scale;
        add(0, e);
        frames(1);
        EXPECT_EQ(pixel(201, 151), c.leftColour) << c.drawSet << " " << c.facing << " " << c.scale;
        EXPECT_EQ(pixel(200 + 32 * c.scale - 2, 151), c.leftColour == kOrange ? kBlue : kOrange)
            << c.drawSet << " " << c.facing << " " << c.scale;
    }
}

TEST_F(EnemyBehaviour, TheScanStopsOnceMoreSlotsThanTheCountAreHandled) {
    for (int slot : {0, 2, 5}) {
        EnemyRecord e = floatingEnemy(100 + 100 * slot, 100);
        e.pattern = WalkPattern;
        e.speed = 1;
        add(slot, e);
    }
    liveEnemyCount = 1;   // fewer than are really there: slots 0 and 2 are handled, 5 is not
    frames(1);
    EXPECT_DOUBLE_EQ(EnemyPool[0].posX, 99);
    EXPECT_DOUBLE_EQ(EnemyPool[2].posX, 299);
    EXPECT_DOUBLE_EQ(EnemyPool[5].posX, 600);
}

TEST_F(EnemyBehaviour, TheLaserAnimationAdvancesWithEveryUpdateThatRuns) {
    updateEnemies();   // no enemies: nothing runs
    EXPECT_EQ(laserTick, 0);
    add(0, floatingEnemy(100, 100));
    frames(3);
    EXPECT_EQ(laserTick, 3);
    EXPECT_EQ(laserFrame, 0);
    frames(1);
    EXPECT_EQ(laserTick, 0);
    EXPECT_EQ(laserFrame, 1);
    frames(20);   // 24 updates: six frames of four ticks
    EXPECT_EQ(laserFrame, 0);
    laserFrame = 4;
    bossCountdown = 9;
    lastDefeatedBoss = 2;
    clearEnemies();   // a floor load or a new game
    EXPECT_EQ(laserFrame, 0);
    EXPECT_EQ(laserTick, 0);
    EXPECT_EQ(bossCountdown, 0);
    EXPECT_EQ(lastDefeatedBoss, 0);
}

// ---- touching the player ----

TEST_F(EnemyBehaviour, TouchingThePlayerHurtsAndThrowsThePlayerBack) {
    // The player at (400, 300) is touched inside x 420..444 and y 308..354, edges excluded.
    struct Case {
        int x, y, squat;
        bool touched;
    } cases[] = {
        {388, 300, 0, false}, {389, 300, 0, true},  {443, 300, 0, true},  {444, 300, 0, false},
        {400, 353, 0, true},  {400, 354, 0, false}, {400, 277, 0, true},  {400, 276, 0, false},
        {400, 304, 1, false}, {400, 305, 1, true},  // squatting, the top is at 336
    };
    for (const Case& c : cases) {
        reset();
        putPlayer(400, 300);
        player.squat = c.squat;
        EnemyRecord e = restingEnemy(c.x, c.y);
        e.contactDamage = 12;
        add(0, e);
        frames(1);
        EXPECT_EQ(player.life, c.touched ? 88 : 100) << c.x << "," << c.y << " squat " << c.squat;
        EXPECT_EQ(player.invulnTimer, c.touched ? 16 : 0);
        EXPECT_EQ(played("se_hit01"), c.touched ? 1 : 0);
        EXPECT_EQ(activeEffects(PlayerHurt), c.touched ? 1 : 0);
        if (c.touched) {
            const Effect* spark = firstEffect(PlayerHurt);
            EXPECT_EQ(spark->x, 408);
            EXPECT_EQ(spark->y, 308);
            frames(1);   // invulnerable now
            EXPECT_EQ(player.life, 88);
        }
    }
}

TEST_F(EnemyBehaviour, KnockBackGoesAgainstThePlayersFacing) {
    struct Case {
        int knock, playerFacing, damage;
        double vx;
        int life;
    } cases[] = {
        {0, 1, 12, -2.5, 88}, {1, 1, 12, -8, 88},  {2, -1, 12, 12, 88},
        {3, -1, 12, 2.5, 88}, {1, 1, -5, -8, 100}, {0, 1, 250, -2.5, 0},
    };
    for (const Case& c : cases) {
        reset();
        putPlayer(400, 300);
        player.facing = c.playerFacing;
        EnemyRecord e = restingEnemy(400, 300);   // over the player's x 420..444
        e.contactKnock = c.knock;
        e.contactDamage = c.damage;
        add(0, e);
        frames(1);
        EXPECT_DOUBLE_EQ(player.vx, c.vx) << c.knock << " " << c.playerFacing;
        EXPECT_EQ(player.life, c.life) << c.damage;
    }
}

TEST_F(EnemyBehaviour, ContactNeedsAVisibleEnemyAMirroredBodyAndNoFade) {
    struct Case {
        int enemyX, facing, bossId, fade;
        int cameraX;
        bool touched;
    } cases[] = {
        {400, 1, -1, 0, 0, false},     // body 0..8: x 400..408 stays left of the player
        {400, -1, -1, 0, 0, true},     // mirrored: 424..432
        {400, -1, -1, 1, 0, false},    // a fade is pending
        {400, -1, -1, 0, -400, false}, // off screen by the camera: not handled
        {400, -1, 0, 0, -400, true},   // a boss is always handled
    };
    for (const Case& c : cases) {
        reset();
        putPlayer(400, 300);
        cameraX = c.cameraX;
        pendingFade = c.fade;
        EnemyRecord e = restingEnemy(c.enemyX, 300);
        e.bodyRight = 8;
        e.facing = c.facing;
        e.bossId = c.bossId;
        e.contactDamage = 1;
        add(0, e);
        frames(1);
        EXPECT_EQ(player.life, c.touched ? 99 : 100)
            << c.enemyX << " facing " << c.facing << " boss " << c.bossId << " fade " << c.fade;
    }
}

// ---- shots ----

TEST_F(EnemyBehaviour, ShotsHitTheMirroredBodyEdgesIncluded) {
    // Body 0, 0, 8, 32 of a box at (100, 100): x 100..108 facing right, 124..132 facing left.
    struct Case {
        int facing, x, y;
        int result;
    } cases[] = {
        {1, 100, 100, 3}, {1, 108, 132, 3}, {1, 109, 110, 0}, {1, 104, 133, 0},
        {1, 128, 110, 0}, {-1, 128, 110, 3}, {-1, 124, 100, 3}, {-1, 123, 110, 0},
    };
    for (const Case& c : cases) {
        reset();
        EnemyRecord e = restingEnemy(100, 100);
        e.bodyRight = 8;
        e.facing = c.facing;
        e.life = 5;
        add(0, e);
        EXPECT_EQ(hitEnemiesWithShot(c.x, c.y, BlazeShot, 1, 10, 6), c.result)
            << c.facing << " " << c.x << "," << c.y;
        EXPECT_EQ(EnemyPool[0].life, c.result == 3 ? 4 : 5);
        EXPECT_EQ(EnemyPool[0].stunTimer, c.result == 3 ? 10 : 0);
        EXPECT_EQ(played("se_hit02"), c.result == 3 ? 1 : 0);
    }
}

TEST_F(EnemyBehaviour, ImmunityBouncesOrLetsTheShotThrough) {
    struct Case {
        int immunity;
        double factor;       // for the shot's type
        int damage;
        int result, life;
        const char* sound;
    } cases[] = {
        {0, 1.0, 3, 3, 7, "se_hit02"},
        {0, 0.5, 3, 3, 9, "se_hit02"},     // trunc(1.5)
        {0, -1.0, 3, 3, 10, "se_hit02"},   // never heals
        {0, 0.0, 3, 1, 10, "se_nodamage"},
        {1, 1.0, 3, 1, 10, "se_nodamage"},
        {2, 1.0, 3, 0, 10, nullptr},
    };
    for (const Case& c : cases) {
        reset();
        EnemyRecord e = restingEnemy(100, 100);
        e.life = 10;
        e.shotImmunity = c.immunity;
        e.damageFactor[MagicalShot] = c.factor;
        add(0, e);
        EXPECT_EQ(hitEnemiesWithShot(110, 110, MagicalShot, c.damage, 4, 6), c.result)
            << c.immunity << " " << c.factor;
        EXPECT_EQ(EnemyPool[0].life, c.life) << c.immunity << " " << c.factor;
        EXPECT_EQ(EnemyPool[0].stunTimer, c.result == 3 ? 4 : 0);
        EXPECT_EQ(sounds().size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(played(c.sound), 1) << c.sound;
        }
    }
}

TEST_F(EnemyBehaviour, TheFirstEnemyUnderTheShotTakesItAll) {
    // A fire ball in slot 0 lets the shot through, and shields the enemy behind it.
    EnemyRecord ball = restingEnemy(100, 100);
    ball.shotImmunity = 2;
    add(0, ball);
    EnemyRecord other = restingEnemy(110, 100);
    other.life = 3;
    add(1, other);
    EXPECT_EQ(hitEnemiesWithShot(120, 110, BlazeShot, 1, 4, 6), 0);
    EXPECT_EQ(EnemyPool[1].life, 3);
    EXPECT_EQ(hitEnemiesWithShot(140, 110, BlazeShot, 1, 4, 6), 3);
    EXPECT_EQ(EnemyPool[1].life, 2);
    // Only Gravity shots push, and not while a fade is pending.
    EXPECT_EQ(EnemyPool[1].pushX, 0.0);
    pendingFade = 1;
    EXPECT_EQ(hitEnemiesWithShot(140, 110, GravityShot, 1, 4, 6), 0);
    EXPECT_EQ(EnemyPool[1].life, 2);
    EXPECT_EQ(EnemyPool[1].pushX, 0.0);
}

TEST_F(EnemyBehaviour, AMagicalKillLeavesABlockOverAnEmptyCell) {
    // A 64 x 64 enemy at (200, 300): the block goes into the cell of (232, 356), (7, 11).
    struct Case {
        int shot;
        int32_t code;
        bool block;
    } cases[] = {{MagicalShot, EmptyCell, true},   {MagicalShot, OneWayFloor, false},
                 {MagicalShot, MessageCell, false}, {BlazeShot, EmptyCell, false},
                 {GravityShot, EmptyCell, false}};
    for (const Case& c : cases) {
        reset();
        codeAt(7, 11) = c.code;
        EnemyRecord e = restingEnemy(200, 300);
        e.width = e.height = e.bodyRight = e.bodyBottom = 64;
        add(0, e);
        ASSERT_EQ(hitEnemiesWithShot(230, 330, c.shot, 1, 4, 6), 3);
        EXPECT_EQ(EnemyPool[0].life, 0);
        EXPECT_EQ(liveEnemyCount, 0);
        EXPECT_EQ(codeAt(7, 11), c.block ? BlockCell : c.code) << c.shot << " " << c.code;
        EXPECT_EQ(tileAt(7, 11), c.block ? 1 : 0);
        EXPECT_EQ(played("se_magical"), c.block ? 1 : 0);
        EXPECT_EQ(activeEffects(BlockMade), c.block ? 1 : 0);
        if (c.block) {
            const Effect* burst = firstEffect(BlockMade);
            EXPECT_EQ(burst->x, 240);
            EXPECT_EQ(burst->y, 368);
        }
    }
}

// ---- blasts ----

TEST_F(EnemyBehaviour, BlastsReachEveryBodyOverlappingTheirSquare) {
    // The blast at (500, 500) covers 430..570 both ways, edges included; the body is taken
    // facing right, so body 0..8 of a box at 562 facing left is 562..570.
    struct Case {
        int x, y, bodyRight, facing;
        bool hit;
    } cases[] = {
        {398, 500, 32, -1, true}, {397, 500, 32, -1, false}, {570, 500, 32, -1, true},
        {571, 500, 32, -1, false}, {500, 398, 32, -1, true}, {500, 397, 32, -1, false},
        {500, 570, 32, -1, true}, {500, 571, 32, -1, false}, {562, 500, 8, -1, true},
        {421, 500, 8, -1, false},   // mirrored it would reach 445..453
    };
    for (const Case& c : cases) {
        reset();
        EnemyRecord e = restingEnemy(c.x, c.y);
        e.bodyRight = c.bodyRight;
        e.facing = c.facing;
        e.life = 3;
        add(0, e);
        blastEnemies(500, 500);
        EXPECT_EQ(EnemyPool[0].life, c.hit ? 2 : 3) << c.x << "," << c.y;
        EXPECT_EQ(EnemyPool[0].stunTimer, c.hit ? 2 : 0);
    }
}

TEST_F(EnemyBehaviour, BlastsSkipStunnedEnemiesAndSoundOnceEach) {
    struct Setup {
        int immunity;
        double blaze;
        int stun, life;
        int lifeAfter;
    } setups[] = {
        {0, 2.7, 0, 5, 3},   // trunc(2.7)
        {0, 0.5, 0, 5, 5},   // no damage, but stunned and counted as a hit
        {0, 1.0, 1, 5, 5},   // already stunned: passed over
        {1, 1.0, 0, 5, 5},   // bounces
        {0, 0.0, 0, 5, 5},   // bounces
        {2, 1.0, 0, 5, 5},   // nothing at all
    };
    int slot = 0;
    for (const Setup& s : setups) {
        EnemyRecord e = restingEnemy(480, 480);
        e.shotImmunity = s.immunity;
        e.damageFactor[BlazeShot] = s.blaze;
        e.stunTimer = s.stun;
        e.life = s.life;
        add(slot++, e);
    }
    blastEnemies(500, 500);
    for (int i = 0; i < slot; ++i) EXPECT_EQ(EnemyPool[i].life, setups[i].lifeAfter) << i;
    EXPECT_EQ(EnemyPool[0].stunTimer, 2);
    EXPECT_EQ(EnemyPool[1].stunTimer, 2);
    EXPECT_EQ(EnemyPool[2].stunTimer, 1);
    EXPECT_EQ(EnemyPool[3].stunTimer, 0);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"se_hit02.wav", "se_nodamage.wav"}));
}

TEST_F(EnemyBehaviour, BlastDefeatsShortenTheCountAsTheScanGoes) {
    // Three enemies of 1 life: the first two fall, and with them the count falls to 1, which
    // the two visited already exceed: the third is not reached.
    for (int slot = 0; slot < 3; ++slot) add(slot, restingEnemy(480, 480));
    blastEnemies(500, 500);
    EXPECT_EQ(EnemyPool[0].life, 0);
    EXPECT_EQ(EnemyPool[1].life, 0);
    EXPECT_EQ(EnemyPool[2].life, 1);
    EXPECT_EQ(liveEnemyCount, 1);
    EXPECT_EQ(played("se_bom01"), 2);
}

// ---- defeat ----

TEST_F(EnemyBehaviour, ADefeatExplodesInProportionToTheEnemy) {
    // Scale: Random(6) / 10 + ((width + height) / 2) / 48 + 0.3, whole-number divisions.
    struct Case {
        int width, height;
        double base;
    } cases[] = {{32, 32, 0.3}, {64, 64, 1.3}, {64, 96, 1.3}, {128, 128, 2.3}, {384, 384, 8.3}};
    for (const Case& c : cases) {
        reset();
        EnemyRecord e = restingEnemy(200, 300);
        e.width = c.width;
        e.height = c.height;
        add(0, e);
        add(1, restingEnemy(600, 300));
        EnemyPool[0].life = 0;
        defeatEnemy(0, 0);
        EXPECT_EQ(liveEnemyCount, 1);
        ASSERT_EQ(activeEffects(Explosion), 1);
        const Effect* fx = firstEffect(Explosion);
        EXPECT_EQ(fx->duration, 24);
        EXPECT_EQ(fx->frame, 0);
        EXPECT_EQ(fx->x, 200 + c.width / 2);
        EXPECT_EQ(fx->y, 300 + c.height / 2);
        const double tenths = (fx->scale - c.base) * 10;
        EXPECT_GE(tenths, -1e-9) << c.width;
        EXPECT_LE(tenths, 6 + 1e-9) << c.width;
        EXPECT_NEAR(tenths, std::round(tenths), 1e-9);
        EXPECT_EQ(effectCount, 1);
        EXPECT_EQ(played("se_bom01"), 1);
    }
    // With every effect slot busy the rest still happens.
    reset();
    for (Effect& fx : effects) fx.active = 1;
    effectCount = kEffectCapacity;
    add(0, restingEnemy(200, 300));
    defeatEnemy(0, 1);
    EXPECT_EQ(liveEnemyCount, 0);
    EXPECT_EQ(codeAt(6, 10), BlockCell);   // (216, 324)
    EXPECT_EQ(played("se_bom01"), 1);
}

TEST_F(EnemyBehaviour, ABeatenBossTakesTheWholeFloorWithIt) {
    for (int slot : {0, 3, 9}) add(slot, restingEnemy(100 + 50 * slot, 300));
    EnemyPool[3].bossId = 4;
    for (int j : {0, 5, 200}) enemyBullets[j].active = 1;
    enemyBulletCount = 3;
    EnemyPool[3].life = 0;
    defeatEnemy(3, 0);
    EXPECT_EQ(bossDefeated[4], 1);
    EXPECT_EQ(lastDefeatedBoss, 4);
    EXPECT_EQ(bossCountdown, 256);
    EXPECT_EQ(liveEnemyCount, 0);
    for (const EnemyRecord& e : EnemyPool) EXPECT_EQ(e.life, 0);
    for (const EnemyBullet& b : enemyBullets) EXPECT_EQ(b.active, 0);
    EXPECT_EQ(enemyBulletCount, 0);
    EXPECT_EQ(activeEffects(Explosion), 1);   // only the boss explodes
    laserTick = 2;
    updateEnemies();   // nothing left to update: the laser animation stands still too
    EXPECT_EQ(laserTick, 2);
}

// ---- the boss-defeat sequence ----

TEST_F(EnemyBehaviour, TheBossSequenceExplodesEverySeventhFrameThenFlashesAndFades) {
    mapName.assign("025");   // boss 1's floor
    bossDefeated[1] = 1;
    codeAt(20, 20) = 90;     // a switch barrier that the beaten floor opens
    tileAt(20, 20) = 55;
    add(0, restingEnemy(300, 300));
    putPlayer(1000, 700);
    lastDefeatedBoss = 1;
    bossCountdown = 256;
    // Counts 256 down to 2: an explosion whenever the count is a multiple of 7, 36 in all.
    for (int k = 0; k < 255; ++k) runBossCountdown();
    EXPECT_EQ(bossCountdown, 1);
    EXPECT_EQ(activeEffects(Explosion), 36);
    EXPECT_EQ(played("se_bom01"), 36);
    for (const Effect& fx : effects) {
        if (!fx.active) continue;
        EXPECT_GE(fx.x, 1000 - 360);
        EXPECT_LE(fx.x, 1000 + 360);
        EXPECT_GE(fx.y, 700 - 240);
        EXPECT_LE(fx.y, 700 + 240);
        EXPECT_GE(fx.scale, 5.5 - 1e-9);
        EXPECT_LE(fx.scale, 6.1 + 1e-9);
    }
    EXPECT_EQ(codeAt(20, 20), 90);
    EXPECT_EQ(pendingFade, 0);
    const long presented = platform::headless::framesPresented();
    runBossCountdown();
    EXPECT_EQ(bossCountdown, 0);
    EXPECT_EQ(lastDefeatedBoss, 0);
    EXPECT_EQ(pendingFade, 2);
    EXPECT_EQ(fadeHold, 1);
    EXPECT_EQ(codeAt(20, 20), 0);   // the beaten floor's switch change
    EXPECT_EQ(liveEnemyCount, 0);
    EXPECT_GT(platform::headless::framesPresented(), presented);   // the white flash fades in
    runBossCountdown();   // nothing more
    EXPECT_EQ(pendingFade, 2);
    EXPECT_EQ(played("se_bom01"), 36);
}

TEST_F(EnemyBehaviour, TheBossSequenceStillSoundsWithNoEffectSlotFree) {
    for (Effect& fx : effects) fx.active = 1;
    effectCount = kEffectCapacity;
    bossCountdown = 15;   // 14 and 7 are multiples of 7
    for (int k = 0; k < 14; ++k) runBossCountdown();
    EXPECT_EQ(played("se_bom01"), 2);
    EXPECT_EQ(effectCount, kEffectCapacity);
    EXPECT_EQ(bossCountdown, 1);
}

}  // namespace
