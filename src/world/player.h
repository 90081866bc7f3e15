// The player character: position, speed, pose, life and death.
#pragma once

#include <cstdint>

struct Player {
    double x, y;              // top-left of the sprite, world pixels
    int32_t px, py;           // x, y truncated: the drawing position
    double vx, vy;            // pixels per frame, y down
    int32_t facing;           // -1 left, 1 right
    int32_t squat;
    int32_t dashState;        // 0 none, 1 ground dash, 2 air dash
    int32_t dashTimer;
    int32_t dropRow;          // row of a one-way floor being passed, 99 none
    int32_t shotPose, shotPoseTimer;
    int32_t inAir;
    int32_t invulnTimer;
    int32_t ridingLift;       // lift under the feet, -1 none
    int32_t dead;
    int32_t airDashUsed;
    int32_t onIce;
    int32_t springLaunch;
    int32_t animState;        // -1 forces the next animation change
    int32_t animTick, animIdx;
    int32_t animCells[16], animDurations[16];
    int32_t animLoopStart, animPrefixEnd;
    int32_t life, maxLife;    // a hit costs 16
    int32_t shotCooldown, shotPending;
    int32_t fieldIcon;        // event icon above the player, 0 none
    int32_t fieldIconGrow;
};

extern Player player;

// The new-game player: life 1, standing, facing right.
void resetPlayer();
