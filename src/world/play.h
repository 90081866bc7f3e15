// The play scene: one gameplay frame and the action the player asked for.
#pragma once

#include <cstdint>

// The action carried out at the end of this frame.
enum PendingAction : int32_t {
    NoAction = 0, ShowMessage = 1, Recover = 2, OpenShopAction = 3, TakeDoor0 = 4, TakeDoor3 = 7,
    UseCheckCube = 8, ReloadFloor = 9,
};
extern int32_t pendingAction;
// Play frames run since start-up (the route tool waits on it).
extern int32_t playFrameCount;

void playFrame();
// The recovery cube: a white flash, full life and MP.
void recoverPlayer();
// The check cube: this floor becomes the place to restart from.
void useCheckCube();
