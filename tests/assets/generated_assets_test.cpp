// The generated game folder: every picture and sound the game loads exists with its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/assets.h"
#include "frame/dynstring.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string file, folder;
    int cellW, cellH, cols, rows, total;
};

std::vector<Entry> readManifest() {
    std::vector<Entry> out;
    std::ifstream in(fs::path(MILTEQ_GAME_DIR) / "asset_manifest.tsv");
    std::string line;
    std::getline(in, line);   // header
    while (std::getline(in, line)) {
        std::istringstream f(line);
        Entry e;
        std::getline(f, e.file, '\t');
        std::getline(f, e.folder, '\t');
        f >> e.cellW >> e.cellH >> e.cols >> e.rows >> e.total;
        out.push_back(e);
    }
    return out;
}

class GeneratedAssets : public ::testing::Test {
protected:
    void SetUp() override {
        manifest = readManifest();
        if (manifest.empty()) GTEST_SKIP() << "no generated assets in " << MILTEQ_GAME_DIR;
        platform::headless::configure({});
        baseDir.assign(MILTEQ_GAME_DIR);
        platform::setBaseFolder(MILTEQ_GAME_DIR);
        ASSERT_EQ(platform::initialise({}), 0);
    }
    void TearDown() override {
        platform::freeAllImages();
        platform::shutdown();
    }
    std::vector<Entry> manifest;
};

// Scans a picture through the screen (drawn opaque, 640 x 480 at a time) for pixels that are
// almost the key green without being it: they would show as green fringes in the game.
int nearKeyPixels(int image, int w, int h) {
    int bad = 0;
    for (int y0 = 0; y0 < h; y0 += 480)
        for (int x0 = 0; x0 < w; x0 += 640) {
            platform::setBlendMode(platform::BlendNone, 0);
            platform::clearScreen();
            int cw = std::min(640, w - x0), ch = std::min(480, h - y0);
            platform::drawImageRegion(0, 0, x0, y0, cw, ch, image, false, false);
            const uint32_t* px = platform::screenPixels();
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x) {
                    uint32_t c = px[y * 640 + x] & 0xffffff;
                    int r = c >> 16, g = (c >> 8) & 0xff, b = c & 0xff;
                    if (c != 0x00ff00 && r <= 24 && g >= 216 && b <= 24) ++bad;
                }
        }
    return bad;
}

TEST_F(GeneratedAssets, EveryPictureHasItsSizeAndNoGreenFringes) {
    for (const Entry& e : manifest) {
        if (e.folder != "data") continue;
        std::string path = std::string(MILTEQ_GAME_DIR) + "/data/" + e.file;
        int image = platform::loadImage(path.c_str());
        ASSERT_GE(image, 0) << e.file;
        int w = 0, h = 0;
        platform::imageSize(image, &w, &h);
        EXPECT_EQ(w, e.cellW * e.cols) << e.file;
        EXPECT_EQ(h, e.cellH * e.rows) << e.file;
        EXPECT_EQ(nearKeyPixels(image, w, h), 0) << e.file;
        platform::freeImage(image);
    }
}

TEST_F(GeneratedAssets, EverySoundDecodes) {
    for (const Entry& e : manifest) {
        if (e.folder != "sound") continue;
        std::string path = std::string(MILTEQ_GAME_DIR) + "/sound/" + e.file;
        bool music = e.file.size() > 4 && e.file.substr(e.file.size() - 4) == ".mp3";
        platform::setSoundLoadMode(music ? platform::SoundStream : platform::SoundDecode);
        int sound = platform::loadSound(path.c_str());
        EXPECT_GE(sound, 0) << e.file;
        platform::freeSound(sound);
    }
}

TEST_F(GeneratedAssets, StartUpTablesLoadCompletely) {
    loadAssetTables();
    struct Table {
        const char* name;
        const int32_t* handles;
        int count, w, h;
    } tables[] = {
        {"pat_player_RGB", pat_player_RGB, 207, 64, 64},
        {"pat_player_RGB_squats", pat_player_RGB_squats, 27, 96, 64},
        {"pat_bullet02", pat_bullet02, 96, 24, 24},
        {"pat_bullet_laser02", pat_bullet_laser02, 6, 9, 3},
        {"st_itemicon", st_itemicon, 32, 32, 32},
        {"st_font5", st_font5, 10, 26, 32},
        {"ef_hit02", ef_hit02, 16, 48, 48},
        {"ef_hit03", ef_hit03, 12, 128, 128},
        {"ef_mpcharge", ef_mpcharge, 16, 32, 32},
    };
    for (const Table& t : tables)
        for (int i = 0; i < t.count; ++i) {
            int w = 0, h = 0;
            ASSERT_EQ(platform::imageSize(t.handles[i], &w, &h), 0) << t.name << " " << i;
            EXPECT_EQ(w, t.w) << t.name;
            EXPECT_EQ(h, t.h) << t.name;
        }
    for (int32_t single : {st_font_floor, st_font_time, st_font_autosave, st_font_inertia,
                           st_font_jump, st_status1, st_status2, st_status3, st_cursor1,
                           bg_floorback_blue, st_gameover})
        EXPECT_GE(single, 0);
    loadSoundEffects();
    for (int i = 0; i < SoundEffectCount; ++i) EXPECT_GE(soundHandles[i], 0) << kSoundEffectNames[i];
}

}  // namespace
