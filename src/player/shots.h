// The three magic shots: choosing, firing, flight, and what they hit.
#pragma once

#include <cstdint>

#include "core/assets.h"
#include "world/progress.h"

// Travel directions in keypad notation.
enum ShotDir : int32_t { DirDown = 2, DirLeft = 4, DirRight = 6, DirUp = 8 };

// One row per shot type: cost, flight, effect on enemies and the sound of firing.
struct ShotKind {
    const char* name;
    int32_t mpCost;
    double speed;                  // pixels per frame
    int32_t rangeBase, rangePerLevel;   // range in frames = rangePerLevel * level + rangeBase
    int32_t damage, stun;          // handed to the enemy hit
    int32_t cooldown;              // frames until the next shot may leave
    SoundEffect sound;
    bool muzzleFollowsShot;        // the muzzle flash turns with the shot, else a random angle
};
extern const ShotKind kShotKinds[ShotTypeCount];

// The range in frames of a shot type at a shot level.
int shotRange(int shotType, int level);

// The direction a pipe cell sends a shot travelling in dir, 0 when the pipe does not take it
// from that side (or the code is not a pipe).
int pipeExit(int code, int dir);

// Shot change, then the trigger (step 13 of the player update).
void updateShotControls();
void changeShot();
void triggerShot();
// Fires one shot of a type.
void fireShot(int shotType);
// Per play frame: the player's shots, the enemy bullets and the boss countdown.
void updateShots();
// 1 when shot slot i is spent against the world.
int shotHitsWorld(int i);
// 1 when a pipe cell turned the shot.
int redirectShotInPipe(int code, int col, int row, int i);
