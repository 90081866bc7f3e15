// Enemy fire in the headless game: shooters, magic balls, laser traps, each set's first volleys.
#include <gtest/gtest.h>

#include <sstream>

#include "scenario/world.h"

using namespace scenario;

namespace {

// The dump and sound log after P play frames of standing still on a floor.
scenario::Run standFor(const std::string& floor, int entry, int p, const std::string& playerData = "") {
    auto base = makeWorld("bullets", debugStart(floor, entry, playerData));
    auto run = runHeadless(base, PlayScript().play(p, "-").text(),
                           "--frames " + std::to_string(framesAfterPlay(p)));
    std::filesystem::remove_all(base);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(field(run.dump, "frames"), framesAfterPlay(p));
    return run;
}

// The play frames in which a sound started. The log counts presented frames: play frame 1
// runs after 99 of them (its fade-in of 17 follows), play frame p > 1 after 115 + p.
std::vector<long> playFramesOf(const scenario::Run& run, const std::string& sound) {
    std::vector<long> out;
    std::istringstream log(run.sounds);
    long presented;
    std::string name;
    while (log >> presented >> name)
        if (name == sound + ".wav")
            out.push_back(presented <= framesAfterPlay(0) - 17 ? 1 : presented - framesAfterPlay(0) + 1);
    return out;
}

// The code of cell (col, row) in the dump's column-major grid.
long long codeIn(const std::string& dump, int col, int row) {
    auto codes = numbers(dump, "codeGrid");
    return codes.size() == 78u * 48u ? codes[48 * col + row] : -1;
}

// The "enemies" entries of the dump: slot, life, x, y, facing, pattern, drawSet each.
std::vector<std::vector<long long>> enemiesIn(const std::string& dump) {
    // The list, not the count of the same name among the active slots.
    const size_t list = dump.find("\"enemies\":[");
    auto flat = list == std::string::npos ? std::vector<long long>{} : numbers(dump.substr(list), "enemies");
    std::vector<std::vector<long long>> out;
    for (size_t i = 0; i + 7 <= flat.size(); i += 7) out.emplace_back(flat.begin() + i, flat.begin() + i + 7);
    return out;
}

TEST(BulletsScenario, ShotsFromTheRightHitThePlayerWhenTheyArrive) {
    // Each entry of floor 15 stands level with its shooter 16 cells to the right; every shooter
    // fires in the first play frame. A shooter's bullet leaves from (631, py + 3) aimed at the
    // player's centre (dx -487, dy 29) at 3 per frame: its centre first reaches the player's box
    // (x <= px + 44 = 156) after 163 moves, in play frame 164. The magic ball fires straight left
    // at 2.5 per frame and needs 195 moves. The player enters a floor with 1 life.
    struct Case {
        const char* what;
        int entry, hitFrame;
        long long lifeAfter;
        double vxAfter;
    } cases[] = {
        {"red shooter", 0, 164, 0, -2.5},
        {"blue shooter: no damage, a strong push", 1, 164, 1, -12},
        {"red magic ball", 3, 196, 0, -2.5},
    };
    for (const Case& c : cases) {
        scenario::Run run = standFor("015", c.entry, c.hitFrame);
        EXPECT_EQ(playFramesOf(run, "se_hit01"), std::vector<long>{c.hitFrame}) << c.what;
        EXPECT_EQ(field(run.dump, "life"), c.lifeAfter) << c.what;
        EXPECT_EQ(real(run.dump, "vx"), c.vxAfter) << c.what;
        EXPECT_EQ(field(run.dump, "invulnTimer"), 0) << c.what;   // bullets leave no protection
    }
}

TEST(BulletsScenario, AGreenShooterBuildsBlocksAgainstAPillar) {
    // Entry 2: the same shot meets a pillar in column 12 after 76 moves (frame 77) and leaves a
    // block (code 120) in column 13, row 16, for 120 frames: gone in frame 197. The second shot
    // (frame 111) meets that block after 66 moves and leaves one in column 14 (frame 177).
    for (int frame : {196, 197}) {
        scenario::Run run = standFor("015", 2, frame);
        EXPECT_EQ(playFramesOf(run, "se_blockcreate"), (std::vector<long>{77, 177}));
        EXPECT_EQ(codeIn(run.dump, 13, 16), frame == 196 ? 120 : 0) << frame;
        EXPECT_EQ(codeIn(run.dump, 14, 16), 120) << frame;
        EXPECT_EQ(codeIn(run.dump, 12, 16), 51) << frame;
        EXPECT_EQ(field(run.dump, "life"), 1) << frame;
    }
}

TEST(BulletsScenario, LaserBeamsHurtWhereTheyShine) {
    struct Case {
        const char* what;
        int entry, frames;
        std::vector<long> hurtFrames;
    } cases[] = {
        {"in the beam of a trap firing left", 0, 1, {1}},
        {"the trap's muzzle is walled in", 1, 100, {}},
        {"under a trap firing down", 2, 1, {1}},
        {"under a ledge: the beam shines through it", 3, 1, {1}},
    };
    for (const Case& c : cases) {
        scenario::Run run = standFor("016", c.entry, c.frames);
        EXPECT_EQ(playFramesOf(run, "se_hit01"), c.hurtFrames) << c.what;
        EXPECT_EQ(field(run.dump, "life"), c.hurtFrames.empty() ? 1 : 0) << c.what;
        // 64 frames without hits, one of them already counted down by the end of the frame.
        EXPECT_EQ(field(run.dump, "invulnTimer"), c.hurtFrames.empty() ? 0 : 63) << c.what;
    }
}

TEST(BulletsScenario, SetKindsWaitTheirBurstIntervalBeforeTheFirstVolley) {
    // The first volley on a floor comes from the kind with the shortest burst interval: black
    // slime and wisp (90) on floor 17, the tall witch (55) on floor 18 or, once she is beaten,
    // the red tanuki and the second witch (60); the red tanuki (60) on floor 19. Shooters fire
    // in the first frame.
    const std::string beaten = "ボスフラグON=1\r\n";
    struct Case {
        const char* floor;
        std::string playerData;
        int firstVolley;
    } cases[] = {
        {"015", "", 1}, {"017", "", 90}, {"018", "", 55}, {"018", beaten, 60}, {"019", "", 60},
    };
    for (const Case& c : cases) {
        if (c.firstVolley > 1) {
            scenario::Run before = standFor(c.floor, 0, c.firstVolley - 1, c.playerData);
            EXPECT_EQ(field(before.dump, "enemyBulletCount"), 0) << c.floor << " " << c.playerData;
        }
        scenario::Run after = standFor(c.floor, 0, c.firstVolley, c.playerData);
        EXPECT_GT(field(after.dump, "enemyBulletCount"), 0) << c.floor << " " << c.playerData;
    }
}

TEST(BulletsScenario, SetFloorsPlaceTheirKindsAndKeepBeatenBossesAway) {
    // Floor 17 places eight enemies; the wisp (slot 6 of set 2) is boss 1.
    std::string dump = standFor("017", 0, 1).dump;
    auto enemies = enemiesIn(dump);
    ASSERT_EQ(enemies.size(), 8u);
    EXPECT_EQ(enemies[7][6], 6);
    EXPECT_EQ(enemies[7][1], 28);
    // The slime placed with its feet in the floor (row 42, 64 tall) was lifted to y 1343 and
    // stays there; the one placed a cell higher is falling.
    EXPECT_EQ(enemies[0][3], 1343);
    EXPECT_EQ(enemies[1][3], 32 * 41 + 1);
    for (const auto& e : enemies) EXPECT_EQ(e[4], -1) << e[0];   // everyone starts facing left

    dump = standFor("017", 0, 1, "ボスフラグON=1\r\n").dump;
    enemies = enemiesIn(dump);
    ASSERT_EQ(enemies.size(), 7u);
    for (const auto& e : enemies) EXPECT_NE(e[6], 6);
    EXPECT_EQ(field(dump, "liveEnemyCount"), 8);   // still counted, never seen

    // Floor 18 (set 3) and floor 19 (set 4): every slot of the set is on the floor.
    for (const char* floor : {"018", "019"}) {
        dump = standFor(floor, 0, 1).dump;
        std::vector<long long> sets;
        for (const auto& e : enemiesIn(dump)) sets.push_back(e[6]);
        std::vector<long long> expected;
        for (int s = 0; s < (std::string(floor) == "018" ? 8 : 7); ++s) expected.push_back(s);
        EXPECT_EQ(sets, expected) << floor;
    }
}

}  // namespace
