// Shots played through the headless game on the shot test floors 10..14: firing for MP, pipes,
// chain switches, warp blocks, breakable walls and blasts, pushed and created blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/world.h"

using namespace scenario;

namespace {

constexpr const char* kAllItems = "全アイテムON=1\r\n";
constexpr const char* kGravity = "グラヴィティショットLV=1\r\n";
constexpr const char* kMagical = "マジカルショットLV=1\r\n";
constexpr int kRecoveryFadeSamples = 18;   // two white fades of 9 frames each

struct Outcome {
    std::string dump;
    std::vector<std::string> sounds;
    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& s : sounds) n += s == name ? 1 : 0;
        return n;
    }
    long long code(int col, int row) const { return numbers(dump, "codeGrid").at(48 * col + row); }
    long long tile(int col, int row) const { return numbers(dump, "tileGrid").at(48 * col + row); }
};

// Every start marker of these floors has a recovery cube on its right: six frames of Right,
// six to stop (18 pixels on), then Up refills the MP through two fades. The player then stands
// at x = 32 * column + 2, facing right; shots leave along the marker's row.
PlayScript refillMagic() {
    PlayScript script;
    script.play(6, "right").play(6, "-").play(1, "up").raw(std::to_string(kRecoveryFadeSamples) + " -\n");
    return script;
}
constexpr int kRefillFrames = 13;

// Runs a debug start for P play frames (recovery fades counted apart) and reads the sound log.
Outcome playFloor(const std::string& floor, int entry, const PlayScript& script, int p,
                  const std::string& playerData, bool refilled = true) {
    auto base = makeWorld("shotplay", debugStart(floor, entry, playerData));
    const long frames = framesAfterPlay(p) + (refilled ? kRecoveryFadeSamples : 0);
    auto run = runHeadless(base, script.text(), "--frames " + std::to_string(frames));
    std::filesystem::remove_all(base);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(field(run.dump, "frames"), frames);
    Outcome out{run.dump, {}};
    size_t at = 0;
    while (at < run.sounds.size()) {
        size_t end = run.sounds.find('\n', at);
        if (end == std::string::npos) end = run.sounds.size();
        std::string line = run.sounds.substr(at, end - at);
        size_t space = line.find_last_of(" \t");
        if (!line.empty()) out.sounds.push_back(space == std::string::npos ? line : line.substr(space + 1));
        at = end + 1;
    }
    return out;
}

TEST(ShotScenarios, WithoutMagicNothingIsFired) {
    Outcome o = playFloor("010", 0, PlayScript().play(1, "-").play(1, "x").play(5, "-"), 7, "", false);
    EXPECT_EQ(o.count("se_shot01.wav"), 0);
    EXPECT_EQ(field(o.dump, "playerShotCount"), 0);
    EXPECT_EQ(field(o.dump, "mp"), 0);
}

TEST(ShotScenarios, TheRecoveryCubeGivesMagicForShots) {
    PlayScript script = refillMagic();
    script.play(1, "-");
    Outcome o = playFloor("010", 0, script, kRefillFrames + 1, "");
    EXPECT_EQ(field(o.dump, "mp"), 16);
    EXPECT_EQ(real(o.dump, "x"), 32 * 4 + 2);
}

TEST(ShotScenarios, HoldingShotFiresOnce) {
    PlayScript script = refillMagic();
    script.play(60, "x");
    Outcome o = playFloor("010", 0, script, kRefillFrames + 60, "");
    EXPECT_EQ(o.count("se_shot01.wav"), 1);
    EXPECT_EQ(field(o.dump, "mp"), 13);
}

TEST(ShotScenarios, HoldingDashBlocksShots) {
    PlayScript script = refillMagic();
    script.play(30, "a+x");
    Outcome o = playFloor("010", 0, script, kRefillFrames + 30, kAllItems);
    EXPECT_EQ(o.count("se_shot01.wav"), 0);
    EXPECT_EQ(field(o.dump, "mp"), 16);
}

TEST(ShotScenarios, ShotsFollowThePipesToTheWall) {
    // Up through a corner and a straight pipe, right through another corner, into the
    // breakable wall at column 13 of row 39. With every item the Blaze shot explodes there.
    PlayScript script = refillMagic();
    script.play(1, "x").play(60, "-");
    Outcome o = playFloor("010", 0, script, kRefillFrames + 61, kAllItems);
    EXPECT_EQ(o.count("se_shot01.wav"), 1);
    EXPECT_EQ(o.count("se_pipe.wav"), 3);
    EXPECT_EQ(o.count("se_blast.wav"), 1);
    EXPECT_EQ(o.count("se_blockbreak.wav"), 1);
    EXPECT_EQ(o.code(13, 39), 0);
    EXPECT_EQ(o.code(9, 42), 60);   // the pipes stay
    EXPECT_EQ(field(o.dump, "playerShotCount"), 0);
    // Without the upgrades the shot ends on the wall, which stays.
    o = playFloor("010", 0, script, kRefillFrames + 61, "");
    EXPECT_EQ(o.count("se_pipe.wav"), 3);
    EXPECT_EQ(o.count("se_blast.wav"), 0);
    EXPECT_EQ(o.code(13, 39), 76);
}

TEST(ShotScenarios, TheEveryGroupSwitchTogglesAllChainBlocks) {
    std::string data = std::string(kAllItems) + kMagical;
    PlayScript once = refillMagic();
    once.play(1, "c").play(1, "x").play(40, "-");
    Outcome o = playFloor("011", 0, once, kRefillFrames + 42, data);
    EXPECT_EQ(field(o.dump, "selectedShot"), 2);
    EXPECT_EQ(o.count("se_shot03.wav"), 1);
    EXPECT_EQ(o.count("se_magicblock.wav"), 1);
    const long long toggled[] = {73, 39, 74, 40, 75, 41};
    const long long tiles[] = {45, 44, 53, 52, 61, 60};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(o.code(20 + i, 38), toggled[i]) << i;
        EXPECT_EQ(o.tile(20 + i, 38), tiles[i]) << i;
    }
    EXPECT_EQ(o.code(8, 42), 0);    // no block is made in front of a magic block
    EXPECT_EQ(field(o.dump, "mp"), 12);
    // A second shot puts everything back.
    PlayScript twice = once;
    twice.play(1, "x").play(40, "-");
    o = playFloor("011", 0, twice, kRefillFrames + 83, data);
    EXPECT_EQ(o.count("se_magicblock.wav"), 2);
    const long long original[] = {39, 73, 40, 74, 41, 75};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(o.code(20 + i, 38), original[i]) << i;
}

TEST(ShotScenarios, ASwitchTogglesOnlyItsGroup) {
    PlayScript script = refillMagic();
    script.play(1, "c").play(1, "x").play(40, "-");
    Outcome o = playFloor("011", 1, script, kRefillFrames + 42, std::string(kAllItems) + kMagical);
    EXPECT_EQ(o.code(20, 26), 39);
    EXPECT_EQ(o.code(21, 26), 74);
    EXPECT_EQ(o.code(22, 26), 40);
}

TEST(ShotScenarios, WithoutTheChainRingASwitchIsAWall) {
    PlayScript script = refillMagic();
    script.play(1, "c").play(1, "x").play(40, "-");
    Outcome o = playFloor("011", 0, script, kRefillFrames + 42, kMagical);
    EXPECT_EQ(o.count("se_shot03.wav"), 1);
    EXPECT_EQ(o.count("se_magicblock.wav"), 0);
    EXPECT_EQ(o.code(20, 38), 39);
}

TEST(ShotScenarios, TheWarpBlockLiftsThePlayerOntoIt) {
    PlayScript script = refillMagic();
    script.play(1, "c").play(1, "x").play(40, "-");
    std::string data = std::string(kAllItems) + kMagical;
    Outcome o = playFloor("012", 0, script, kRefillFrames + 42, data);
    EXPECT_EQ(real(o.dump, "x"), 32 * 9 - 16);
    EXPECT_EQ(real(o.dump, "y"), 32 * 40);
    EXPECT_EQ(field(o.dump, "inAir"), 0);
    // A wall two cells above the block: nothing happens.
    o = playFloor("012", 1, script, kRefillFrames + 42, data);
    EXPECT_EQ(real(o.dump, "x"), 32 * 4 + 2);
    EXPECT_EQ(real(o.dump, "y"), 32 * 30);
    // Without the Chain Ring the warp block is only a wall.
    o = playFloor("012", 0, script, kRefillFrames + 42, kMagical);
    EXPECT_EQ(real(o.dump, "x"), 32 * 4 + 2);
}

TEST(ShotScenarios, ABlastOpensTheHiddenThingsAroundTheWall) {
    PlayScript script = refillMagic();
    script.play(1, "x").play(30, "-");
    Outcome o = playFloor("013", 0, script, kRefillFrames + 31, kAllItems);
    EXPECT_EQ(o.code(9, 42), 0);
    EXPECT_EQ(o.code(10, 42), 5);
    EXPECT_EQ(o.tile(10, 42), 214);
    EXPECT_EQ(o.code(10, 43), 8);
    EXPECT_EQ(o.code(11, 42), 3);
    EXPECT_EQ(o.code(11, 43), 8);
    EXPECT_EQ(o.code(9, 41), 2);
    EXPECT_EQ(o.code(8, 40), 50);
    EXPECT_EQ(o.code(11, 40), 63);
    EXPECT_EQ(o.code(13, 42), 76);   // out of the blast's reach
    std::vector<long long> links = numbers(o.dump, "doorLinks");
    EXPECT_EQ(links.at(4 * 12 + 0), 0);
    EXPECT_EQ(links.at(4 * 12 + 1), 0);
    EXPECT_EQ(links.at(4 * 12 + 2), -1);
    EXPECT_EQ(numbers(o.dump, "floorHasShop").at(12), 1);
    EXPECT_EQ(o.count("se_blockbreak.wav"), 1);
    EXPECT_EQ(o.count("se_blast.wav"), 1);
    EXPECT_GE(o.count("se_discovery.wav"), 4);
    // Without Break Power the wall stands.
    o = playFloor("013", 0, script, kRefillFrames + 31, "");
    EXPECT_EQ(o.code(9, 42), 76);
    EXPECT_EQ(o.code(10, 42), 82);
    EXPECT_EQ(numbers(o.dump, "doorLinks").at(4 * 12 + 1), -1);
}

TEST(ShotScenarios, GravityShotsPushBlocks) {
    std::string data = std::string(kAllItems) + kGravity;
    PlayScript script = refillMagic();
    script.play(1, "c").play(1, "x").play(30, "-").play(1, "x").play(30, "-");
    Outcome o = playFloor("014", 0, script, kRefillFrames + 64, data);
    EXPECT_EQ(field(o.dump, "selectedShot"), 1);
    EXPECT_EQ(o.count("se_shot02.wav"), 2);
    EXPECT_EQ(o.count("se_push.wav"), 1);   // the second push is blocked by the next block
    EXPECT_EQ(o.code(8, 42), 0);
    EXPECT_EQ(o.code(9, 42), 51);
    EXPECT_EQ(o.tile(9, 42), 29);
    EXPECT_EQ(o.code(10, 42), 51);
    // Two free cells: the block slides two.
    PlayScript one = refillMagic();
    one.play(1, "c").play(1, "x").play(30, "-");
    o = playFloor("014", 2, one, kRefillFrames + 32, data);
    EXPECT_EQ(o.code(8, 20), 0);
    EXPECT_EQ(o.code(9, 20), 0);
    EXPECT_EQ(o.code(10, 20), 51);
}

TEST(ShotScenarios, MagicalShotsMakeBlocksThatVanish) {
    std::string data = std::string(kAllItems) + kMagical;
    PlayScript script = refillMagic();
    script.play(1, "c").play(1, "x").play(60, "-");
    Outcome o = playFloor("014", 1, script, kRefillFrames + 62, data);
    EXPECT_EQ(o.code(9, 30), 120);
    EXPECT_EQ(o.tile(9, 30), 1);
    EXPECT_EQ(field(o.dump, "timedBlockCount"), 1);
    EXPECT_EQ(o.count("se_blockcreate.wav"), 1);
    // The block was made in the shot's 32nd frame and lasts 180 frames.
    script.play(160, "-");
    o = playFloor("014", 1, script, kRefillFrames + 222, data);
    EXPECT_EQ(o.code(9, 30), 0);
    EXPECT_EQ(field(o.dump, "timedBlockCount"), 0);
}

}  // namespace
