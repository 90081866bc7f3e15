// Enemies played through the headless game on the enemy test floors 20..24: traps on their
// rounds, touching the player, a Magical kill leaving a block, a Gravity push and a boss beaten.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scenario/world.h"

using namespace scenario;

namespace {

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

// What the state dump says about the enemy in a pool slot.
struct Seen {
    bool present = false;
    long long life = 0, x = 0, y = 0, facing = 0, pattern = 0;
};

Seen enemyInSlot(const std::string& dump, int slot) {
    Seen s;
    const size_t list = dump.find("\"enemies\":[");
    if (list == std::string::npos) return s;
    const size_t at = dump.find("{\"slot\":" + std::to_string(slot) + ",", list);
    const size_t end = dump.find(']', list);
    if (at == std::string::npos || at > end) return s;
    const std::string entry = dump.substr(at, dump.find('}', at) - at);
    s.present = true;
    s.life = field(entry, "life");
    s.x = field(entry, "x");
    s.y = field(entry, "y");
    s.facing = field(entry, "facing");
    s.pattern = field(entry, "pattern");
    return s;
}

// Runs a debug start for the given presented frames and reads the sound log.
Outcome run(const std::string& floor, const PlayScript& script, long frames,
            const std::string& playerData = "", const std::string& extra = "") {
    auto base = makeWorld("enemies", debugStart(floor, 0, playerData));
    auto r = runHeadless(base, script.text(), "--frames " + std::to_string(frames) + " " + extra);
    std::filesystem::remove_all(base);
    EXPECT_EQ(r.exitCode, 0);
    Outcome out{r.dump, {}};
    std::istringstream log(r.sounds);
    std::string line;
    while (std::getline(log, line)) {
        const size_t space = line.find_last_of(" \t");
        if (!line.empty()) out.sounds.push_back(space == std::string::npos ? line : line.substr(space + 1));
    }
    return out;
}

// Entry 0 of floors 22..24 has a recovery cube on its right: six frames of Right, six to stop,
// then Up refills the MP through two white fades of 9 frames each. The player then stands at
// x = 32 * 4 + 2, facing right.
constexpr int kRefillFades = 18;

// P play frames, plus the frames of the refill's fades when there was one.
Outcome playFor(const std::string& floor, const PlayScript& script, int p,
                const std::string& playerData = "", bool refilled = false) {
    const long frames = framesAfterPlay(p) + (refilled ? kRefillFades : 0);
    Outcome o = run(floor, script, frames, playerData);
    EXPECT_EQ(field(o.dump, "frames"), frames);
    return o;
}

PlayScript refillMagic() {
    PlayScript script;
    script.play(6, "right").play(6, "-").play(1, "up").raw(std::to_string(kRefillFades) + " -\n");
    return script;
}
constexpr int kRefillFrames = 13;

TEST(EnemyScenarios, NeedleTrapsKeepToTheirRounds) {
    // Floor 20. Slot 0 moves sideways at 2 from x 384 between walls at columns 10 and 20: it
    // turns at x 352 in frame 17 and at 608 in frame 146, and is back at 352 in frame 275.
    // Slot 1 goes down at 2 from y 320 between the cells of rows 7 and 13: it turns at 384 in
    // frame 33 and at 256 in frame 98, then every 65 frames (163, 228, ...). Slot 2 crawls clockwise at 4
    // round the room of columns 41..50 from (1440, 224): left wall in frame 25, ceiling in 65,
    // right wall in 122 at x 1568, floor in 162 at y 224, left wall again in 219, ceiling in 259.
    struct Check {
        int frames;
        long long x0, facing0, y1, x2, y2, facing2;
    } checks[] = {
        {17, 352, 1, 354, 1372, 224, -1},
        {146, 608, -1, 352, 1568, 164, 1},
        {275, 352, 1, 350, 1408, 64, 1},
    };
    for (const Check& c : checks) {
        Outcome o = playFor("020", PlayScript().play(c.frames, "-"), c.frames);
        Seen sideways = enemyInSlot(o.dump, 0), updown = enemyInSlot(o.dump, 1),
             crawler = enemyInSlot(o.dump, 2);
        ASSERT_TRUE(sideways.present && updown.present && crawler.present) << c.frames;
        EXPECT_EQ(sideways.x, c.x0) << c.frames;
        EXPECT_EQ(sideways.y, 320) << c.frames;
        EXPECT_EQ(sideways.facing, c.facing0) << c.frames;
        EXPECT_EQ(updown.x, 960) << c.frames;
        EXPECT_EQ(updown.y, c.y1) << c.frames;
        EXPECT_EQ(crawler.x, c.x2) << c.frames;
        EXPECT_EQ(crawler.y, c.y2) << c.frames;
        EXPECT_EQ(crawler.facing, c.facing2) << c.frames;
        EXPECT_EQ(field(o.dump, "liveEnemyCount"), 3);
        EXPECT_EQ(field(o.dump, "dead"), 0);
    }
}

TEST(EnemyScenarios, WalkingIntoANeedleHurtsAndThrowsThePlayerBack) {
    // Floor 21: walking right from x 112 the player is at 112 + 14 + 3.75 (n - 7) after n
    // frames; the needle's body (257..287) meets the player's 20..44 at x 216, in frame 31.
    Outcome o = playFor("021", PlayScript().play(30, "right"), 30);
    EXPECT_EQ(field(o.dump, "life"), 1);
    EXPECT_EQ(field(o.dump, "invulnTimer"), 0);
    o = playFor("021", PlayScript().play(31, "right"), 31);
    EXPECT_EQ(field(o.dump, "px"), 216);
    EXPECT_EQ(field(o.dump, "life"), 0);
    EXPECT_EQ(field(o.dump, "invulnTimer"), 15);   // 16, less the frame's own count down
    EXPECT_DOUBLE_EQ(real(o.dump, "vx"), -2.5);
    EXPECT_EQ(o.count("se_hit01.wav"), 1);
    EXPECT_EQ(field(o.dump, "dead"), 0);   // the next player update ends the attempt
    o = playFor("021", PlayScript().play(31, "right").play(1, "-"), 32);
    EXPECT_EQ(field(o.dump, "dead"), 1);
}

TEST(EnemyScenarios, AMagicalShotTurnsASlimeIntoABlock) {
    // Floor 22: the slime at (288, 1343) (lifted out of the floor) is hit by a Magical shot fired
    // squatting; its block goes into the cell of (288 + 32, 1343 + 64 - 8): (10, 43).
    PlayScript script = refillMagic();
    script.play(1, "c").play(4, "down").play(1, "down+x").play(60, "down");
    Outcome o = playFor("022", script, kRefillFrames + 66, "マジカルショットLV=1\r\n", true);
    EXPECT_EQ(field(o.dump, "selectedShot"), 2);
    EXPECT_EQ(o.count("se_shot03.wav"), 1);
    EXPECT_EQ(field(o.dump, "liveEnemyCount"), 0);
    EXPECT_FALSE(enemyInSlot(o.dump, 0).present);
    EXPECT_EQ(o.code(10, 43), 120);
    EXPECT_EQ(o.tile(10, 43), 1);
    EXPECT_EQ(o.count("se_bom01.wav"), 1);
    EXPECT_EQ(o.count("se_magical.wav"), 1);
    // A Blaze shot defeats it without a block.
    script = refillMagic();
    script.play(4, "down").play(1, "down+x").play(60, "down");
    o = playFor("022", script, kRefillFrames + 65, "", true);
    EXPECT_EQ(field(o.dump, "liveEnemyCount"), 0);
    EXPECT_EQ(o.code(10, 43), 0);
    EXPECT_EQ(o.count("se_magical.wav"), 0);
}

TEST(EnemyScenarios, AGravityShotPushesASlimeSixtyEightPixels) {
    // Floor 24: no damage, 2 frames of stun, then 8 + 7.5 + ... + 0.5 pixels to the right.
    PlayScript script = refillMagic();
    script.play(1, "c").play(4, "down").play(1, "down+x").play(60, "down");
    Outcome o = playFor("024", script, kRefillFrames + 66, "グラヴィティショットLV=1\r\n", true);
    EXPECT_EQ(field(o.dump, "selectedShot"), 1);
    EXPECT_EQ(o.count("se_shot02.wav"), 1);
    EXPECT_EQ(o.count("se_hit02.wav"), 1);
    Seen slime = enemyInSlot(o.dump, 0);
    ASSERT_TRUE(slime.present);
    EXPECT_EQ(slime.life, 1);
    EXPECT_EQ(slime.x, 288 + 68);
    EXPECT_EQ(slime.y, 1343);
}

TEST(EnemyScenarios, ABeatenBossExplodesAndLeavesTheFloorQuiet) {
    // Floor 23: the infinity star under entry 0 keeps the MP up; sixteen Blaze shots, one every
    // 12 frames, take the second witch's 16 life. Its bullets start inside the ceiling and end
    // there. The defeat starts 256 frames of explosions, 36 of them with their sound, then a
    // white flash fades into play again.
    PlayScript script;
    script.play(1, "-");
    for (int k = 0; k < 16; ++k) script.play(1, "x").play(11, "-");
    const int shooting = 1 + 16 * 12;
    script.play(20, "-");
    // The last shot leaves in frame 182 from centre x 500 and meets the body (x 590) in frame
    // 194: the boss is gone, and everything with it. Frames 194..213 count the sequence down
    // from 256 to 237, exploding at 252, 245 and 238.
    Outcome o = playFor("023", script, shooting + 20);
    EXPECT_EQ(o.count("se_infinitystar.wav"), 1);
    EXPECT_EQ(o.count("se_shot01.wav"), 16);
    EXPECT_EQ(o.count("se_hit02.wav"), 16);
    EXPECT_EQ(o.count("se_bom01.wav"), 1 + 3);
    EXPECT_EQ(field(o.dump, "liveEnemyCount"), 0);
    EXPECT_EQ(numbers(o.dump, "bossDefeated").at(2), 1);
    EXPECT_EQ(field(o.dump, "enemyBulletCount"), 0);
    EXPECT_EQ(field(o.dump, "dead"), 0);
    EXPECT_EQ(field(o.dump, "pendingFade"), 0);
    // Long after: the sequence has run its course and play goes on.
    script.play(600, "-");
    o = run("023", script, framesAfterPlay(shooting + 20) + 600);
    EXPECT_EQ(o.count("se_bom01.wav"), 1 + 36);
    EXPECT_EQ(field(o.dump, "pendingFade"), 0);
    EXPECT_EQ(field(o.dump, "dead"), 0);
    EXPECT_EQ(field(o.dump, "liveEnemyCount"), 0);
    EXPECT_EQ(numbers(o.dump, "bossDefeated").at(2), 1);
    EXPECT_EQ(field(o.dump, "scene"), 1);
}

}  // namespace
