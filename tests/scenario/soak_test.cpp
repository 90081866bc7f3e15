// A short soak: random play on every floor there is (the world's and the test floors), each to
// its last frame with honest pool counts and, under the sanitizers, no leak at exit.
// scripts/soak and scripts/soak-hours run the same for minutes and hours with a memory check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "scenario/world.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 300;   // five seconds of game time per floor

std::vector<fs::path> floorsIn(const fs::path& mapFolder) {
    std::vector<fs::path> maps;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(mapFolder, ec))
        if (entry.path().extension() == ".map") maps.push_back(entry.path());
    std::sort(maps.begin(), maps.end());
    return maps;
}

void soakEveryFloorIn(const fs::path& mapFolder) {
    const std::vector<fs::path> maps = floorsIn(mapFolder);
    const char* keys[] = {"-", "left", "right", "z", "x", "c", "a", "up", "down", "left+z",
                          "right+a", "down+z", "s", "z+x+c+a"};
    std::mt19937 rng(77);
    for (const fs::path& map : maps) {
        const fs::path world = map.parent_path().parent_path();
        const std::string floor = map.stem().string();
        const std::string what = map.string();
        fs::path base = tempDir("soak");
        fs::create_directories(base / "save");
        for (const char* folder : {"data", "sound", "font", "map", "text"})
            fs::create_directory_symlink(world / folder, base / folder);
        std::ofstream(base / "debug.ini", std::ios::binary)
            << platform::utf8ToCp932(debugStart(floor, 0, "全アイテムON=1\r\n"));
        std::string script = "99 -\n";
        for (int n = 0; n < 2 * kFrames;) {
            const int hold = 1 + static_cast<int>(rng() % 20);
            script += std::to_string(hold) + " " + keys[rng() % 14] + "\n";
            n += hold;
        }
        auto run = runHeadless(base, script, "--frames " + std::to_string(kFrames));
        fs::remove_all(base);
        EXPECT_EQ(run.exitCode, 0) << what;   // a leak found at exit fails the run too
        EXPECT_EQ(field(run.dump, "frames"), kFrames) << what;
        EXPECT_EQ(field(run.dump, "enemyBulletCount"), field(run.dump, "enemyBullets")) << what;
        EXPECT_EQ(field(run.dump, "effectCount"), field(run.dump, "effects")) << what;
        EXPECT_EQ(field(run.dump, "playerShotCount"), field(run.dump, "playerShots")) << what;
        EXPECT_EQ(field(run.dump, "timedBlockCount"), field(run.dump, "timedBlocks")) << what;
    }
}

TEST(Soak, RandomPlayOnEveryWorldFloorEndsCleanly) { soakEveryFloorIn(fs::path(MILTEQ_GAME_DIR) / "map"); }

TEST(Soak, RandomPlayOnEveryTestFloorEndsCleanly) {
    ASSERT_FALSE(floorsIn(fs::path(MILTEQ_TEST_WORLD) / "map").empty());
    soakEveryFloorIn(fs::path(MILTEQ_TEST_WORLD) / "map");
}

}  // namespace
