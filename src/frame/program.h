// The program frame: scenes, the main loop, start-up and shutdown, and their global state.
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

// Start-up, main loop and shutdown. Returns 0 after a normal end, -1 when the platform could
// not start. baseFolder is the folder holding data/, sound/, map/, text/ and save/;
// saveFolder, when given, holds the save slots and config.ini instead of baseFolder's save/.
int runProgram(const char* baseFolder, const char* saveFolder = nullptr);

// One pass of the main loop's scene dispatch (the frame function of the current scene).
void runSceneFrame();
