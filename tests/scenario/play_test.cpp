// Playing a floor through the headless game: walking, jumping, dropping, springs, deaths,
// the retry, doors and the debug start. Figures follow the movement rules frame by frame.
#include <gtest/gtest.h>

#include <random>

#include "scenario/world.h"

using namespace scenario;

namespace {

// Runs a debug start on a floor for P play frames with the script, and returns the dump.
std::string playFor(const std::string& floor, int entry, const PlayScript& script, int p,
                    const std::string& playerData = "") {
    auto base = makeWorld("play", debugStart(floor, entry, playerData));
    auto run = runHeadless(base, script.text(), "--frames " + std::to_string(framesAfterPlay(p)));
    std::filesystem::remove_all(base);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(field(run.dump, "frames"), framesAfterPlay(p));
    return run.dump;
}

TEST(Play, WalkingSpeedsUpToItsTopSpeed) {
    // 0.5 per frame up to 3.75: 0.5 + 1 + ... + 3.5 + 3 * 3.75 = 25.25 pixels in 10 frames.
    std::string dump = playFor("003", 0, PlayScript().play(10, "right"), 10);
    EXPECT_DOUBLE_EQ(real(dump, "x"), 112 + 25.25);
    EXPECT_DOUBLE_EQ(real(dump, "vx"), 3.75);
    // Low traction: 0.14 per frame.
    dump = playFor("002", 0, PlayScript().play(10, "right"), 10);
    EXPECT_NEAR(real(dump, "vx"), 1.4, 1e-9);
    EXPECT_NEAR(real(dump, "x"), 176 + 0.14 * 55, 1e-9);
    // Letting go stops in steps of 0.5.
    dump = playFor("003", 0, PlayScript().play(10, "right").play(3, "-"), 13);
    EXPECT_DOUBLE_EQ(real(dump, "vx"), 2.25);
}

TEST(Play, IceKeepsTheSpeedWhenTheDirectionIsLetGo) {
    // Floor 3's ice runs from column 10: both feet are on it from frame 55 at x 302.25.
    std::string dump = playFor("003", 0, PlayScript().play(56, "right").play(10, "-"), 66);
    EXPECT_DOUBLE_EQ(real(dump, "vx"), 3.75);
    EXPECT_DOUBLE_EQ(real(dump, "x"), 112 + 25.25 + 3.75 * 56);
}

TEST(Play, HeldDashChainsItsSteps) {
    // The floor start holds the dash for a frame; the dash starts in frame 2 and speeds up by
    // 1.0 a frame to 6.5 from frame 3, so by frame 30 it has covered 1 + ... + 6 + 21 * 6.5.
    std::string dump = playFor("003", 0, PlayScript().play(30, "a"), 30, "全アイテムON=1\r\n");
    EXPECT_EQ(field(dump, "dashState"), 1);   // a second step began in frame 25
    EXPECT_DOUBLE_EQ(real(dump, "vx"), 6.5);
    EXPECT_DOUBLE_EQ(real(dump, "x"), 112 + 21 + 6.5 * 21);
    // Without the hover dash nothing happens.
    dump = playFor("003", 0, PlayScript().play(30, "a"), 30);
    EXPECT_EQ(field(dump, "dashState"), 0);
    EXPECT_DOUBLE_EQ(real(dump, "x"), 112);
}

TEST(Play, JumpHeightsFollowTheJumpSpeed) {
    struct Case {
        const char* floor;
        std::string playerData;
        int apexFrame;
        double apexY;
    } cases[] = {
        {"001", "", 17, 1344 - 112.2},                          // -13: rises 13 + 12.2 + ... + 0.2
        {"001", "ジャンプアップON=1\r\n", 19, 1344 - 148.2},     // -15 with the Jump Up
        {"003", "", 14, 1344 - 81.2},                            // -11 on a weak-jump floor
    };
    for (const Case& c : cases) {
        // The first frame lets go of the buttons held through the floor's start.
        std::string dump = playFor(c.floor, 0, PlayScript().play(1, "-").play(c.apexFrame, "z"),
                                   1 + c.apexFrame, c.playerData);
        EXPECT_NEAR(real(dump, "y"), c.apexY, 1e-9) << c.floor << c.playerData;
        EXPECT_EQ(field(dump, "inAir"), 1);
        EXPECT_GT(real(dump, "vy"), 0.0);   // falling from the next frame
    }
}

TEST(Play, AJumpLandsAfterItsAirTime) {
    // Held all the way, a -13 jump from the ground lands in its 34th frame.
    std::string dump = playFor("001", 0, PlayScript().play(1, "-").play(33, "z"), 34);
    EXPECT_EQ(field(dump, "inAir"), 1);
    dump = playFor("001", 0, PlayScript().play(1, "-").play(34, "z"), 35);
    EXPECT_EQ(field(dump, "inAir"), 0);
    EXPECT_EQ(field(dump, "py"), 1344);
}

TEST(Play, LettingGoOfJumpEndsTheRise) {
    // Frame 1 rises 13; frame 2, released, only 0.8; then gravity.
    std::string dump = playFor("001", 0, PlayScript().play(1, "-").play(1, "z").play(2, "-"), 4);
    EXPECT_NEAR(real(dump, "y"), 1344 - 13.8, 1e-9);
    EXPECT_NEAR(real(dump, "vy"), 0.8, 1e-9);
}

TEST(Play, DownAndJumpDropThroughALedge) {
    // Entry 1 of floor 3 stands on a one-way ledge of row 40; the ground is row 44.
    std::string dump = playFor("003", 1, PlayScript().play(1, "-").play(1, "down+z").play(40, "-"), 42);
    EXPECT_EQ(field(dump, "inAir"), 0);
    EXPECT_EQ(field(dump, "py"), 1344);
    dump = playFor("003", 1, PlayScript().play(1, "-").play(1, "z").play(40, "-"), 42);
    EXPECT_EQ(field(dump, "py"), 1216);   // a plain jump lands back on the ledge
}

TEST(Play, ASpringLaunchesWithoutJump) {
    // Entry 2 of floor 3 stands on a spring: -15 + 2 on this weak-jump floor, never cut short.
    std::string dump = playFor("003", 2, PlayScript().play(17, "-"), 17);
    EXPECT_NEAR(real(dump, "y"), 1344 - 112.2, 1e-9);
}

TEST(Play, SpikesKillAndTheGameOverOffersARetry) {
    // Walking right from x 112, both feet are over the spikes of columns 30 and 31 at frame 226.
    std::string dump = playFor("003", 0, PlayScript().play(225, "right"), 225);
    EXPECT_EQ(field(dump, "dead"), 0);
    dump = playFor("003", 0, PlayScript().play(226, "right"), 226);
    EXPECT_EQ(field(dump, "dead"), 1);
    EXPECT_EQ(field(dump, "deathCount"), 1);
    EXPECT_EQ(field(dump, "gameOverCounter"), 1);
    dump = playFor("003", 0, PlayScript().play(226, "right").play(9, "z"), 235);
    EXPECT_EQ(field(dump, "dead"), 1);   // too early: the picture comes with the 11th frame
    EXPECT_EQ(field(dump, "gameOverCounter"), 10);

    auto base = makeWorld("retry", debugStart("003", 0));
    auto run = runHeadless(base, PlayScript().play(226, "right").play(9, "-").play(1, "z").play(200, "-").text(),
                           "--frames 600");
    std::filesystem::remove_all(base);
    EXPECT_EQ(field(run.dump, "dead"), 0);
    EXPECT_EQ(field(run.dump, "deathCount"), 1);
    EXPECT_EQ(field(run.dump, "startPoint"), 0);
    EXPECT_DOUBLE_EQ(real(run.dump, "x"), 112);
}

TEST(Play, TheClockAndGivingUpKill) {
    // One time unit: 61 frames, then the player dies in the next frame.
    std::string dump = playFor("004", 0, PlayScript().play(61, "-"), 61);
    EXPECT_EQ(field(dump, "timeLeft"), 0);
    EXPECT_EQ(field(dump, "dead"), 0);
    dump = playFor("004", 0, PlayScript().play(62, "-"), 62);
    EXPECT_EQ(field(dump, "dead"), 1);
    // Jump, shot, shot change and dash together.
    dump = playFor("001", 0, PlayScript().play(1, "z+x+c+a"), 1);
    EXPECT_EQ(field(dump, "dead"), 1);
    EXPECT_EQ(field(dump, "life"), 0);
}

TEST(Play, DoorsLinkFloorsBothWays) {
    // Floor 1 entry 1 has door 0 (to floor 2 entry 0) one cell to its right; floor 2 entry 0
    // has door 1 (to floor 1 entry 1) beside it, on a low-traction floor.
    auto base = makeWorld("doors", debugStart("001", 1));
    auto run = runHeadless(base, "99 -\n25 right\n12 -\n1 up\n100 -\n12 right\n20 -\n1 up\n100 -\n",
                           "--frames 500 --shot 258:" + (base / "card.png").string());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.dump.find("\"mapName\":\"001\""), std::string::npos);
    EXPECT_EQ(field(run.dump, "startPoint"), 1);
    auto links = numbers(run.dump, "doorLinks");
    ASSERT_GE(links.size(), 8u);
    EXPECT_EQ(std::vector<long long>(links.begin(), links.begin() + 8),
              (std::vector<long long>{2, 2, 0, 0, 1, 1, -1, -1}));
    EXPECT_EQ(field(run.dump, "slotNumber"), -1);   // a debug start never saves
    std::filesystem::remove_all(base);
}

// One cell to the right on the low-traction floor 2: 12 frames of Right and 20 to slow down.
std::string stepRightAndUp() { return "12 right\n20 -\n1 up\n"; }

TEST(Play, TheRecoveryCubeRefillsMagic) {
    auto base = makeWorld("recover", debugStart("002", 1));
    auto run = runHeadless(base, "99 -\n18 -\n" + stepRightAndUp() + "100 -\n", "--frames 400");
    std::filesystem::remove_all(base);
    EXPECT_EQ(field(run.dump, "mp"), 16);   // from none to the maximum the debug file set
    EXPECT_EQ(field(run.dump, "life"), 1);
    EXPECT_EQ(field(run.dump, "pendingAction"), 0);
}

TEST(Play, TheCheckCubeBecomesTheRestartPoint) {
    // Use the check cube beside entry 2, give up, retry: the floor restarts on the cube with
    // 30 time units less than its limit of 120.
    auto base = makeWorld("check", debugStart("002", 2));
    auto run = runHeadless(base, "99 -\n18 -\n" + stepRightAndUp() + "5 -\n1 z+x+c+a\n30 -\n1 z\n150 -\n",
                           "--frames 500");
    std::filesystem::remove_all(base);
    EXPECT_EQ(field(run.dump, "startPoint"), 4);
    EXPECT_EQ(field(run.dump, "deathCount"), 1);
    EXPECT_EQ(field(run.dump, "dead"), 0);
    EXPECT_DOUBLE_EQ(real(run.dump, "x"), 32 * 19 - 16);
    // 247 play frames have run on the reloaded floor: four time units of 61 frames.
    EXPECT_EQ(field(run.dump, "timeLeft"), 90 - 4);
}

TEST(Play, TheSwitchAndABoxOnTheWayRight) {
    // Floor 1 from entry 2: walking right takes the switch (column 14), then opens the box of
    // column 18 with the one key held; Decide closes its window.
    auto base = makeWorld("box", debugStart("001", 2, "所持鍵数=1\r\n"));
    auto run = runHeadless(base, "99 -\n140 right\n1 z\n60 -\n", "--frames 330");
    std::filesystem::remove_all(base);
    EXPECT_EQ(field(run.dump, "maxMp"), 17);   // the box held a Magic Up
    EXPECT_EQ(field(run.dump, "keyCount"), 0);
    auto found = numbers(run.dump, "floorProgress");
    ASSERT_GE(found.size(), 3u);
    EXPECT_EQ(std::vector<long long>(found.begin(), found.begin() + 3), (std::vector<long long>{1, 0, 1}));
    EXPECT_EQ(numbers(run.dump, "boxContent")[0], 7);
}

TEST(Play, LiftsCarryAndBlinkingLiftsDropThePlayer) {
    // Floor 5: entry 0 stands over a lift moving right, entry 1 over one moving up, entry 2
    // over a blinking lift (seen for 120 of every 240 frames).
    std::string dump = playFor("005", 0, PlayScript().play(30, "-"), 30);
    EXPECT_EQ(field(dump, "ridingLift"), 0);
    EXPECT_DOUBLE_EQ(real(dump, "x"), 112 + 2 * 30);
    // Riding up, the player is put on the lift's top and then carried a step with it.
    dump = playFor("005", 1, PlayScript().play(30, "-"), 30);
    EXPECT_DOUBLE_EQ(real(dump, "y"), 1280 - 2 * 30 - 2);
    dump = playFor("005", 2, PlayScript().play(100, "-"), 100);
    EXPECT_EQ(field(dump, "py"), 1280);   // still held up
    dump = playFor("005", 2, PlayScript().play(160, "-"), 160);
    EXPECT_EQ(field(dump, "ridingLift"), -1);
    EXPECT_EQ(field(dump, "py"), 1344);   // fell through to the ground
}

TEST(Play, EachPickupKindIsCollected) {
    // Walking right from entry 3 over small and large magic, the infinity star and time.
    std::string dump = playFor("005", 3, PlayScript().play(34, "right"), 34);
    EXPECT_EQ(field(dump, "mp"), 15);          // 5 + 10 so far
    dump = playFor("005", 3, PlayScript().play(80, "right"), 80);
    EXPECT_EQ(field(dump, "mp"), 16);          // the star fills it to the maximum
    EXPECT_EQ(field(dump, "infiniteMp"), 1);
    EXPECT_EQ(field(dump, "timeLeft"), 300 + 10 - 1);   // one time unit of 61 frames has passed
}

TEST(Play, ATakenSwitchStaysTakenWhenTheFloorIsReloaded) {
    // Take floor 1's switch walking right from entry 2, give up, retry: the reloaded floor
    // keeps the switch's changes (its switch cells at row 34 from column 26 are rewritten).
    auto base = makeWorld("switch", debugStart("001", 2));
    auto run = runHeadless(base, "99 -\n40 right\n60 -\n1 z+x+c+a\n40 -\n1 z\n200 -\n", "--frames 600");
    std::filesystem::remove_all(base);
    EXPECT_EQ(field(run.dump, "deathCount"), 1);
    EXPECT_EQ(field(run.dump, "dead"), 0);
    auto found = numbers(run.dump, "floorProgress");
    ASSERT_GE(found.size(), 1u);
    EXPECT_EQ(found[0], 1);
    auto codes = numbers(run.dump, "codeGrid");
    ASSERT_EQ(codes.size(), 78u * 48u);
    const int row = 34;
    EXPECT_EQ(codes[48 * 26 + row], 120);   // a switch block
    EXPECT_EQ(codes[48 * 27 + row], 50);    // a ledge
    EXPECT_EQ(codes[48 * 28 + row], 51);    // a wall
    EXPECT_EQ(codes[48 * 29 + row], 0);     // the barrier opened
}

TEST(Play, TheDebugFileSetsThePlayer) {
    std::string dump = playFor("002", 3, PlayScript().play(1, "-"), 1,
                               "全アイテムON=1\r\nエアダッシュON=0\r\n所持コイン数=12\r\n");
    auto flags = numbers(dump, "abilityFlags");
    ASSERT_EQ(flags.size(), 24u);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(flags[i], (i == 1 || i == 16) ? 0 : 1) << i;
    EXPECT_EQ(field(dump, "coinCount"), 12);
    EXPECT_EQ(field(dump, "startPoint"), 3);
    EXPECT_EQ(field(dump, "floorIndex"), 1);

    // Abilities one by one: a key that is there sets or clears its ability, others stay.
    dump = playFor("002", 0, PlayScript().play(1, "-"), 1,
                   "全アイテムON=1\r\nトゥルーアイON=0\r\n");
    flags = numbers(dump, "abilityFlags");
    EXPECT_EQ(flags.at(8), 0);    // True Eye
    EXPECT_EQ(flags.at(2), 1);    // Break Power, not named
    dump = playFor("002", 0, PlayScript().play(1, "-"), 1, "ホバーダッシュON=1\r\nブレイクパワーON=1\r\n");
    flags = numbers(dump, "abilityFlags");
    for (int i = 0; i < 24; ++i) EXPECT_EQ(flags.at(i), (i == 0 || i == 2) ? 1 : 0) << i;
}

TEST(Play, RandomInputKeepsThePoolsConsistent) {
    std::mt19937 rng(99);
    const char* keys[] = {"-", "left", "right", "z", "x", "c", "a", "up", "down", "left+z", "right+a", "down+z", "s"};
    std::string script = "99 -\n";
    for (int i = 0; i < 400; ++i) script += std::to_string(1 + rng() % 12) + " " + keys[rng() % 13] + "\n";
    for (const char* floor : {"001", "003"}) {
        auto base = makeWorld("soak", debugStart(floor, 0, "全アイテムON=1\r\n"));
        auto run = runHeadless(base, script, "--frames 1500");
        std::filesystem::remove_all(base);
        EXPECT_EQ(run.exitCode, 0) << floor;
        EXPECT_EQ(field(run.dump, "frames"), 1500) << floor;
        EXPECT_EQ(field(run.dump, "effectCount"), field(run.dump, "effects")) << floor;
        EXPECT_EQ(field(run.dump, "timedBlockCount"), field(run.dump, "timedBlocks")) << floor;
        EXPECT_EQ(field(run.dump, "playerShotCount"), field(run.dump, "playerShots")) << floor;
    }
}

}  // namespace
