// The fixed object pools: player shots, enemy bullets and effects.
#pragma once

#include <cstdint>

constexpr int kPlayerShotCapacity = 64;
constexpr int kEnemyBulletCapacity = 512;
constexpr int kEffectCapacity = 256;

extern int32_t playerShotCount, enemyBulletCount, effectCount;

// Marks every pooled object inactive.
void clearPools();
// Ends every enemy bullet.
void clearEnemyBullets();
// Ends every player shot, enemy bullet and effect (leaving a floor).
void clearFloorPools();
