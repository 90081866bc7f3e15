// Pictures and sound effects loaded once at start-up, and the music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/dynstring.h"

// ---- image tables: one handle per cell, named after their files ----
extern int32_t pat_player_RGB[207];
extern int32_t pat_player_RGB_squats[27];
extern int32_t pat_player_RGB_dash[21];
extern int32_t pat_player_dash_shadow[7];
extern int32_t pat_bullet01[18];
extern int32_t pat_bullet02[96];
extern int32_t pat_bullet_laser01[6];
extern int32_t pat_bullet_laser02[6];
extern int32_t chip_itembox[4];
extern int32_t chip_cube[12];
extern int32_t pat_item[36];
extern int32_t st_bullet[3];
extern int32_t st_magic_bar[4];
extern int32_t st_itemicon[32];
extern int32_t st_field_icon[8];
extern int32_t st_font2[15];
extern int32_t st_font3[13];
extern int32_t st_font4[11];
extern int32_t st_font5[10];
extern int32_t st_status4[5];
extern int32_t st_cursor2[6];
extern int32_t st_cursor3[6];
extern int32_t st_map_icon[4];
extern int32_t ef_shot1[12];
extern int32_t ef_shot2[12];
extern int32_t ef_shot3[12];
extern int32_t ef_doublejump[8];
extern int32_t ef_bullet_change[16];
extern int32_t ef_bullet_change2[20];
extern int32_t st_star[6];
extern int32_t ef_hit01[8];
extern int32_t ef_hit02[16];
extern int32_t ef_hit03[12];
extern int32_t ef_hit_blast[16];
extern int32_t ef_bom01[24];
extern int32_t ef_block_break[16];
extern int32_t ef_block_create[16];
extern int32_t ef_block_decreate[16];
extern int32_t ef_mpcharge[16];

// ---- single pictures ----
extern int32_t st_font_floor, st_font_time, st_font_autosave, st_font_inertia, st_font_jump;
extern int32_t st_status1, st_status2, st_status3, st_cursor1;
extern int32_t bg_floorback_blue, st_gameover;

// ---- sound effects, in loading order ----
enum SoundEffect : int32_t {
    se_ok, se_cansel, se_select, se_shot01, se_shot02, se_shot03, se_change, se_jump01,
    se_jump02, se_jump03, se_nodamage, se_hit01, se_hit02, se_enemy_shot01, se_boxopen01,
    se_boxopen02, se_itemget01, se_itemget02, se_fieldicon, se_warp, se_recovery, se_shoping,
    se_windowopen, se_windowclose, se_blockbreak, se_blast, se_blast2, se_blockcreate,
    se_blockchange, se_bom01, se_keyswitch, se_shopopen, se_magicblock, se_dead, se_pipe,
    se_push, se_infinitystar, se_keyget, se_count, se_checkcube, se_discovery, se_magical,
    SoundEffectCount
};
static_assert(SoundEffectCount == 42);

extern int32_t soundHandles[SoundEffectCount];
extern const char* const kSoundEffectNames[SoundEffectCount];

enum class VolumeScope { All, Menu };

extern int32_t volumePercent;   // 0..100, for the music and every effect
extern int32_t bgmHandle;       // the music now loaded
extern DynString floorBgmName;  // music file of the current floor

// Every image table and single picture, in loading order.
void loadAssetTables();
// The sound effects, decoded into memory.
void loadSoundEffects();
// The pictures and sounds of the tables above that the game folder lacks ("data/st_cursor1.png").
std::vector<std::string> missingAssetFiles();
// Plays a sound effect once in the background, from the start.
void playSe(SoundEffect effect);
// The platform volume for a percentage: percent * 255 / 100.
int volumeFromPercent(int percent);
// Sets the volume on the music, then on every effect or only the menu sounds.
void applyVolume(int percent, VolumeScope scope);
// Switches the music: mode 0 plays name (falling back to the first floor theme), mode 1 the
// floor's music, mode 2 silence.
void playBgm(const DynString& name, int mode);
// Stops and frees the music now loaded.
void stopMusic();
// Stops and frees the music, then streams the named file in a loop (no fallback).
void startMusic(const DynString& path);
