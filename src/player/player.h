// The player character: position, speed, pose, life and death.
#pragma once

#include <cstdint>

struct Player {
    double x, y;          // top-left of the sprite, world pixels
    int32_t px, py;       // x, y truncated: the drawing position
    double vx, vy;        // pixels per frame, y down
    int32_t facing;       // -1 left, 1 right
    int32_t squat;
    int32_t dashState;    // 0 none, 1 ground dash, 2 air dash
    int32_t inAir;
    int32_t invulnTimer;
    int32_t ridingLift;   // lift under the feet, -1 none
    int32_t dead;
    int32_t life, maxLife;
    int32_t fieldIcon;    // event icon above the player, 0 none
};

extern Player player;

// The new-game player: life 1, standing, facing right.
void resetPlayer();
