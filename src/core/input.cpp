// Frame pacing, reading the pad into logical buttons, the Escape rule and screen fades.
#include "core/input.h"

#include "core/scene.h"
#include "platform/platform.h"

InputState input;
ButtonBindings bindings;
int32_t decideLatch = 0, cancelLatch = 0;
ActionLatches actionLatches;

// Decide shares physical button 0 with Jump, and Cancel shares button 1 with Shot, so menus and
// play read the same buttons under different logical names.
void setBuiltInBindings() {
    bindings.button[Decide] = 0;
    bindings.button[Cancel] = 1;
    bindings.button[Jump] = 0;
    bindings.button[Shot] = 1;
    bindings.button[ShotChange] = 2;
    bindings.button[Dash] = 3;
    bindings.button[Menu] = 4;
}

// The mark is taken after the wait, so the next wait counts from the start of this frame.
void waitFrame() {
    platform::waitForNextFrame(frameMark);
    frameMark = platform::clockMs();
}

namespace {

// A press counts only in the first frame the button is down.
void applyEdge(int32_t& pressed, int32_t& latch) {
    // While a button stays down, the first frame keeps the press and sets the latch, and later
    // frames find the latch and clear the press. Releasing clears the latch so the next press
    // counts.
    if (pressed) {
        if (latch) pressed = 0;
        else latch = 1;
    } else {
        latch = 0;
    }
}

}  // namespace

void readInput() {
    input.padBits = platform::readPadBits();
    input.decidePressed = input.cancelPressed = 0;
    input.jumpHeld = input.shotHeld = input.shotChangeHeld = input.dashHeld = input.menuHeld = 0;
    int32_t* held[] = {&input.jumpHeld, &input.shotHeld, &input.shotChangeHeld, &input.dashHeld,
                       &input.menuHeld};
    // Decide and Cancel are tested outside the held loop, so they can share a physical button with
    // an action.
    for (int n = 0; n < 10; ++n) {
        if (!(input.padBits & padButtonBit(n))) continue;
        if (bindings.button[Decide] == n) input.decidePressed = 1;
        if (bindings.button[Cancel] == n) input.cancelPressed = 1;
        // One physical button drives only the first of these that is bound to it.
        for (int b = Jump; b <= Menu; ++b) {
            if (bindings.button[b] == n) {
                *held[b - Jump] = 1;
                break;
            }
        }
    }
    applyEdge(input.decidePressed, decideLatch);
    applyEdge(input.cancelPressed, cancelLatch);
}

int pumpFrame() {
    // Escape returns any other scene to the title and asks to quit from the title. Only a quit
    // from the window messages returns 1 at once.
    if (platform::escapeKeyDown()) {
        if (scene != Title) enterTitleScene();
        else quitRequested = 1;
    }
    if (platform::pumpMessages()) {
        quitRequested = 1;
        return 1;
    }
    return 0;
}

void holdActionButtons() {
    actionLatches.jump = actionLatches.shot = actionLatches.shotChange = 1;
    actionLatches.dash = actionLatches.dashLock = 1;
}

void fadeScreenToBlack(int type) {
    const int w = platform::kScreenWidth, h = platform::kScreenHeight;
    // fadeFrom gets the current screen and fadeTo a cleared one. runFade replaces both images, so
    // the last capture lands in the fresh fadeFrom.
    platform::captureScreen(0, 0, w, h, fadeFrom);
    platform::clearScreen();
    platform::captureScreen(0, 0, w, h, fadeTo);
    runFade(type);
    platform::captureScreen(0, 0, w, h, fadeFrom);
}

void runFade(int type) {
    // The default type gives alpha 0..240 in 16 frames, type 0 gives 32 frames and type 3 gives 8.
    // Type 2 stops at alpha 120 and skips the full final frame.
    int step = 16, limit = 255;
    switch (type) {
    case 0: step = 8; break;
    case 2: step = 8; limit = 127; break;
    case 3: step = 32; break;
    default: break;
    }
    for (int alpha = 0; alpha <= limit; alpha += step) {
        platform::setBlendMode(platform::BlendNone, 0);
        platform::clearScreen();
        platform::drawImage(0, 0, fadeFrom, false);
        platform::setBlendMode(platform::BlendAlpha, alpha);
        platform::drawImage(0, 0, fadeTo, false);
        platform::presentFrame();
        waitFrame();
        // Reading input each frame keeps the edge latches current while the fade blocks.
        readInput();
    }
    platform::setBlendMode(platform::BlendNone, 0);
    if (type != 2) {
        platform::drawImage(0, 0, fadeTo, false);
        platform::presentFrame();
        waitFrame();
        readInput();
    }
    // Both images are swapped for new blank ones, ready for the next capture.
    platform::freeImage(fadeFrom);
    platform::freeImage(fadeTo);
    fadeFrom = platform::createImage(platform::kScreenWidth, platform::kScreenHeight);
    fadeTo = platform::createImage(platform::kScreenWidth, platform::kScreenHeight);
}
