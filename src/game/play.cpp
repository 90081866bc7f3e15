// The gameplay frame, in its fixed order, and the actions the player asks for.
#include "game/play.h"

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "enemies/behaviour.h"
#include "events/floor_objects.h"
#include "events/messages.h"
#include "events/status_bar.h"
#include "game/floor_change.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "player/movement.h"
#include "player/pools.h"
#include "player/shots.h"
#include "world/cells.h"
#include "world/effects.h"
#include "world/lifts.h"
#include "world/player.h"
#include "world/progress.h"
#include "world/render.h"

int32_t playFrameCount = 0;

namespace {

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

void fillWhite() { platform::drawRect(0, 0, W, H, platform::makeColour(255, 255, 255), true); }

void runPendingAction() {
    switch (pendingAction) {
    case ShowMessage: showMessageFile(); break;
    case Recover: recoverPlayer(); break;
    case OpenShopAction: openShop(); break;
    // The four door actions map to doors 0..3 by their distance from TakeDoor0.
    case TakeDoor0: case TakeDoor0 + 1: case TakeDoor0 + 2: case TakeDoor3:
        takeDoor(pendingAction - TakeDoor0);
        break;
    case UseCheckCube: useCheckCube(); break;
    // Entry point 0, with the autosave on the floor card.
    case ReloadFloor: reloadFloor(0, FloorSave::Autosave); break;
    default: break;
    }
}

}  // namespace

void playFrame() {
    ++playFrameCount;
    updatePlayer();
    updateCamera();
    drawBackground();
    updateTimedBlocks();
    drawTiles();
    drawCubes();
    drawFloorItems();
    // Reset each frame so play always shows the whole bar.
    statusBarTopOnly = 0;
    updateLifts();
    updateEnemies();
    updateShots();
    drawPlayer();
    drawDarkness();
    drawStatusBar();
    updateEffects();
    // While dead, the game-over update replaces pickups, the pause menu and actions; a retry
    // enters the floor again at startPoint with no save.
    if (player.dead == 1) {
        updateGameOver();
        if (retryRequested) {
            retryRequested = 0;
            reloadFloor(startPoint, FloorSave::None);
        }
        return;
    }
    collectPickups();
    openFloorObjects();
    if (input.menuHeld && fadeHold == 0 && player.dead == 0) openPauseMenu();
    // An action waits while a fade is held or the boss countdown runs; pendingAction stays set
    // until then.
    if (fadeHold == 0 && bossCountdown == 0) runPendingAction();
}

void recoverPlayer() {
    playSe(se_recovery);
    // Fades to white from the field, refills life and MP while white, then fades from white back
    // to the field kept in spareScreen.
    platform::captureScreen(0, 0, W, H, fadeFrom);
    platform::captureScreen(0, 0, W, H, spareScreen);
    platform::clearScreen();
    fillWhite();
    platform::captureScreen(0, 0, W, H, fadeTo);
    runFade(3);
    const int oldMp = progress.mp;
    player.life = player.maxLife;
    progress.mp = progress.maxMp;
    platform::drawImage(0, 0, spareScreen, false);
    platform::captureScreen(0, 0, W, H, fadeTo);
    fillWhite();
    platform::captureScreen(0, 0, W, H, fadeFrom);
    runFade(3);
    // spareScreen is replaced by a fresh blank image of screen size.
    platform::freeImage(spareScreen);
    spareScreen = platform::createImage(W, H);
    pendingAction = 0;
    // One sparkle per restored point: oldMp 2 with maxMp 5 spawns points 2, 3 and 4.
    for (int point = oldMp; point < progress.maxMp; ++point) spawnMpSparkle(point);
}

void useCheckCube() {
    playSe(se_checkcube);
    // A later retry, reloadFloor with startPoint, enters at the check cube.
    startPoint = kCheckCubeEntry;
    pendingAction = 0;
    player.fieldIcon = 0;
    player.fieldIconGrow = 0;
    spawnBurst(0, player.px + 32, player.py + 16);
}
