// The program's shared state: the scene number, the screens of every cross-fade, and the
// requests a lower layer leaves for a higher one to carry out (a fade, a scene, a play action).
#pragma once

#include <cstdint>

enum Scene : int32_t {
    Title = 0,
    Play = 1,
    PauseMenu = 2,
    Shop = 3,
    Opening = 5,
    Ending = 6,
};

extern int32_t scene;               // any value outside the table draws a black frame
extern int32_t quitRequested;
extern int32_t windowMode;          // 1 windowed, 0 full screen
extern int32_t noHardwareAcceleration;
extern int32_t fadeFrom, fadeTo;    // the two pictures of every cross-fade
extern int32_t spareScreen;         // the field under a message window
extern int32_t menuScreen;          // the field under the pause menu and the shop
extern int32_t pendingFade;         // k > 0: fade type k-1 after the next scene frame
extern int32_t fadeHold;            // 1: postpone the pending fade by one frame
extern uint32_t frameMark;          // clock at the last frame boundary
extern int32_t slotNumber;          // save slot 1..3; title menu state; -1 after a debug start
extern int32_t spareFlag;

constexpr const char* kWindowTitle = "ミルテ！Q 体験版";

// A scene the program enters once the current scene frame is over (the ending, asked for by
// the door that leads out of the tower); kNoSceneRequest when none is asked for.
constexpr int32_t kNoSceneRequest = -1;
extern int32_t requestedScene;

// The action the play frame carries out at the end of this frame, asked for by the player's
// cell, the pause menu or the shop.
enum PendingAction : int32_t {
    NoAction = 0, ShowMessage = 1, Recover = 2, OpenShopAction = 3, TakeDoor0 = 4, TakeDoor3 = 7,
    UseCheckCube = 8, ReloadFloor = 9,
};
extern int32_t pendingAction;

// The Escape rule leaves for the title at once, even from inside a window's own loop, so the
// program hands the title's entry to the input at start-up.
using SceneEntry = void (*)();
void setTitleEntry(SceneEntry enter);
// Enters the title through the entry handed over; 0 (and nothing done) when there is none.
int enterTitleScene();
