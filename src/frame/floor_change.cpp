// Floor transitions: through a door or reloading the floor, the floor title card, the autosave.
#include "frame/floor_change.h"

#include <cstring>

#include "events/items.h"
#include "frame/assets.h"
#include "frame/dynstring.h"
#include "frame/input.h"
#include "frame/program.h"
#include "frame/save.h"
#include "platform/platform.h"
#include "player/movement.h"
#include "scenes/story.h"
#include "world/floor.h"
#include "world/play.h"

namespace {

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

// "0" put in front while shorter than three characters.
DynString cardNumber(int value) { return fromIntPadded(value, 3); }

// Non-digit characters pass handle -1.
int32_t digitCell(char c) { return c >= '0' && c <= '9' ? st_font5[c - '0'] : -1; }

void drawFloorCard(int floorNumber, int autosave) {
    // The screen as it stands before the card is kept as the start of the fade.
    platform::captureScreen(0, 0, W, H, fadeFrom);
    platform::clearScreen();
    platform::drawImage(0, 0, bg_floorback_blue, false);
    // The labels and digits brighten the card instead of covering it.
    platform::setBlendMode(platform::BlendAdd, 255);
    // The label is stretched to 202 by 64 and each digit to 52 by 64 at 52-pixel steps; floor 7
    // reads "007".
    platform::drawScaledImage(130, 196, 332, 260, st_font_floor, true);
    DynString floorText = cardNumber(floorNumber);
    for (int i = 0; i < 3 && i < floorText.length(); ++i)
        platform::drawScaledImage(354 + 52 * i, 196, 406 + 52 * i, 260, digitCell(floorText.c_str()[i]), true);
    platform::drawImage(192, 276, st_font_time, true);
    DynString timeText = cardNumber(timeLeft);
    // Time digits use the same cells unscaled, 26 pixels apart.
    for (int i = 0; i < timeText.length(); ++i)
        platform::drawImage(330 + 26 * i, 276, digitCell(timeText.c_str()[i]), true);
    if (autosave == 1) {
        platform::drawImage(16, 440, st_font_autosave, true);
        // The slot is saved while the card is drawn, after the new floor has loaded.
        saveSlot(slotNumber);
    }
    platform::setBlendMode(platform::BlendNone, 0);
}

}  // namespace

void changeFloor(int door, int reloadCurrent, int autosave) {
    // The sound and the cleared request happen even when the door turns out to be out of range.
    playSe(se_warp);
    pendingAction = 0;
    // The door range matters only for a door; on a reload door is the entry point.
    if (reloadCurrent == 0 && (door < 0 || door >= kDoorCount)) return;
    // Floor 101 goes to the ending before anything of the player is reset.
    if (reloadCurrent == 0 && warpTargets[door].floor == 101) {
        enterEnding();
        return;
    }
    resetPlayerForFloor();
    holdActionButtons();

    int shown;
    if (reloadCurrent == 0) {
        const int target = warpTargets[door].floor, entry = warpTargets[door].entryPoint;
        if (target < 1 || target > kFloorCount) return;
        mapName = fromIntPadded(target, 3);
        // The link is recorded both ways; the floor being left is still floorIndex.
        if (floorIndex >= 0 && floorIndex < kFloorCount) {
            // Leaving floor 5 (index 4) by door 2 for floor 9, entry 1, records doorLinks[4][2] =
            // 9 and doorLinks[8][1] = 5.
            doorLinks[floorIndex][door] = target;
            if (entry >= 0 && entry < kDoorCount) doorLinks[target - 1][entry] = floorIndex + 1;
        }
        loadFloor(entry);
        shown = target;
    } else {
        mapName = fromIntPadded(floorIndex + 1, 3);
        loadFloor(door);
        shown = floorIndex + 1;
    }

    drawFloorCard(shown, autosave);
    // Fades from the captured screen to the card, holds it 400 ms, then keeps the card as the
    // start of the next fade; pendingFade 1 asks for fade type 0 after the next scene frame and
    // fadeHold puts it off one more frame.
    platform::captureScreen(0, 0, W, H, fadeTo);
    runFade(0);
    platform::waitMs(400);
    platform::captureScreen(0, 0, W, H, fadeFrom);
    pendingFade = 1;
    fadeHold = 1;
}
