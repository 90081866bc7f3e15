// The fixed object pools: player shots, enemy bullets and effects, and the one allocation rule.
#pragma once

#include <cstdint>

constexpr int kPlayerShotCapacity = 64;
constexpr int kEnemyBulletCapacity = 512;
constexpr int kEffectCapacity = 256;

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

struct EnemyBullet {
    double posX, posY;
    double velX, velY, accX, accY;
    int32_t framesLeft;
    int32_t damage;
    int32_t cellColumn, cellRow;
    double angle;
    int32_t blastSize;
    int32_t animFrame, animTick;
    int32_t knock;
    int32_t active;
};

struct Effect {
    double x, y;          // world position (kinds 0..2: x relative to the player)
    int32_t kind;
    int32_t frame, duration;
    int32_t param;
    double angle, scale;
    int32_t active;
};

extern PlayerShot playerShots[kPlayerShotCapacity];
extern EnemyBullet enemyBullets[kEnemyBulletCapacity];
extern Effect effects[kEffectCapacity];
extern int32_t playerShotCount, enemyBulletCount, effectCount;

// The first free slot of a pool, -1 when every slot is busy or the pool is unknown.
int findFreeSlot(int pool);
// Marks every pooled object inactive.
void clearPools();
// Ends every enemy bullet.
void clearEnemyBullets();
// Ends every player shot, enemy bullet and effect (leaving a floor).
void clearFloorPools();
