// The floor's switch, key and treasure box: touching, the switch flash, the box sequence.
#include "events/floor_objects.h"

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "events/item_table.h"
#include "events/message_window.h"
#include "events/status_bar.h"
#include "platform/platform.h"
#include "world/cells.h"
#include "world/floor.h"
#include "world/floor_changes.h"
#include "world/player.h"
#include "world/progress.h"
#include "world/render.h"

namespace {

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

// Overlap test between the object's inner square (4 to 28 pixels into its 32-pixel cell) and the
// player's box, px+20 to px+44 across and py+8 to py+54 down, each unit of squat lowering the top
// by 28. Comparisons are strict, so edges that only meet don't count: for cellX 3 the object spans
// 100 to 124, px 56 gives 100 < 100 and no touch, while px 57 touches.
bool touches(const FloorObject& o) {
    const int ox1 = o.cellX * 32 + 4, ox2 = o.cellX * 32 + 28;
    const int oy1 = o.cellY * 32 + 4, oy2 = o.cellY * 32 + 28;
    const int px = player.px, py = player.py;
    return ox1 < px + 44 && px + 20 < ox2 && oy1 < py + 54 && py + 8 + 28 * player.squat < oy2;
}

// A cell outside the map counts as blocked, as does one whose map code is solid.
bool blocked(const FloorObject& o) {
    if (o.cellX < 0 || o.cellX >= kMapColumns || o.cellY < 0 || o.cellY >= kMapRows) return true;
    return isSolidCode(codeAt(o.cellX, o.cellY));
}

// The current view goes to fadeFrom and a white frame with the switch change and status bar goes
// to fadeTo. runFade(1) plays between them, then the white frame is captured back into fadeFrom
// with a further fade left pending.
void takeSwitch(FloorObject& o) {
    playSe(se_keyswitch);
    o.present = 0;
    platform::captureScreen(0, 0, W, H, fadeFrom);
    platform::clearScreen();
    platform::drawRect(0, 0, W, H, platform::makeColour(255, 255, 255), true);
    floorSwitchChange(1);
    drawStatusBar();
    platform::captureScreen(0, 0, W, H, fadeTo);
    runFade(1);
    platform::captureScreen(0, 0, W, H, fadeFrom);
    pendingFade = 2;
    fadeHold = 1;
    floorProgress[floorIndex][SwitchSlot] = 1;
}

void takeKey(FloorObject& o) {
    if (progress.keyCount < 99) ++progress.keyCount;
    o.present = 0;
    floorProgress[floorIndex][KeySlot] = 1;
    playSe(se_keyget);
}

// The stone jingle plays to its end in place of the floor music, which then starts again.
void playStoneJingle() {
    // PlayWait blocks until the jingle ends, so the floor music is stopped first and restarted
    // only afterwards.
    stopMusic();
    platform::setSoundLoadMode(platform::SoundStream);
    int jingle = platform::loadSound(dataPath("/sound/BGM_StoneGet.mp3").c_str());
    platform::setSoundVolume(jingle, volumeFromPercent(volumePercent));
    platform::playSound(jingle, platform::PlayWait);
    platform::freeSound(jingle);
    if (!floorBgmName.empty()) startMusic(dataPath("/sound/", floorBgmName));
    if (floorIndex == 99) replicaBarrierClear();
}

void openBox(FloorObject& o) {
    // Without a key nothing happens; the key is spent only after the player dismisses the window.
    if (progress.keyCount <= 0) return;
    // Screen position of the box is its cell's pixel origin minus the camera, so cellX 5 with
    // cameraX 100 draws at x 60.
    const int bx = o.cellX * 32 - cameraX, by = o.cellY * 32 - cameraY;
    platform::captureScreen(0, 0, W, H, fadeFrom);
    platform::drawImage(0, 0, fadeFrom, false);
    platform::drawImage(bx, by, chip_itembox[0], true);
    platform::presentFrame();
    playSe(se_boxopen01);
    platform::waitMs(100);
    playSe(se_boxopen02);
    // Opening frames 1 to 3 are each drawn over the saved backdrop and held for a frame wait plus
    // 64 ms.
    for (int cell = 1; cell <= 3; ++cell) {
        platform::drawImage(0, 0, fadeFrom, false);
        platform::drawImage(bx, by, chip_itembox[cell], true);
        platform::presentFrame();
        waitFrame();
        platform::waitMs(64);
    }
    platform::freeImage(fadeFrom);
    fadeFrom = platform::createImage(W, H);
    // The open box is drawn once more so openMessageWindow's screen capture keeps it in the
    // backdrop.
    platform::drawImage(bx, by, chip_itembox[3], true);

    openMessageWindow(SmallWindow);
    const int kind = o.kind;
    platform::drawImage(96, 224, kind >= 0 && kind < 32 ? st_itemicon[kind] : -1, true);
    boxContent[floorIndex] = kind;
    // itemText must run before applyItem, because it chooses the first-learnt shot text only while
    // the shot level is still 0.
    const ItemText text = itemText(kind);
    const bool jingle = applyItem(kind);
    drawShadowText(136, 206, DynString(text.headline), Orange);
    drawShadowText(136, 230, DynString(text.line1), White);
    drawShadowText(136, 254, DynString(text.line2), White);
    // The finished window is captured so the wait loop can redraw it every frame.
    platform::captureScreen(0, 0, W, H, fadeFrom);
    readInput();
    bool firstPass = true;
    for (;;) {
        const int stop = pumpFrame();
        if (!stop && (input.decidePressed || input.cancelPressed)) break;
        if (quitRequested || scene == Title) return;   // the box stays closed
        waitFrame();
        readInput();
        platform::clearScreen();
        platform::drawImage(0, 0, fadeFrom, false);
        platform::presentFrame();
        // Once the window has been shown, a replica plays its jingle, but only when the volume
        // setting is above 40.
        if (firstPass && jingle && volumePercent > 40) playStoneJingle();
        firstPass = false;
    }
    platform::freeImage(fadeFrom);
    fadeFrom = platform::createImage(W, H);
    closeMessageWindow(SmallWindow);
    // Only a dismissed window marks the box taken, spends one key and records the box for this
    // floor.
    o.present = 0;
    --progress.keyCount;
    floorProgress[floorIndex][BoxSlot] = 1;
    holdActionButtons();
}

}  // namespace

void openFloorObjects() {
    if (floorIndex < 0 || floorIndex >= kFloorCount) return;
    for (int slot = 0; slot < 3; ++slot) {
        FloorObject& o = floorObjects[slot];
        // Slots are checked in order and at most one object is handled per call; a blocked cell
        // ends the call without trying later slots.
        if (o.present != 1 || !touches(o)) continue;
        if (blocked(o)) return;
        if (o.kind == SwitchObject) takeSwitch(o);
        else if (o.kind == KeyObject) takeKey(o);
        else openBox(o);
        return;
    }
}
