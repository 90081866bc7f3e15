// Frame pacing, the pad and its logical buttons, the Escape rule and screen fades.
#pragma once

#include <cstdint>

enum LogicalButton : int32_t {
    Decide = 0,
    Cancel = 1,
    Jump = 2,
    Shot = 3,
    ShotChange = 4,
    Dash = 5,
    Menu = 6,
    LogicalButtonCount = 7,
};

// Pad bits of the directions; button n is 0x10 << n.
constexpr int32_t kPadDown = 0x1, kPadLeft = 0x2, kPadRight = 0x4, kPadUp = 0x8;
constexpr int32_t padButtonBit(int n) { return 0x10 << n; }

struct InputState {
    int32_t padBits;
    int32_t decidePressed, cancelPressed;   // only in the first frame the button is down
    int32_t jumpHeld, shotHeld, shotChangeHeld, dashHeld, menuHeld;
};

// The physical button (0..9) that drives each logical button.
struct ButtonBindings {
    int32_t button[LogicalButtonCount];
};

// Latches that keep a button held from an earlier frame from acting again.
struct ActionLatches {
    int32_t jump, shot, shotChange, dash, dashLock;
};

extern InputState input;
extern ButtonBindings bindings;
extern int32_t decideLatch, cancelLatch;
extern ActionLatches actionLatches;

// The bindings the game starts with when there is no settings file.
void setBuiltInBindings();

// Returns once at least 16 ms have passed since the last frame mark.
void waitFrame();
// Samples the pad once and works out the logical buttons.
void readInput();
// Window messages and the Escape rule. Returns 1 when the program must end.
int pumpFrame();
// Marks the action buttons as already held (after a window, menu or transition).
void holdActionButtons();
// Cross-fade from fadeFrom to fadeTo, type 0..3 (others as 1); blocks until done.
void runFade(int type);
// Fades the screen as it is now to black; afterwards fadeFrom holds the black screen, ready
// for the next picture to fade in from.
void fadeScreenToBlack(int type);
