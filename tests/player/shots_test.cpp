// Shots: the shot table, changing and firing, the cooldown and the pending press, flight,
// pipes, and what a shot does when it meets the world.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/dynstring.h"
#include "core/input.h"
#include "core/scene.h"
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
#include "world/render.h"

namespace {

// Shots flying left carry the angle kPi, and shots turned vertical carry plus or minus kPi/2, so
// angles are compared against this.
constexpr double kPi = 3.14159265358979323846;

// Every test starts on a test field named "shots", on floor 9, with input and latches cleared and
// the player at (100, 200) facing right with 16 of 16 magic.
class Shots : public ::testing::Test {
protected:
    void SetUp() override {
        base = testfiles::startTestField("shots");
        input = InputState{};
        actionLatches = ActionLatches{};
        // With pendingFade at 0, shots collide with the world; BeforeAFadeShotsPassThroughWalls
        // sets it to show the other case.
        pendingFade = 0;
        cameraX = cameraY = 0;
        floorIndex = 9;
        // fireShot places the shot relative to this position: the default right-facing shot starts
        // at (156, 207).
        placePlayer(100, 200, 1);
        progress.mp = progress.maxMp = 16;
    }
    void TearDown() override {
        // Handles are set back to -1 after freeing, so none outlives the platform that loaded it.
        for (int32_t& h : soundHandles) {
            platform::freeSound(h);
            h = -1;
        }
        platform::shutdown();
        std::filesystem::remove_all(base);
    }
    // Also sets facing, because fireShot uses it to choose the shot's side, direction and velocity
    // sign.
    void placePlayer(int x, int y, int facing) {
        player.x = x;
        player.y = y;
        player.px = x;
        player.py = y;
        player.facing = facing;
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> names;
        for (const auto& p : platform::headless::soundLog()) names.push_back(p.name);
        return names;
    }
    // Counts how many times one sound name appears in the headless log.
    int countSound(const std::string& name) {
        int n = 0;
        for (const std::string& s : sounds()) n += s == name ? 1 : 0;
        return n;
    }
    // The active effects of a kind.
    std::vector<Effect> effectsOf(int kind) {
        std::vector<Effect> out;
        for (const Effect& e : effects)
            if (e.active && e.kind == kind) out.push_back(e);
        return out;
    }
    // A shot of a type placed by hand in slot 0, centre at (cx, cy), flying in dir.
    PlayerShot& placeShot(int type, int cx, int cy, int dir) {
        PlayerShot& s = playerShots[0];
        s = PlayerShot{};
        // x and y are the top-left of the shot; the tests treat x+12 and y+12 as its centre, for
        // example centre 330 in column 10.
        s.x = cx - 12;
        s.y = cy - 12;
        const double speed = kShotKinds[type].speed;
        s.vx = dir == DirRight ? speed : dir == DirLeft ? -speed : 0;
        s.vy = dir == DirDown ? speed : dir == DirUp ? -speed : 0;
        // Up- and down-going shots placed here keep angle 0; only the pipe code turns the angle to
        // plus or minus kPi/2.
        s.angle = dir == DirLeft ? kPi : 0.0;
        // A fixed range of 30 frames keeps a hand-placed shot alive whatever its type.
        s.range = 30;
        s.damage = kShotKinds[type].damage;
        s.stun = kShotKinds[type].stun;
        // Matches the animation base fireShot gives: six frames per type, as
        // OffsetsFollowFacingWalkingAndSquatting checks.
        s.cellBase = 6 * type;
        s.dir = dir;
        s.active = 1;
        // The slot is written directly, not through fireShot, so the count is set by hand to
        // match.
        playerShotCount = 1;
        return s;
    }
    void own(AbilityFlag flag) { progress.abilityFlags[flag] = 1; }
    std::filesystem::path base;
};

// The rows are indexed in type order Blaze, Gravity, Magical: Blaze costs 3 magic, flies at 8 and
// waits 12 frames. Gravity does no damage.
TEST_F(Shots, TheShotTableGivesCostsSpeedsAndRanges) {
    EXPECT_STREQ(kShotKinds[BlazeShot].name, "Blaze shot");
    EXPECT_STREQ(kShotKinds[MagicalShot].name, "Magical shot");
    const int cost[] = {3, 2, 4}, cooldown[] = {12, 14, 16}, damage[] = {1, 0, 1}, stun[] = {2, 2, 5};
    const double speed[] = {8.0, 6.0, 4.0};
    for (int t = 0; t < ShotTypeCount; ++t) {
        EXPECT_EQ(kShotKinds[t].mpCost, cost[t]) << t;
        EXPECT_EQ(kShotKinds[t].speed, speed[t]) << t;
        EXPECT_EQ(kShotKinds[t].cooldown, cooldown[t]) << t;
        EXPECT_EQ(kShotKinds[t].damage, damage[t]) << t;
        EXPECT_EQ(kShotKinds[t].stun, stun[t]) << t;
    }
    // shotRange depends on the level: Blaze gains 8 frames from level 1 to 3, Gravity gains 6 and
    // Magical gains 9 from level 1 to 2.
    EXPECT_EQ(shotRange(BlazeShot, 1), 18);
    EXPECT_EQ(shotRange(BlazeShot, 3), 26);
    EXPECT_EQ(shotRange(GravityShot, 1), 26);
    EXPECT_EQ(shotRange(GravityShot, 2), 32);
    EXPECT_EQ(shotRange(MagicalShot, 1), 41);
    EXPECT_EQ(shotRange(MagicalShot, 2), 50);
}

// Fired facing right from px 100, py 200, the Blaze shot starts at (px+56, py+7) = (156, 207), and
// its animation frame is only known to be between 0 and 5. 16 magic minus the cost of 3 leaves 13.
TEST_F(Shots, AShotLeavesInFrontOfThePlayer) {
    fireShot(BlazeShot);
    ASSERT_EQ(playerShotCount, 1);
    const PlayerShot& s = playerShots[0];
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.x, 156);
    EXPECT_EQ(s.y, 207);
    EXPECT_EQ(s.vx, 8.0);
    EXPECT_EQ(s.vy, 0.0);
    EXPECT_EQ(s.angle, 0.0);
    EXPECT_EQ(s.dir, DirRight);
    EXPECT_EQ(s.range, 18);
    EXPECT_EQ(s.damage, 1);
    EXPECT_EQ(s.stun, 2);
    EXPECT_EQ(s.cellBase, 0);
    EXPECT_EQ(s.variant, 0);
    EXPECT_GE(s.frame, 0);
    EXPECT_LE(s.frame, 5);
    EXPECT_EQ(progress.mp, 13);
    EXPECT_EQ(player.shotCooldown, 12);
    EXPECT_EQ(player.shotPending, 0);
    EXPECT_EQ(player.shotPose, 1);
    EXPECT_EQ(player.shotPoseTimer, 20);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"se_shot01.wav"}));
    // The muzzle flash: x relative to px, the Blaze flash turned with the shot.
    auto flash = effectsOf(ShotFlash0);
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_EQ(flash[0].x, 46);
    // The flash is 8 pixels above the shot's y (207 - 8 = 199), and its param carries the facing,
    // here 1.
    EXPECT_EQ(flash[0].y, 199);
    EXPECT_EQ(flash[0].duration, 12);
    EXPECT_EQ(flash[0].param, 1);
    EXPECT_EQ(flash[0].angle, 0.0);
    EXPECT_EQ(flash[0].scale, 1.0);
}

// The offsets from px are +56 standing, +61 walking and +72 squatting when facing right, and -16,
// -21 and -32 when facing left. y is py+7, py+9 or py+29. The flash x is the shot's offset minus
// 10 facing right and minus 6 facing left; for example, 61 - 10 = 51.
TEST_F(Shots, OffsetsFollowFacingWalkingAndSquatting) {
    struct Case {
        int facing, animState, squat, type;
        double x, y, flashX, angle;
        int dir;
    } cases[] = {
        {-1, 0, 0, MagicalShot, 100 - 16, 207, -22, kPi, DirLeft},
        {1, 1, 0, GravityShot, 100 + 61, 209, 51, 0.0, DirRight},     // walking
        {-1, 1, 0, BlazeShot, 100 - 21, 209, -27, kPi, DirLeft},
        {1, 4, 1, BlazeShot, 100 + 72, 229, 62, 0.0, DirRight},       // squatting
        {-1, 4, 1, BlazeShot, 100 - 32, 229, -38, kPi, DirLeft},
    };
    for (const Case& c : cases) {
        SetUp();
        player.facing = c.facing;
        player.animState = c.animState;
        player.squat = c.squat;
        // Level 1 makes the type learned, so fireShot accepts it; level 0 counts as unlearned in
        // ChangingSkipsUnlearnedShots.
        progress.shotLevel[c.type] = 1;
        fireShot(c.type);
        const PlayerShot& s = playerShots[0];
        ASSERT_EQ(s.active, 1);
        EXPECT_EQ(s.x, c.x) << c.facing << " " << c.animState;
        EXPECT_EQ(s.y, c.y) << c.facing << " " << c.animState;
        EXPECT_EQ(s.angle, c.angle);
        EXPECT_EQ(s.dir, c.dir);
        EXPECT_EQ(s.cellBase, 6 * c.type);
        EXPECT_DOUBLE_EQ(s.vx, c.facing * kShotKinds[c.type].speed);
        EXPECT_NEAR(s.vy, 0.0, 1e-9);
        auto flash = effectsOf(ShotFlash0 + c.type);
        ASSERT_EQ(flash.size(), 1u);
        EXPECT_EQ(flash[0].x, c.flashX);
        EXPECT_EQ(flash[0].y, c.y - 8);
        EXPECT_EQ(flash[0].param, c.facing);
        TearDown();
    }
    SetUp();
}

// With 2 magic, the Blaze shot (cost 3) fails without touching magic, cooldown, pose, effects or
// sound. Because no cooldown is left, the Gravity shot (cost 2) fires on the very next call.
TEST_F(Shots, TooLittleMagicFiresNothingAndLeavesNoCooldown) {
    progress.mp = 2;
    fireShot(BlazeShot);
    EXPECT_EQ(playerShotCount, 0);
    EXPECT_EQ(progress.mp, 2);
    EXPECT_EQ(player.shotCooldown, 0);
    EXPECT_EQ(player.shotPending, 0);
    EXPECT_EQ(player.shotPose, 0);
    EXPECT_EQ(effectCount, 0);
    EXPECT_TRUE(sounds().empty());
    fireShot(GravityShot);   // two is enough for the Gravity shot, at once
    EXPECT_EQ(playerShotCount, 1);
    EXPECT_EQ(progress.mp, 0);
}

// With infiniteMp, magic is reset to maxMp after each call to fireShot, whether or not a shot
// left.
TEST_F(Shots, InfiniteMagicIsToppedUpAfterEveryAttempt) {
    progress.infiniteMp = 1;
    progress.maxMp = 10;
    progress.mp = 10;
    fireShot(MagicalShot);
    EXPECT_EQ(progress.mp, 10);
    EXPECT_EQ(playerShotCount, 1);
    progress.mp = 1;
    // Clearing the cooldown means the second attempt can only fail for lack of magic, which 1 is
    // for the Magical shot.
    player.shotCooldown = 0;
    fireShot(MagicalShot);   // too little: topped up, nothing fired
    EXPECT_EQ(progress.mp, 10);
    EXPECT_EQ(playerShotCount, 1);
}

// With every slot busy, no shot is added, yet the cost, the cooldown and the sound are still
// spent.
TEST_F(Shots, AFullPoolSpendsTheMagicAllTheSame) {
    for (PlayerShot& s : playerShots) s.active = 1;
    playerShotCount = kPlayerShotCapacity;
    fireShot(BlazeShot);
    EXPECT_EQ(playerShotCount, kPlayerShotCapacity);
    EXPECT_EQ(progress.mp, 13);
    EXPECT_EQ(player.shotCooldown, 12);
    EXPECT_EQ(countSound("se_shot01.wav"), 1);
}

// actionLatches.shot holds while the button stays down, so 40 frames of holding give one shot. A
// frame with the button up clears the latch, and the next press fires again.
TEST_F(Shots, HoldingShotFiresOnce) {
    input.shotHeld = 1;
    for (int frame = 0; frame < 40; ++frame) triggerShot();
    EXPECT_EQ(countSound("se_shot01.wav"), 1);
    EXPECT_EQ(progress.mp, 13);
    input.shotHeld = 0;
    triggerShot();
    EXPECT_EQ(actionLatches.shot, 0);
    input.shotHeld = 1;
    triggerShot();
    EXPECT_EQ(countSound("se_shot01.wav"), 2);
}

// Each triggerShot call counts the cooldown down by one: 12 after frame 1, 10 at frame 3, and 1
// after frame 12. At frame 13 it reaches 0 and the pending shot leaves, even though the button was
// released at frame 4.
TEST_F(Shots, APressDuringTheCooldownFiresWhenItEnds) {
    input.shotHeld = 1;
    triggerShot();                       // frame 1: the first shot, cooldown 12
    EXPECT_EQ(player.shotCooldown, 12);
    input.shotHeld = 0;
    triggerShot();                       // frame 2: released
    input.shotHeld = 1;
    triggerShot();                       // frame 3: pressed again, the shot waits
    EXPECT_EQ(player.shotPending, 1);
    EXPECT_EQ(player.shotCooldown, 10);
    input.shotHeld = 0;                  // released at once: it still leaves
    for (int frame = 4; frame <= 12; ++frame) triggerShot();
    EXPECT_EQ(countSound("se_shot01.wav"), 1);
    EXPECT_EQ(player.shotPending, 1);
    triggerShot();                       // frame 13: the cooldown has run out
    EXPECT_EQ(countSound("se_shot01.wav"), 2);
    EXPECT_EQ(player.shotPending, 0);
    EXPECT_EQ(player.shotCooldown, 12);
    EXPECT_EQ(playerShotCount, 2);
}

// A shot fired while the pose is still running sets the pose timer to 17 instead of 20.
TEST_F(Shots, TheShootingPoseRestartsShorter) {
    fireShot(BlazeShot);
    EXPECT_EQ(player.shotPoseTimer, 20);
    player.shotCooldown = 0;
    player.shotPoseTimer = 5;
    fireShot(BlazeShot);
    EXPECT_EQ(player.shotPoseTimer, 17);
    EXPECT_EQ(player.shotPose, 1);
}

// From Blaze (0), change skips Gravity at level 0 and lands on Magical (2). Each change that
// succeeds plays se_change.wav twice, clears the pending shot, and spawns a BigBurst at (px+32,
// py+34) = (132, 234).
TEST_F(Shots, ChangingSkipsUnlearnedShots) {
    progress.shotLevel[0] = 1;
    progress.shotLevel[1] = 0;
    progress.shotLevel[2] = 2;
    player.shotPending = 1;
    input.shotChangeHeld = 1;
    changeShot();
    EXPECT_EQ(progress.selectedShot, MagicalShot);
    EXPECT_EQ(player.shotPending, 0);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"se_change.wav", "se_change.wav"}));
    ASSERT_EQ(effectsOf(ShotIconFlash).size(), 1u);
    EXPECT_EQ(effectsOf(ShotIconFlash)[0].duration, 16);
    auto burst = effectsOf(BigBurst);
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_EQ(burst[0].x, 132);
    EXPECT_EQ(burst[0].y, 234);
    EXPECT_EQ(burst[0].duration, 20);
    EXPECT_DOUBLE_EQ(burst[0].scale, 1.6);
    // The shotChange latch is still set, so a held button changes nothing until a frame with it
    // released.
    changeShot();   // still held: nothing more
    EXPECT_EQ(progress.selectedShot, MagicalShot);
    input.shotChangeHeld = 0;
    changeShot();
    EXPECT_EQ(actionLatches.shotChange, 0);
    input.shotChangeHeld = 1;
    changeShot();   // 2 wraps to 0
    EXPECT_EQ(progress.selectedShot, BlazeShot);
    // Two successful changes at two sounds each make four.
    EXPECT_EQ(countSound("se_change.wav"), 4);
}

// With only Blaze learned there is nowhere to go: the latch is still set and the pending shot
// still cleared, but nothing is shown or played.
TEST_F(Shots, ChangingWithOneShotLearnedDoesNothing) {
    player.shotPending = 1;
    input.shotChangeHeld = 1;
    changeShot();
    EXPECT_EQ(progress.selectedShot, BlazeShot);
    EXPECT_EQ(player.shotPending, 0);
    EXPECT_EQ(actionLatches.shotChange, 1);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(effectCount, 0);
}

// Starting at x 156 with speed 8, the shot stays active for exactly 18 updates and ends at 156 +
// 18*8 = 300 with range 0. Its animation advances one step every two updates, 9 steps in all; the
// 19th update frees the slot.
TEST_F(Shots, AShotFliesItsRangeAndAnimates) {
    fireShot(BlazeShot);   // range 18
    const int firstFrame = playerShots[0].frame;
    for (int frame = 1; frame <= 18; ++frame) {
        updateShots();
        ASSERT_EQ(playerShots[0].active, 1) << frame;
    }
    EXPECT_EQ(playerShots[0].x, 156 + 18 * 8);
    EXPECT_EQ(playerShots[0].range, 0);
    EXPECT_EQ(playerShots[0].frame, (firstFrame + 9) % 6);
    updateShots();
    EXPECT_EQ(playerShots[0].active, 0);
    EXPECT_EQ(playerShotCount, 0);
}

// The wall is at column 10, row 5. The shot ends on the update that brings its centre into column
// 10, leaving a SmallHit with duration 8 and param 1.
TEST_F(Shots, AShotEndsOnAWallWithASmallHit) {
    codeAt(10, 5) = WallCell;
    PlayerShot& s = placeShot(BlazeShot, 318, 170, DirRight);
    updateShots();
    EXPECT_EQ(s.active, 1);   // centre 318: still in column 9
    updateShots();            // centre 326: column 10
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(playerShotCount, 0);
    auto hit = effectsOf(SmallHit);
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0].x, 314);
    EXPECT_EQ(hit[0].y, 158);
    EXPECT_EQ(hit[0].duration, 8);
    EXPECT_EQ(hit[0].angle, 0.0);
    EXPECT_EQ(hit[0].param, 1);
}

// Neither a one-way floor nor an empty cell stops a shot or spawns an effect.
TEST_F(Shots, OneWayFloorsAndEmptyCellsLetShotsPass) {
    codeAt(10, 5) = OneWayFloor;
    placeShot(BlazeShot, 330, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 0);
    EXPECT_EQ(effectCount, 0);
}

// Top-left -25 or 2417 on x, and -25 or 1489 on y, are outside the world. Such a shot is reported
// as ended, with no effect and no sound.
TEST_F(Shots, LeavingTheWorldIsSilent) {
    for (auto [x, y] : {std::pair{-25.0, 100.0}, {2417.0, 100.0}, {100.0, -25.0}, {100.0, 1489.0}}) {
        placeShot(BlazeShot, 0, 0, DirRight);
        playerShots[0].x = x;
        playerShots[0].y = y;
        EXPECT_EQ(shotHitsWorld(0), 1) << x << " " << y;
    }
    // The far edge itself, (2416, 1488), still counts as inside.
    placeShot(BlazeShot, 0, 0, DirRight);
    playerShots[0].x = 2416;
    playerShots[0].y = 1488;
    EXPECT_EQ(shotHitsWorld(0), 0);
    EXPECT_EQ(effectCount, 0);
    EXPECT_TRUE(sounds().empty());
}

// While pendingFade is set, shotHitsWorld lets the shot through a plain wall and leaves a
// breakable 76 unbroken, even with BreakPower.
TEST_F(Shots, BeforeAFadeShotsPassThroughWalls) {
    codeAt(10, 5) = WallCell;
    codeAt(11, 5) = 76;
    own(BreakPower);
    pendingFade = 2;
    placeShot(BlazeShot, 330, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 0);
    playerShots[0].x += 32;
    EXPECT_EQ(shotHitsWorld(0), 0);
    EXPECT_EQ(codeAt(11, 5), 76);
    EXPECT_EQ(effectCount, 0);
}

// pipeExit gives the outgoing direction for an incoming one, using the Dir values 2, 4, 6 and 8
// named in the header; 0 means the side is closed.
TEST_F(Shots, PipesTurnShotsByTheirShape) {
    const int none = 0;
    const int table[6][4] = {
        // incoming 2, 4, 6, 8
        {none, DirDown, none, DirRight},   // 57
        {none, none, DirDown, DirLeft},    // 58
        {DirRight, DirUp, none, none},     // 59
        {DirLeft, none, DirUp, none},      // 60
        {none, DirLeft, DirRight, none},   // 61
        {DirDown, none, none, DirUp},      // 62
    };
    const int dirs[] = {DirDown, DirLeft, DirRight, DirUp};
    for (int code = 57; code <= 62; ++code)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(pipeExit(code, dirs[k]), table[code - 57][k]) << code << " " << dirs[k];
    // Codes outside 57 to 62, including the neighbours 56 and 63, are not pipes and give 0.
    for (int code : {0, 51, 56, 63, 120}) EXPECT_EQ(pipeExit(code, DirRight), 0);
}

// The centre 327.5+12 lies in pipe cell (10, 10), so the shot turns down and is moved to the
// centre of the cell below. That gives top-left (11*32+16-12 ... 10*32+16-12, 11*32+16-12) = (324,
// 356), with the BlockMade effect at that centre, (336, 368).
TEST_F(Shots, ACornerPipeTurnsTheShotAndLengthensItsRange) {
    codeAt(10, 10) = 57;   // right and bottom open: a left-going shot turns down
    PlayerShot& s = placeShot(BlazeShot, 340, 340, DirLeft);
    s.x = 327.5;
    s.range = 5;
    EXPECT_EQ(shotHitsWorld(0), 0);
    EXPECT_EQ(s.x, 324);
    EXPECT_EQ(s.y, 356);
    EXPECT_EQ(s.vx, 0.0);
    EXPECT_EQ(s.vy, 8.0);
    EXPECT_DOUBLE_EQ(s.angle, kPi / 2);
    EXPECT_EQ(s.dir, DirDown);
    // Passing a pipe adds 10 frames of range for Blaze (5 to 15), 20 for Gravity and 30 for
    // Magical.
    EXPECT_EQ(s.range, 15);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"se_pipe.wav"}));
    auto away = effectsOf(WarpAway), made = effectsOf(BlockMade);
    ASSERT_EQ(away.size(), 1u);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(away[0].x, 339);   // the old position truncated, plus 12
    EXPECT_EQ(away[0].y, 340);
    EXPECT_EQ(made[0].x, 336);
    EXPECT_EQ(made[0].y, 368);
    // The Magical shot gains 30 frames; an up-going one turns right.
    codeAt(20, 10) = 57;
    PlayerShot& m = placeShot(MagicalShot, 656, 340, DirUp);
    m.range = 1;
    // The up-going Magical shot enters at (20, 10) and leaves to the right, placed at the next
    // cell's centre (688, 336) minus 12: (676, 324). Its range goes from 1 to 31.
    EXPECT_EQ(redirectShotInPipe(57, 20, 10, 0), 1);
    EXPECT_EQ(m.x, 676);
    EXPECT_EQ(m.y, 324);
    EXPECT_EQ(m.vx, 4.0);
    EXPECT_EQ(m.vy, 0.0);
    EXPECT_EQ(m.angle, 0.0);
    EXPECT_EQ(m.range, 31);
}

// In straight pipe 61 the shot is moved one cell on, to the centre of (11, 10) minus 12 = (356,
// 324), keeping its speed and its stray vy. Gravity gains 20 frames, 3 to 23.
TEST_F(Shots, AStraightPipeOnlyLengthensTheRange) {
    codeAt(10, 10) = 61;
    PlayerShot& s = placeShot(GravityShot, 330, 336, DirRight);
    s.vy = 0.25;   // left alone in a straight pipe
    s.range = 3;
    EXPECT_EQ(shotHitsWorld(0), 0);
    EXPECT_EQ(s.x, 356);
    EXPECT_EQ(s.y, 324);
    EXPECT_EQ(s.vx, 6.0);
    EXPECT_EQ(s.vy, 0.25);
    EXPECT_EQ(s.range, 23);
    codeAt(10, 12) = 62;
    PlayerShot& u = placeShot(BlazeShot, 336, 400, DirUp);
    EXPECT_EQ(shotHitsWorld(0), 0);
    // The up-going shot in vertical pipe 62 at row 12 moves to row 11: (336-12, 368-12) = (324,
    // 356), with angle -kPi/2.
    EXPECT_EQ(u.x, 324);
    EXPECT_EQ(u.y, 356);
    EXPECT_EQ(u.vy, -8.0);
    EXPECT_DOUBLE_EQ(u.angle, -kPi / 2);
}

// Hitting pipe 57 on its closed left side ends the shot like a wall: it leaves a SmallHit, its
// direction is unchanged, and no pipe sound plays.
TEST_F(Shots, AClosedPipeSideIsAWall) {
    codeAt(10, 10) = 57;
    PlayerShot& s = placeShot(BlazeShot, 330, 340, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);
    EXPECT_EQ(s.dir, DirRight);
    EXPECT_EQ(effectsOf(SmallHit).size(), 1u);
    EXPECT_EQ(countSound("se_pipe.wav"), 0);
}

TEST_F(Shots, ShotsPassAPipeChainBothWays) {
    // A U-turn: in going right on row 10, down column 10, out going left on row 12.
    codeAt(10, 10) = 58;   // left and bottom: 6 -> 2, 8 -> 4
    codeAt(10, 11) = 62;   // straight vertical
    codeAt(10, 12) = 60;   // left and top: 2 -> 4, 6 -> 8
    // Flies a hand-placed Blaze shot with range 10 for up to the given frames, stopping early if
    // it ends, and gives a copy of it.
    auto fly = [&](int cx, int cy, int dir, int frames) {
        PlayerShot& s = placeShot(BlazeShot, cx, cy, dir);
        s.range = 10;
        for (int f = 0; f < frames && s.active; ++f) updateShots();
        return s;
    };
    // Entering at row 10 centre (336), the shot turns down in 58, passes 62, and turns left in 60,
    // leaving on row 12 centre (400) and heading left of x 320.
    PlayerShot there = fly(260, 336, DirRight, 20);
    EXPECT_EQ(there.dir, DirLeft);
    EXPECT_EQ(there.vx, -8.0);
    EXPECT_EQ(static_cast<int>(there.y) + 12, 32 * 12 + 16);
    EXPECT_LT(there.x, 320);
    EXPECT_EQ(countSound("se_pipe.wav"), 3);
    // Three passages of 10 frames each, 20 frames flown.
    EXPECT_EQ(there.range, 10 + 30 - 20);
    // The reverse trip starts on row 12, turns up in 60 and left in 58, and ends on row 10; three
    // more pipe sounds make six.
    PlayerShot back = fly(260, 400, DirRight, 20);
    EXPECT_EQ(back.dir, DirLeft);
    EXPECT_EQ(static_cast<int>(back.y) + 12, 32 * 10 + 16);
    EXPECT_EQ(countSound("se_pipe.wav"), 6);
}

// The switch at (10, 5) is code 66, which toggles group 0, and the chain cell at (3, 3) is in that
// group.
TEST_F(Shots, MagicalShotsWorkMagicBlocksWithTheChainRing) {
    codeAt(10, 5) = 66;
    codeAt(3, 3) = 39;
    // Without the ring it ends as on a wall; even with CreatePower no block is made.
    own(CreatePower);
    placeShot(MagicalShot, 330, 170, DirRight);
    // Without ChainRing the Magical shot ends with a SmallHit as on a wall. CreatePower adds no
    // block here, because the struck cell is a switch, not a wall.
    EXPECT_EQ(shotHitsWorld(0), 1);
    EXPECT_EQ(codeAt(3, 3), 39);
    EXPECT_EQ(codeAt(9, 5), 0);
    EXPECT_EQ(effectsOf(SmallHit).size(), 1u);
    own(ChainRing);
    placeShot(MagicalShot, 330, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);
    // With ChainRing the switch flips group 0, and a BigBurst appears at the shot's top-left
    // (330-12, 170-12) = (318, 158) with one se_magicblock.wav.
    EXPECT_EQ(codeAt(3, 3), 73);
    EXPECT_EQ(codeAt(9, 5), 0);
    auto worked = effectsOf(BigBurst);
    ASSERT_EQ(worked.size(), 1u);
    EXPECT_EQ(worked[0].x, 318);
    EXPECT_EQ(worked[0].y, 158);
    EXPECT_EQ(worked[0].duration, 20);
    EXPECT_EQ(countSound("se_magicblock.wav"), 1);
}

// The block lands at (9, 5), in front of the wall, only when CreatePower is owned; each call also
// leaves one SmallHit.
TEST_F(Shots, MagicalShotsCreateBlocksInFrontOfWalls) {
    codeAt(10, 5) = WallCell;
    placeShot(MagicalShot, 330, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);
    EXPECT_EQ(codeAt(9, 5), 0);   // not without CreatePower
    own(CreatePower);
    placeShot(MagicalShot, 330, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);
    EXPECT_EQ(codeAt(9, 5), BlockCell);
    EXPECT_EQ(timedBlockCount, 1);
    EXPECT_EQ(effectsOf(SmallHit).size(), 2u);   // the shot itself ended as on a wall
}

// Without ImpactPower the Gravity shot just ends. With it the wall is pushed two cells, to column
// 12, tile included.
TEST_F(Shots, GravityShotsPushWithImpactPower) {
    codeAt(10, 5) = WallCell;
    tileAt(10, 5) = 29;
    placeShot(GravityShot, 330, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);
    EXPECT_EQ(codeAt(10, 5), WallCell);
    own(ImpactPower);
    placeShot(GravityShot, 330, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);
    EXPECT_EQ(codeAt(10, 5), 0);
    EXPECT_EQ(codeAt(12, 5), WallCell);
    EXPECT_EQ(tileAt(12, 5), 29);
    // A pipe hit from a closed side is pushed too.
    codeAt(20, 5) = 57;
    placeShot(GravityShot, 650, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);
    EXPECT_EQ(codeAt(20, 5), 0);
    EXPECT_EQ(codeAt(22, 5), 57);
}

// Without BreakPower the 76 stays and the shot leaves only a SmallHit. With it, the wall breaks
// with one se_blockbreak.wav.
TEST_F(Shots, BlazeShotsBreakWallsWithBreakPower) {
    codeAt(10, 5) = 76;
    placeShot(BlazeShot, 330, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);
    EXPECT_EQ(codeAt(10, 5), 76);
    EXPECT_EQ(effectsOf(SmallHit).size(), 1u);
    own(BreakPower);
    placeShot(BlazeShot, 330, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);
    EXPECT_EQ(codeAt(10, 5), 0);
    EXPECT_EQ(countSound("se_blockbreak.wav"), 1);
    auto broken = effectsOf(WallBroken);
    ASSERT_EQ(broken.size(), 1u);
    // The WallBroken position is only bounded: 8 to 16 pixels past the shot's top-left (318, 158)
    // on each axis.
    EXPECT_GE(broken[0].x, 318 + 8);
    EXPECT_LE(broken[0].x, 318 + 16);
    EXPECT_GE(broken[0].y, 158 + 8);
    EXPECT_LE(broken[0].y, 158 + 16);
    EXPECT_EQ(broken[0].duration, 16);
    // Other shots do not break walls.
    codeAt(10, 5) = 76;
    // A Gravity shot leaves the 76 standing even with BreakPower owned.
    placeShot(GravityShot, 330, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);
    EXPECT_EQ(codeAt(10, 5), 76);
}

// With BlastPower, every Blaze shot that ends sets off a blast: one BlastEffect and one
// se_blast.wav per shot.
TEST_F(Shots, WithBlastPowerTheBlastBreaksTheWalls) {
    codeAt(10, 5) = 76;
    codeAt(11, 5) = 76;
    own(BlastPower);
    placeShot(BlazeShot, 330, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);   // no BreakPower: the blast breaks nothing
    EXPECT_EQ(codeAt(10, 5), 76);
    EXPECT_EQ(effectsOf(SmallHit).size(), 1u);
    EXPECT_EQ(effectsOf(BlastEffect).size(), 1u);
    EXPECT_EQ(countSound("se_blast.wav"), 1);
    EXPECT_EQ(countSound("se_blockbreak.wav"), 0);
    // With BreakPower as well, the blast breaks both walls at columns 10 and 11, with a single
    // se_blockbreak.wav.
    own(BreakPower);
    placeShot(BlazeShot, 330, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);
    EXPECT_EQ(codeAt(10, 5), 0);
    EXPECT_EQ(codeAt(11, 5), 0);
    EXPECT_EQ(effectsOf(SmallHit).size(), 2u);   // a wall hit, not a direct break
    EXPECT_EQ(countSound("se_blockbreak.wav"), 1);
    EXPECT_EQ(countSound("se_blast.wav"), 2);
    // A blast goes off wherever a Blaze shot ends, not only on breakable walls.
    codeAt(20, 5) = WallCell;
    placeShot(BlazeShot, 650, 170, DirRight);
    EXPECT_EQ(shotHitsWorld(0), 1);
    EXPECT_EQ(countSound("se_blast.wav"), 3);
}

}  // namespace
