// Asset tables loaded at start-up, sound effects, volume and music switching.
#include "core/assets.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// Handle tables, one int32 per cell. The table helper below takes each array's length as the count
// of cells to load.
int32_t pat_player_RGB[207], pat_player_RGB_squats[27], pat_player_RGB_dash[21];
int32_t pat_player_dash_shadow[7], pat_bullet01[18], pat_bullet02[96];
int32_t pat_bullet_laser01[6], pat_bullet_laser02[6], chip_itembox[4], chip_cube[12];
int32_t pat_item[36], st_bullet[3], st_magic_bar[4], st_itemicon[32], st_field_icon[8];
int32_t st_font2[15], st_font3[13], st_font4[11], st_font5[10], st_status4[5];
int32_t st_cursor2[6], st_cursor3[6], st_map_icon[4];
int32_t ef_shot1[12], ef_shot2[12], ef_shot3[12], ef_doublejump[8], ef_bullet_change[16];
int32_t ef_bullet_change2[20], st_star[6], ef_hit01[8], ef_hit02[16], ef_hit03[12];
int32_t ef_hit_blast[16], ef_bom01[24], ef_block_break[16], ef_block_create[16];
int32_t ef_block_decreate[16], ef_mpcharge[16];

// Single-picture handles hold -1 until loadAssetTables stores what loadImage returns.
int32_t st_font_floor = -1, st_font_time = -1, st_font_autosave = -1, st_font_inertia = -1,
        st_font_jump = -1;
int32_t st_status1 = -1, st_status2 = -1, st_status3 = -1, st_cursor1 = -1;
int32_t bg_floorback_blue = -1, st_gameover = -1;

// Indexed by SoundEffect and filled by loadSoundEffects.
int32_t soundHandles[SoundEffectCount];
// Kept in the order of the SoundEffect enum, which has the same 42 entries. Each name n is loaded
// from sound/n.wav.
const char* const kSoundEffectNames[SoundEffectCount] = {
    "se_ok", "se_cansel", "se_select", "se_shot01", "se_shot02", "se_shot03", "se_change",
    "se_jump01", "se_jump02", "se_jump03", "se_nodamage", "se_hit01", "se_hit02",
    "se_enemy_shot01", "se_boxopen01", "se_boxopen02", "se_itemget01", "se_itemget02",
    "se_fieldicon", "se_warp", "se_recovery", "se_shoping", "se_windowopen", "se_windowclose",
    "se_blockbreak", "se_blast", "se_blast2", "se_blockcreate", "se_blockchange", "se_bom01",
    "se_keyswitch", "se_shopopen", "se_magicblock", "se_dead", "se_pipe", "se_push",
    "se_infinitystar", "se_keyget", "se_count", "se_checkcube", "se_discovery", "se_magical"};

// Starts at 0. readConfigFile overwrites it only when the settings file sets at least one key.
int32_t volumePercent = 0;
// -1 when no music is loaded; stopMusic sets it back to -1.
int32_t bgmHandle = -1;
// playBgm mode 2 clears it, and mode 1 plays it.
DynString floorBgmName;

namespace {

// One entry of the start-up load: an image table cut into cells, or a single picture.
struct ImageLoad {
    const char* path;
    int32_t* handles;
    // total 0 marks a single picture. Otherwise w and h are the size of one cell, and cols by rows
    // is the grid the loader is given.
    int total, cols, rows, w, h;   // total 0: a single picture
};

// N comes from the array's type, so the cell count passed to the loader always matches the
// declared array.
template <size_t N>
constexpr ImageLoad table(const char* path, int32_t (&handles)[N], int cols, int rows, int w,
                          int h) {
    return {path, handles, static_cast<int>(N), cols, rows, w, h};
}
// A single picture writes its handle through a pointer to one variable. Its w and h are 0 because
// it is not cut.
constexpr ImageLoad single(const char* path, int32_t& handle) {
    return {path, &handle, 0, 1, 1, 0, 0};
}

// Start-up loading order.
const ImageLoad kImageLoads[] = {
    table("/data/pat_player_RGB.png", pat_player_RGB, 23, 9, 64, 64),
    table("/data/pat_player_RGB_squats.png", pat_player_RGB_squats, 9, 3, 96, 64),
    table("/data/pat_player_RGB_dash.png", pat_player_RGB_dash, 7, 3, 64, 64),
    table("/data/pat_player_dash_shadow.png", pat_player_dash_shadow, 7, 1, 64, 64),
    table("/data/pat_bullet01.png", pat_bullet01, 6, 3, 24, 24),
    table("/data/pat_bullet02.png", pat_bullet02, 12, 8, 24, 24),
    table("/data/pat_bullet_laser01.png", pat_bullet_laser01, 6, 1, 3, 9),
    table("/data/pat_bullet_laser02.png", pat_bullet_laser02, 1, 6, 9, 3),
    table("/data/chip_itembox.png", chip_itembox, 4, 1, 32, 32),
    table("/data/chip_cube.png", chip_cube, 6, 2, 32, 32),
    table("/data/pat_item.png", pat_item, 6, 6, 32, 32),
    table("/data/st_bullet.png", st_bullet, 3, 1, 32, 32),
    table("/data/st_magic_bar.png", st_magic_bar, 4, 1, 9, 20),
    table("/data/st_itemicon.png", st_itemicon, 8, 4, 32, 32),
    table("/data/st_field_icon.png", st_field_icon, 8, 1, 32, 32),
    table("/data/st_font2.png", st_font2, 15, 1, 9, 16),
    table("/data/st_font3.png", st_font3, 13, 1, 12, 15),
    table("/data/st_font4.png", st_font4, 11, 1, 12, 18),
    table("/data/st_font5.png", st_font5, 10, 1, 26, 32),
    single("/data/st_font_floor.png", st_font_floor),
    single("/data/st_font_time.png", st_font_time),
    single("/data/st_font_autosave.png", st_font_autosave),
    single("/data/st_font_inertia.png", st_font_inertia),
    single("/data/st_font_jump.png", st_font_jump),
    table("/data/st_status4.png", st_status4, 5, 1, 18, 18),
    single("/data/st_status1.png", st_status1),
    single("/data/st_status2.png", st_status2),
    single("/data/st_status3.png", st_status3),
    single("/data/st_cursor1.png", st_cursor1),
    table("/data/st_cursor2.png", st_cursor2, 6, 1, 48, 48),
    table("/data/st_cursor3.png", st_cursor3, 6, 1, 34, 32),
    table("/data/st_map_icon.png", st_map_icon, 4, 1, 30, 28),
    single("/data/bg_floorback_blue.png", bg_floorback_blue),
    single("/data/st_gameover.png", st_gameover),
    table("/data/ef_shot1.bmp", ef_shot1, 6, 2, 64, 64),
    table("/data/ef_shot2.bmp", ef_shot2, 6, 2, 64, 64),
    table("/data/ef_shot3.bmp", ef_shot3, 6, 2, 64, 64),
    table("/data/ef_doublejump.bmp", ef_doublejump, 4, 2, 96, 16),
    table("/data/ef_bullet_change.bmp", ef_bullet_change, 16, 1, 40, 40),
    table("/data/ef_bullet_change2.bmp", ef_bullet_change2, 10, 2, 80, 80),
    table("/data/st_star.png", st_star, 6, 1, 32, 32),
    table("/data/ef_hit01.bmp", ef_hit01, 8, 1, 24, 24),
    table("/data/ef_hit02.bmp", ef_hit02, 13, 2, 48, 48),
    table("/data/ef_hit03.bmp", ef_hit03, 5, 3, 128, 128),
    table("/data/ef_hit_blast.bmp", ef_hit_blast, 8, 2, 80, 80),
    table("/data/ef_bom01.bmp", ef_bom01, 8, 3, 80, 80),
    table("/data/ef_block_break.bmp", ef_block_break, 8, 2, 48, 48),
    table("/data/ef_block_create.bmp", ef_block_create, 8, 2, 64, 64),
    table("/data/ef_block_decreate.bmp", ef_block_decreate, 8, 2, 64, 64),
    table("/data/ef_mpcharge.bmp", ef_mpcharge, 16, 1, 32, 32),
};

}  // namespace

// Loads in kImageLoads order without checking results. Absent files are reported separately,
// through missingAssetFiles.
void loadAssetTables() {
    for (const ImageLoad& load : kImageLoads) {
        DynString path = dataPath(load.path);
        if (load.total == 0)
            *load.handles = platform::loadImage(path.c_str());
        else
            platform::loadImageCells(path.c_str(), load.total, load.cols, load.rows, load.w,
                                     load.h, load.handles);
    }
}

// load.path + 1 drops the leading slash, so "/data/st_cursor1.png" becomes "data/st_cursor1.png".
// This lets reportGameFolder match each file against its folder prefix "data/".
std::vector<std::string> missingAssetFiles() {
    std::vector<std::string> missing;
    for (const ImageLoad& load : kImageLoads)
        if (!fileExists(dataPath(load.path))) missing.emplace_back(load.path + 1);   // "data/..."
    for (const char* name : kSoundEffectNames) {
        // Sound paths are built without the leading slash for the report. The slash is added only
        // for the existence check.
        const std::string path = std::string("sound/") + name + ".wav";
        if (!fileExists(dataPath(("/" + path).c_str()))) missing.push_back(path);
    }
    return missing;
}

// The load mode is shared platform state, and startMusic switches it to streaming. So it is set to
// decode here before any effect loads.
void loadSoundEffects() {
    platform::setSoundLoadMode(platform::SoundDecode);
    for (int i = 0; i < SoundEffectCount; ++i) {
        DynString path = concat(concat(dataPath("/sound/"), kSoundEffectNames[i]), ".wav");
        soundHandles[i] = platform::loadSound(path.c_str());
    }
}

// An effect outside 0..SoundEffectCount-1 plays nothing.
void playSe(SoundEffect effect) {
    if (effect >= 0 && effect < SoundEffectCount)
        platform::playSound(soundHandles[effect], platform::PlayBackground);
}

// 80 gives 80*255/100 = 204, and 100 gives 255. Using 64-bit math stops a large percent from
// overflowing. The clamp keeps the result inside int range, so INT32_MAX percent gives INT32_MAX.
int volumeFromPercent(int percent) {
    // Any percent from the settings file gives a volume; the sound layer holds it to 0..255.
    const int64_t volume = int64_t{percent} * 255 / 100;
    return static_cast<int>(std::clamp<int64_t>(volume, INT32_MIN, INT32_MAX));
}

// The music always gets the new volume. Menu scope also sets only se_ok, se_cansel and se_select,
// and leaves every other effect at its old volume.
void applyVolume(int percent, VolumeScope scope) {
    int volume = volumeFromPercent(percent);
    platform::setSoundVolume(bgmHandle, volume);
    if (scope == VolumeScope::All) {
        for (int32_t handle : soundHandles) platform::setSoundVolume(handle, volume);
    } else {
        for (SoundEffect e : {se_ok, se_cansel, se_select})
            platform::setSoundVolume(soundHandles[e], volume);
    }
}

void stopMusic() {
    if (platform::soundPlaying(bgmHandle)) platform::stopSound(bgmHandle);
    platform::freeSound(bgmHandle);
    bgmHandle = -1;
}

// Stops the old music first, then switches the shared load mode to streaming before loading, and
// sets the volume before play starts.
void startMusic(const DynString& path) {
    stopMusic();
    platform::setSoundLoadMode(platform::SoundStream);
    bgmHandle = platform::loadSound(path.c_str());
    platform::setSoundVolume(bgmHandle, volumeFromPercent(volumePercent));
    platform::playSound(bgmHandle, platform::PlayLoop);
}

// Every mode stops the current music first. Mode 2 also forgets the floor's music, so a later mode
// 1 call stays silent. Mode 1 plays floorBgmName, or nothing when it is empty. Any other mode
// plays name, but only mode 0 falls back to BGM_F001.mp3 when that file is absent.
void playBgm(const DynString& name, int mode) {
    stopMusic();
    if (mode == 2) {
        floorBgmName.assign("");
        return;
    }
    DynString chosen = mode == 1 ? floorBgmName : name;
    if (chosen.empty() && mode == 1) return;
    if (mode == 0 && !fileExists(dataPath("/sound/", chosen))) chosen.assign("BGM_F001.mp3");
    startMusic(dataPath("/sound/", chosen));
}
