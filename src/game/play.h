// The play scene: one gameplay frame and the action the player asked for.
#pragma once

#include <cstdint>

#include "core/scene.h"

// Play frames run since start-up (the route tool waits on it).
extern int32_t playFrameCount;

void playFrame();
// The recovery cube: a white flash, full life and MP.
void recoverPlayer();
// The check cube: this floor becomes the place to restart from.
void useCheckCube();
