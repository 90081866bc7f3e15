// Save slots and resetting to a new game.
#include "frame/save.h"

#include "enemies/enemies.h"
#include "events/items.h"
#include "frame/assets.h"
#include "frame/input.h"
#include "frame/program.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/pools.h"
#include "world/floor.h"
#include "world/play.h"

int32_t deathCount = 0;
uint32_t playTimeMs = 0;
uint32_t playTimeMark = 0;

void resetNewGame() {
    resetFloorProgressTables();
    resetProgress();
    for (int32_t& s : shopSoldOut) s = 0;
    for (int32_t& b : bossDefeated) b = 0;
    mapName.assign("");
    floorBgmName.assign("");
    floorIndex = 0;
    startPoint = 0;
    // Play time counts from this reset.
    playTimeMark = platform::clockMs();
    playTimeMs = 0;
    deathCount = 0;
    resetPlayer();
    quitRequested = 0;
    // Button latches are cleared with the rest, so no earlier press carries into the new game.
    decideLatch = cancelLatch = 0;
    actionLatches = ActionLatches{};
    clearFloorState();
    clearPools();
    clearEnemies();
    pendingAction = 0;
}

int saveSlot(int slot) {
    // -1 is what a debug start sets, so such a run writes nothing; every slot returns 0 here.
    if (slot == -1) return 0;
    return 0;   // saving comes with the save slots
}
