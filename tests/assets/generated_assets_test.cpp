// The generated game folder: every picture and sound the game loads exists with its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/dynstring.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Holds one manifest row: the file name, its folder, then the cell size and the grid of cells in
// the picture.
struct Entry {
    std::string file, folder;
    int cellW, cellH, cols, rows, total;
};

// If the manifest is missing, this returns an empty list, and SetUp then skips every test.
std::vector<Entry> readManifest() {
    std::vector<Entry> out;
    std::ifstream in(fs::path(MILTEQ_GAME_DIR) / "asset_manifest.tsv");
    std::string line;
    std::getline(in, line);   // header
    while (std::getline(in, line)) {
        std::istringstream f(line);
        Entry e;
        // The first two fields are tab-separated text, and the five numbers are read with >>,
        // which skips the tabs between them.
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
        // GTEST_SKIP in SetUp skips the test body as well.
        if (manifest.empty()) GTEST_SKIP() << "no generated assets in " << MILTEQ_GAME_DIR;
        // The headless platform is configured before initialise so that the tests run without a
        // window.
        platform::headless::configure({});
        baseDir.assign(MILTEQ_GAME_DIR);
        platform::setBaseFolder(MILTEQ_GAME_DIR);
        // An ASSERT in SetUp stops the test when the platform fails to start.
        ASSERT_EQ(platform::initialise({}), 0);
    }
    void TearDown() override {
        // Frees every image so that each test starts with none loaded.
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
            // Draws opaquely onto a cleared screen so that each pixel read is the picture's own
            // colour.
            platform::setBlendMode(platform::BlendNone, 0);
            platform::clearScreen();
            // The last tile along each axis may be smaller than the screen. Example: a picture
            // 1000 pixels wide is scanned as 640 and then 360.
            int cw = std::min(640, w - x0), ch = std::min(480, h - y0);
            platform::drawImageRegion(0, 0, x0, y0, cw, ch, image, false, false);
            const uint32_t* px = platform::screenPixels();
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x) {
                    // The screen is 640 pixels wide, which sets the row stride, and the top byte
                    // is masked off so that only the colour counts.
                    uint32_t c = px[y * 640 + x] & 0xffffff;
                    int r = c >> 16, g = (c >> 8) & 0xff, b = c & 0xff;
                    // Exact key green is allowed. Any other colour with red and blue at most 24
                    // and green at least 216 counts. Example: 0x10F010 counts, but 0x00FF00 does
                    // not.
                    if (c != 0x00ff00 && r <= 24 && g >= 216 && b <= 24) ++bad;
                }
        }
    return bad;
}

// For each data picture, loads it, compares its size with the manifest grid, scans it for
// near-green pixels and frees it, so handles do not pile up across the loop.
TEST_F(GeneratedAssets, EveryPictureHasItsSizeAndNoGreenFringes) {
    for (const Entry& e : manifest) {
        // Only pictures in the data folder are checked here; EverySoundDecodes covers the sound
        // folder.
        if (e.folder != "data") continue;
        std::string path = std::string(MILTEQ_GAME_DIR) + "/data/" + e.file;
        int image = platform::loadImage(path.c_str());
        // ASSERT ends the test at the first picture that fails to load, since size checks on a bad
        // handle would mean nothing.
        ASSERT_GE(image, 0) << e.file;
        int w = 0, h = 0;
        platform::imageSize(image, &w, &h);
        // Each picture must be exactly its grid of cells. Example: 16 columns of 32-pixel cells
        // must be 512 pixels wide.
        EXPECT_EQ(w, e.cellW * e.cols) << e.file;
        EXPECT_EQ(h, e.cellH * e.rows) << e.file;
        EXPECT_EQ(nearKeyPixels(image, w, h), 0) << e.file;
        platform::freeImage(image);
    }
}

// Every picture, sound and music file the game asks for by name, plus the area files the
// floors name.
const char* const kRequiredFiles[] = {
    "BGM_Ending.mp3", "BGM_F001.mp3", "BGM_Shop.mp3", "BGM_StoneGet.mp3", "BGM_Title.mp3",
    "BG_Black.png", "BG_Ending_01.png", "BG_Ending_02.png", "BG_Ending_03.png", "BG_Ending_04.png",
    "BG_Ending_05.png", "BG_Ending_06.png", "BG_Ending_07.png", "BG_Ending_08.png",
    "BG_Ending_09.png", "BG_F026_Blue.png", "BG_Opening1-1.png", "BG_Opening1-2.png",
    "BG_Opening2-1.png", "BG_Opening2-2.png", "BG_Opening2-3.png", "BG_Opening3-1.png",
    "BG_Opening3-2.png", "BG_Opening4-1.png", "BG_Opening4-2.png", "BG_Score.png",
    "BG_Title01.png", "BG_Title02.png", "bg_floorback_blue.png", "chip_cube.png",
    "chip_itembox.png", "circle_logo.png", "ef_block_break.bmp", "ef_block_create.bmp",
    "ef_block_decreate.bmp", "ef_bom01.bmp", "ef_bullet_change.bmp", "ef_bullet_change2.bmp",
    "ef_doublejump.bmp", "ef_hit01.bmp", "ef_hit02.bmp", "ef_hit03.bmp", "ef_hit_blast.bmp",
    "ef_mpcharge.bmp", "ef_shot1.bmp", "ef_shot2.bmp", "ef_shot3.bmp", "enemy_きのこ_緑.png",
    "enemy_ウィスプボス_茶.png", "enemy_ウィッチ.png", "enemy_ウィッチ2.png", "enemy_ガーディアン_土.png",
    "enemy_ガーディアン_水.png", "enemy_ガーディアン_火.png", "enemy_ガーディアン_風.png", "enemy_サン.png",
    "enemy_シェルダー_白.png", "enemy_シェルダー_緑.png", "enemy_シューター_緑.png", "enemy_シューター_赤.png",
    "enemy_シューター_青.png", "enemy_スネーク_青.png", "enemy_スライム_緑.png", "enemy_スライム_赤.png",
    "enemy_スライム_金.png", "enemy_スライム_青.png", "enemy_スライム_黒.png", "enemy_スライムボス_青.png",
    "enemy_ドラゴンヘッド_青.png", "enemy_ニードルトラップ.png", "enemy_バタフライ.png", "enemy_バット_青.png",
    "enemy_バット_黄.png", "enemy_バルーンスライム_青.png", "enemy_ビー_赤.png", "enemy_ビー_黄.png",
    "enemy_ブタヌキ_赤.png", "enemy_ブタヌキ_青.png", "enemy_ブタヌキ_黄.png", "enemy_ペンギン_青.png",
    "enemy_ボマー_赤.png", "enemy_マジックボール_緑.png", "enemy_マジックボール_赤.png", "enemy_マジックボール_青.png",
    "enemy_ムーン01.png", "enemy_ムーン02.png", "enemy_ムーン03.png", "enemy_モグラ_茶.png", "enemy_ラット_茶.png",
    "enemy_リザード_青.png", "enemy_レーザートラップD.png", "enemy_レーザートラップL.png", "enemy_レーザートラップR.png",
    "enemy_レーザートラップU.png", "enemy_火の玉_赤.png", "enemy_火の玉_青.png", "enemy_目玉_紫.png",
    "mask_candle01.png", "mask_candle02.png", "pat_bullet01.png", "pat_bullet02.png",
    "pat_bullet_laser01.png", "pat_bullet_laser02.png", "pat_item.png", "pat_player_RGB.png",
    "pat_player_RGB_dash.png", "pat_player_RGB_squats.png", "pat_player_dash_shadow.png",
    "se_blast.wav", "se_blast2.wav", "se_blockbreak.wav", "se_blockchange.wav",
    "se_blockcreate.wav", "se_bom01.wav", "se_boxopen01.wav", "se_boxopen02.wav", "se_cansel.wav",
    "se_change.wav", "se_checkcube.wav", "se_count.wav", "se_dead.wav", "se_discovery.wav",
    "se_enemy_shot01.wav", "se_fieldicon.wav", "se_hit01.wav", "se_hit02.wav",
    "se_infinitystar.wav", "se_itemget01.wav", "se_itemget02.wav", "se_jump01.wav",
    "se_jump02.wav", "se_jump03.wav", "se_keyget.wav", "se_keyswitch.wav", "se_magical.wav",
    "se_magicblock.wav", "se_nodamage.wav", "se_ok.wav", "se_pipe.wav", "se_push.wav",
    "se_recovery.wav", "se_select.wav", "se_shoping.wav", "se_shopopen.wav", "se_shot01.wav",
    "se_shot02.wav", "se_shot03.wav", "se_warp.wav", "se_windowclose.wav", "se_windowopen.wav",
    "st_bullet.png", "st_config_window.png", "st_cursor1.png", "st_cursor2.png", "st_cursor3.png",
    "st_field_icon.png", "st_font2.png", "st_font3.png", "st_font4.png", "st_font5.png",
    "st_font_autosave.png", "st_font_floor.png", "st_font_inertia.png", "st_font_jump.png",
    "st_font_time.png", "st_gameover.png", "st_item.png", "st_itemicon.png", "st_magic_bar.png",
    "st_map_icon.png", "st_menu_window.png", "st_msg_window01.png", "st_msg_window02.png",
    "st_msg_window03.png", "st_shop_window01.png", "st_shop_window02.png", "st_star.png",
    "st_status1.png", "st_status2.png", "st_status3.png", "st_status4.png",
    "st_title_window01.png", "st_title_window02.png",
    "chip_tower1.png", "chip_tower2.png", "chip_tower3.png", "bg_tower1.png", "bg_tower2.png",
    "bg_tower3.png", "chip_tower4.png", "bg_tower4.png", "BGM_F002.mp3", "BGM_F003.mp3", "BGM_F004.mp3",
    "BG_Shop01.png", "SHOP_Keeper01.png", "BG_Shop02.png", "SHOP_Keeper02.png", "SHOP_Keeper03.png",
    "chip_tower5.png", "bg_tower5.png", "BGM_F005.mp3", "SHOP_Keeper05.png",
};

TEST_F(GeneratedAssets, EveryNamedFileIsMade) {
    for (const char* name : kRequiredFiles) {
        bool found = false;
        // Checks that the manifest lists the name, and the check below confirms the file exists on
        // disk; a file that is only on disk, or only in the manifest, fails.
        for (const Entry& e : manifest) found = found || e.file == name;
        EXPECT_TRUE(found) << name << " is not in the manifest";
        // Picks the folder from the extension: names containing ".wav" or ".mp3" are looked up
        // under sound, and everything else under data.
        std::string folder = std::string(name).rfind(".wav") != std::string::npos ||
                                     std::string(name).rfind(".mp3") != std::string::npos
                                 ? "/sound/"
                                 : "/data/";
        EXPECT_TRUE(fs::exists(std::string(MILTEQ_GAME_DIR) + folder + name)) << name;
    }
}

TEST_F(GeneratedAssets, EverySoundDecodes) {
    for (const Entry& e : manifest) {
        if (e.folder != "sound") continue;
        std::string path = std::string(MILTEQ_GAME_DIR) + "/sound/" + e.file;
        // The ".mp3" files load as streams and all others are decoded whole. The mode is set
        // before every load because it decides how the next file is loaded.
        bool music = e.file.size() > 4 && e.file.substr(e.file.size() - 4) == ".mp3";
        platform::setSoundLoadMode(music ? platform::SoundStream : platform::SoundDecode);
        int sound = platform::loadSound(path.c_str());
        EXPECT_GE(sound, 0) << e.file;
        platform::freeSound(sound);
    }
}

TEST_F(GeneratedAssets, StartUpTablesLoadCompletely) {
    // loadAssetTables fills the handle tables that are checked below.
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
    // Every cell of each table must have loaded and have the listed size. The ASSERT stops at the
    // first handle whose size cannot be read.
    for (const Table& t : tables)
        for (int i = 0; i < t.count; ++i) {
            int w = 0, h = 0;
            ASSERT_EQ(platform::imageSize(t.handles[i], &w, &h), 0) << t.name << " " << i;
            EXPECT_EQ(w, t.w) << t.name;
            EXPECT_EQ(h, t.h) << t.name;
        }
    // These single pictures only need a valid handle.
    for (int32_t single : {st_font_floor, st_font_time, st_font_autosave, st_font_inertia,
                           st_font_jump, st_status1, st_status2, st_status3, st_cursor1,
                           bg_floorback_blue, st_gameover})
        EXPECT_GE(single, 0);
    loadSoundEffects();
    // Every sound effect must have loaded, and a failure message names the effect.
    for (int i = 0; i < SoundEffectCount; ++i) EXPECT_GE(soundHandles[i], 0) << kSoundEffectNames[i];
}

}  // namespace
