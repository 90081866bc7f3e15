// The fixed object pools: player shots, enemy bullets, effects and timed blocks.
#pragma once

#include <cstdint>

constexpr int kPlayerShotCapacity = 64;
constexpr int kEnemyBulletCapacity = 512;
constexpr int kEffectCapacity = 256;
constexpr int kTimedBlockCapacity = 32;

extern int32_t playerShotCount, enemyBulletCount, effectCount, timedBlockCount;

// Marks every pooled object inactive.
void clearPools();
