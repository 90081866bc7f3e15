// Pictures and sound effects loaded once at start-up, and the music.
#pragma once

#include <cstdint>

#include "frame/dynstring.h"

enum class VolumeScope { All, Menu };

extern int32_t volumePercent;   // 0..100, for the music and every effect
extern int32_t bgmHandle;       // the music now loaded
extern DynString floorBgmName;  // music file of the current floor

// Every image table and single picture, in loading order.
void loadAssetTables();
// The sound effects, decoded into memory.
void loadSoundEffects();
// volume = percent * 255 / 100 on the music, then on every effect or only the menu sounds.
void applyVolume(int percent, VolumeScope scope);
// Switches the music: mode 0 plays name (falling back to the first floor theme), mode 1 the
// floor's music, mode 2 silence.
void playBgm(const DynString& name, int mode);
