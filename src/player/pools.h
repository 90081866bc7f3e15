// The fixed object pools: the player's shots here, the enemy bullets and the effects with their
// owners, and the one allocation rule over all of them.
#pragma once

#include <cstdint>

#include "enemies/bullets.h"
#include "world/effects.h"

constexpr int kPlayerShotCapacity = 64;

enum PoolId : int32_t { PlayerShotPool = 0, EnemyBulletPool = 1, EffectPool = 2, EnemySlotPool = 3,
                        TimedBlockPool = 5 };

struct PlayerShot {
    double x, y;          // top-left of the 24 x 24 picture
    double vx, vy, ax, ay;
    int32_t range;        // frames left
    int32_t damage;
    int32_t cellBase;     // 6 * shot type
    int32_t variant;
    double angle;         // 0 right, pi left, pi/2 down, -pi/2 up
    int32_t stun;
    int32_t frame, frameTick;
    int32_t dir;          // keypad notation: 6 right, 4 left, 2 down, 8 up
    int32_t active;
};

extern PlayerShot playerShots[kPlayerShotCapacity];
extern int32_t playerShotCount;

// The first free slot of a pool, -1 when every slot is busy or the pool is unknown.
int findFreeSlot(int pool);
// Marks every pooled object inactive.
void clearPools();
// Ends every player shot, enemy bullet and effect (leaving a floor).
void clearFloorPools();
