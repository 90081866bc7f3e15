// A minute of random play on the busiest boss floor: nothing breaks and the pools stay honest.
#include <gtest/gtest.h>

#include <random>

#include "scenario/world.h"

using namespace scenario;

namespace {

TEST(Stress, AMinuteOfRandomPlayOnTheDragonFloor) {
    // The fixed seed makes every run draw the same keys and hold lengths, so a failure replays
    // exactly.
    std::mt19937 rng(2024);
    const char* keys[] = {"-", "left", "right", "z", "x", "c", "a", "up", "down",
                          "left+z", "right+x", "down+z", "right+a+x", "left+x"};
    std::string script = "99 -\n";
    // Adds 700 holds after the 99 start-up samples, each 1 to 10 samples long with one of the 14
    // key sets.
    for (int i = 0; i < 700; ++i) script += std::to_string(1 + rng() % 10) + " " + keys[rng() % 14] + "\n";
    auto base = makeWorld("stress", debugStart("035", 0, "全アイテムON=1\r\nブレイズショットLV=3\r\n"));
    // Removes the folder before checking, so it is cleaned up even when an expectation fails.
    auto run = runHeadless(base, script, "--frames 3600");
    std::filesystem::remove_all(base);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(field(run.dump, "frames"), 3600);
    // Each pool's stored count must equal the count of entries listed for it in the dump.
    EXPECT_EQ(field(run.dump, "enemyBulletCount"), field(run.dump, "enemyBullets"));
    EXPECT_EQ(field(run.dump, "effectCount"), field(run.dump, "effects"));
    EXPECT_EQ(field(run.dump, "playerShotCount"), field(run.dump, "playerShots"));
    EXPECT_EQ(field(run.dump, "timedBlockCount"), field(run.dump, "timedBlocks"));
}

}  // namespace
