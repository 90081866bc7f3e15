// Effects: short animations over the field, and the bursts that start them.
#pragma once

#include <cstdint>

constexpr int kEffectCapacity = 256;

struct Effect {
    double x, y;          // world position (kinds 0..2: x relative to the player)
    int32_t kind;
    int32_t frame, duration;
    int32_t param;
    double angle, scale;
    int32_t active;
};

extern Effect effects[kEffectCapacity];
extern int32_t effectCount;

enum EffectKind : int {
    ShotFlash0 = 0, ShotFlash1 = 1, ShotFlash2 = 2, MpSparkle = 4, ShotIconFlash = 5,
    SilentDelay = 6, SmallHit = 7, PlayerHurt = 8, EnemyHit = 9, Explosion = 10, BlastEffect = 11,
    WallBroken = 12, BlockMade = 13, BulletEffect = 14, SpringPuff = 15, BigBurst = 16,
    WarpAway = 17, EffectKindCount = 18,
};

// The first free effect slot, -1 when every slot is busy.
int findFreeEffect();

// A random effect angle: 0..360 degrees in radians.
double randomEffectAngle();
// Starts burst kind 0..5 at a world point; nothing when every effect slot is busy.
void spawnBurst(int kind, int x, int y);
// Starts one effect; param 1. Returns the slot, or -1 when every slot is busy.
int spawnEffect(int kind, int frames, double x, double y, double scale, double angle);
// The sparkle on MP gauge point `point` (16 frames); nothing when every slot is busy.
void spawnMpSparkle(int point);
// Draws every effect additively and ages it by a frame.
void updateEffects();
