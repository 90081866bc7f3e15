// The player's lasting progress: MP, shots, coins, keys, abilities, and what each floor gave.
#pragma once

#include <cstdint>

#include "world/floor.h"

constexpr int kAbilityCount = 24;

struct PlayerProgress {
    int32_t mp, maxMp;
    int32_t selectedShot;      // 0 blaze, 1 gravity, 2 magical
    int32_t shotLevel[3];      // 0 = not learned
    int32_t coinCount, keyCount;
    int32_t infiniteMp;
    int32_t abilityFlags[kAbilityCount];
};

extern PlayerProgress progress;
// Per floor: switch taken, key taken, box opened.
extern int32_t floorProgress[kFloorCount][3];
// Item found in each floor's box, -1 while unopened.
extern int32_t boxContent[kFloorCount];

// New-game progress: 16 MP, the blaze shot at level 1, nothing else.
void resetProgress();
