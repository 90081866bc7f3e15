// The play scene: one gameplay frame and the action the player asked for.
#pragma once

#include <cstdint>

// 0 none; otherwise the action run at the end of this frame (message, recovery, shop, doors
// 4..7, check cube, reload).
extern int32_t pendingAction;

void playFrame();
