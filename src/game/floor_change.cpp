// Floor changes: through a door or entering the floor again, the floor card, the autosave.
#include "game/floor_change.h"

#include <cstring>

#include "core/assets.h"
#include "core/dynstring.h"
#include "core/input.h"
#include "core/scene.h"
#include "game/floor_load.h"
#include "game/save.h"
#include "platform/platform.h"
#include "player/movement.h"
#include "world/floor.h"
#include "world/progress.h"

namespace {

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

// "0" put in front while shorter than three characters.
DynString cardNumber(int value) { return fromIntPadded(value, 3); }

int32_t digitCell(char c) { return c >= '0' && c <= '9' ? st_font5[c - '0'] : -1; }

void drawFloorCard(int floorNumber, int autosave) {
    platform::captureScreen(0, 0, W, H, fadeFrom);
    platform::clearScreen();
    platform::drawImage(0, 0, bg_floorback_blue, false);
    // The labels and digits brighten the card instead of covering it.
    platform::setBlendMode(platform::BlendAdd, 255);
    platform::drawScaledImage(130, 196, 332, 260, st_font_floor, true);
    DynString floorText = cardNumber(floorNumber);
    for (int i = 0; i < 3 && i < floorText.length(); ++i)
        platform::drawScaledImage(354 + 52 * i, 196, 406 + 52 * i, 260, digitCell(floorText.c_str()[i]), true);
    platform::drawImage(192, 276, st_font_time, true);
    DynString timeText = cardNumber(timeLeft);
    for (int i = 0; i < timeText.length(); ++i)
        platform::drawImage(330 + 26 * i, 276, digitCell(timeText.c_str()[i]), true);
    if (autosave == 1) {
        platform::drawImage(16, 440, st_font_autosave, true);
        saveSlot(slotNumber);
    }
    platform::setBlendMode(platform::BlendNone, 0);
}


// The floor card over the new floor, then the fade into it.
void showFloorCard(int floorNumber, FloorSave save) {
    drawFloorCard(floorNumber, save == FloorSave::Autosave ? 1 : 0);
    platform::captureScreen(0, 0, W, H, fadeTo);
    runFade(0);
    platform::waitMs(400);
    platform::captureScreen(0, 0, W, H, fadeFrom);
    pendingFade = 1;
    fadeHold = 1;
}

}  // namespace

void takeDoor(int door) {
    playSe(se_warp);
    pendingAction = 0;
    if (door < 0 || door >= kDoorCount) return;
    if (warpTargets[door].floor == kEndingFloor) {
        requestedScene = Ending;
        return;
    }
    resetPlayerForFloor();
    holdActionButtons();

    const int target = warpTargets[door].floor, entry = warpTargets[door].entryPoint;
    if (target < 1 || target > kFloorCount) return;
    mapName = fromIntPadded(target, 3);
    // The link is recorded both ways; the floor being left is still floorIndex.
    if (floorIndex >= 0 && floorIndex < kFloorCount) {
        doorLinks[floorIndex][door] = target;
        if (entry >= 0 && entry < kDoorCount) doorLinks[target - 1][entry] = floorIndex + 1;
    }
    loadFloor(entry);
    showFloorCard(target, FloorSave::Autosave);
}

void reloadFloor(int entryPoint, FloorSave save) {
    playSe(se_warp);
    pendingAction = 0;
    resetPlayerForFloor();
    holdActionButtons();
    mapName = fromIntPadded(floorIndex + 1, 3);
    loadFloor(entryPoint);
    showFloorCard(floorIndex + 1, save);
}
