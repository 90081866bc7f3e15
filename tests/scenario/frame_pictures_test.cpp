// Whole frames of the headless game on test floors, checked against known checksums, and the
// game run without drawing, which must play exactly the same game.
//
// When a frame changes on purpose (new art, a new floor), the failure message gives the new
// checksum to write in.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "scenario/world.h"

using namespace scenario;

namespace {

// FNV-1a over the picture's pixels as 0x00RRGGBB; 0 when it cannot be read.
uint64_t pictureChecksum(const std::filesystem::path& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return 0;
    // Converting to ARGB8888 gives one 32-bit word per pixel whatever the file's own format, so
    // the checksum depends on the colours rather than on how the picture was stored.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return 0;
    // This is the 64-bit FNV offset basis, and the multiplier below is the 64-bit FNV prime.
    uint64_t h = 14695981039346656037ull;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped through by pitch rather than by w * 4, because a surface row may be
        // padded beyond its last pixel.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // With the alpha byte masked off, a change in transparency alone leaves the checksum
            // unchanged.
            h ^= row[x] & 0xffffffu;
            h *= 1099511628211ull;
        }
    }
    SDL_FreeSurface(s);
    return h;
}

std::string hex(uint64_t v) {
    char text[32];
    // The output is always 16 zero-padded hex digits, the same form as the literals in the cases
    // table, so a new checksum from a failure message can be pasted in as it is.
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Random play from a seed, in the runs of keys the soak uses.
std::string randomPlay(unsigned seed, int entries) {
    // A seeded mt19937 gives the same numbers on every platform, so a seed stands for one fixed
    // script, and the checksums rely on that.
    std::mt19937 rng(seed);
    const char* keys[] = {"-", "left", "right", "z", "x", "c", "a", "up", "down",
                          "left+z", "right+x", "down+z", "right+a+x", "left+x"};
    std::string script = "99 -\n";
    // Each entry holds one of the 14 key runs for 1 to 10 frames; for example, 120 entries last at
    // most 1200 frames after the opening 99.
    for (int i = 0; i < entries; ++i) script += std::to_string(1 + rng() % 10) + " " + keys[rng() % 14] + "\n";
    return script;
}

bool havePictures() {
    // One picture from the generated set is taken as the sign that the whole set is there.
    return std::filesystem::exists(std::filesystem::path(MILTEQ_TEST_WORLD) / "data/pat_bullet02.png");
}

struct Shot {
    long frame;
    uint64_t checksum;
};

struct Case {
    const char* what;
    std::string debugIni;   // empty: the title
    std::string script;
    std::vector<Shot> shots;
};

TEST(FramePictures, FramesOfTestFloorsStayTheSame) {
    if (!havePictures()) GTEST_SKIP() << "no generated pictures in " << MILTEQ_TEST_WORLD;
    const std::string allItems = "全アイテムON=1\r\nブレイズショットLV=3\r\n";
    const Case cases[] = {
        {"the title and its menu", "", "150 -\n1 down\n20 -\n", {{60, 0xa7cba26b7d140d99}, {140, 0x1a082f76392fab42}, {165, 0xc64dc383505298a9}}},
        {"every kind of cell", debugStart("001", 0),
         PlayScript().play(30, "right").play(20, "right+z").play(30, "x").play(40, "left+x").text(),
         {{130, 0x0316440aa7ef7edb}, {175, 0x588b829d52aede0f}, {230, 0xdfcb5e1ed7264b86}}},
        {"a dark floor", debugStart("002", 0), PlayScript().play(60, "right").text(), {{130, 0x04f8b15879f0262d}, {170, 0x3ca2e7430ed6dfec}}},
        {"shooters and their bullets", debugStart("015", 0), PlayScript().play(200, "-").text(),
         {{180, 0xfd0aa6a392483ac2}, {300, 0x3a7b3a6af4409cb9}}},
        {"the dragon, shots and blasts", debugStart("035", 0, allItems), randomPlay(7, 120),
         {{200, 0xcedece7298f92b33}, {320, 0xca25f2b238878d1f}, {450, 0x300ff4bb57b881c5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto base = makeWorld("pictures", c.debugIni);
        // The run stops at the last shot's frame, so shots must be listed in increasing frame
        // order.
        std::string args = "--frames " + std::to_string(c.shots.back().frame);
        for (const Shot& s : c.shots)
            args += " --shot " + std::to_string(s.frame) + ":'" + (base / (std::to_string(s.frame) + ".png")).string() + "'";
        auto run = runHeadless(base, c.script, args);
        EXPECT_EQ(run.exitCode, 0);
        for (const Shot& s : c.shots) {
            // A shot that was never written checksums to 0, so the failure message then shows
            // 0x0000000000000000.
            const uint64_t got = pictureChecksum(base / (std::to_string(s.frame) + ".png"));
            EXPECT_EQ(got, s.checksum) << "frame " << s.frame << " looks different: its checksum is now " << hex(got);
        }
        std::filesystem::remove_all(base);
    }
}

TEST(FramePictures, PlayingWithoutDrawingPlaysTheSameGame) {
    if (!havePictures()) GTEST_SKIP() << "no generated pictures in " << MILTEQ_TEST_WORLD;
    auto base = makeWorld("nodraw", debugStart("035", 0, "全アイテムON=1\r\nブレイズショットLV=3\r\n"));
    const std::string script = randomPlay(11, 300);
    auto drawn = runHeadless(base, script, "--frames 1500");
    // Both runs use the same folder and script and differ only in --no-draw.
    auto blind = runHeadless(base, script, "--frames 1500 --no-draw");
    std::filesystem::remove_all(base);
    EXPECT_EQ(drawn.exitCode, 0);
    EXPECT_EQ(blind.exitCode, 0);
    // This check confirms that the run without drawing reached all 1500 frames, so an early stop
    // in both runs cannot pass as an equal game.
    EXPECT_EQ(field(blind.dump, "frames"), 1500);
    // The whole dump is compared as text, so any difference in state fails.
    EXPECT_EQ(drawn.dump, blind.dump);
    EXPECT_EQ(drawn.sounds, blind.sounds);
}

}  // namespace
