// Entering a floor: the floor's own steps and the enemies' steps, in the order they must run.
#include "game/floor_load.h"

#include "enemies/behaviour.h"
#include "enemies/enemies.h"
#include "player/pools.h"
#include "world/floor.h"
#include "world/floor_changes.h"
#include "world/map_file.h"
#include "world/player.h"

void clearFloorState() {
    emptyFloor();
    clearEnemies();
}

void loadFloor(int entryPoint) {
    MapData map;
    // A file that cannot be read returns before anything is cleared, leaving the current floor and
    // enemies as they were.
    if (!readFloorFile(entryPoint, map)) return;
    clearEnemies();
    beginFloorMap(map, entryPoint);
    // The enemy set is loaded only when it differs from the current one.
    if (map.enemySet != EnemySet) {
        EnemySet = map.enemySet;
        loadEnemySet(EnemySet);
    }
    markFloorEntered();
    liveEnemyCount = static_cast<int32_t>(map.enemies.size());
    // Enemies fill pool slots 0..n-1 in file order, with the start position copied to posX and
    // posY before spawnEnemy gets the placed value.
    for (int j = 0; j < liveEnemyCount; ++j) {
        EnemyRecord& e = EnemyPool[j];
        e.x = enemyPlacementPixel(map.enemies[j].column);
        e.y = enemyPlacementPixel(map.enemies[j].row);
        e.posX = e.x;
        e.posY = e.y;
        spawnEnemy(j, map.enemies[j].value);
    }
    settleFloorObjects();
    for (int k = 0; k < 16; ++k) clearBossFloor(k);
    // Floor index 99, that is floor 100, also clears its barrier.
    if (floorIndex == 99) replicaBarrierClear();
    clearFloorPools();
    player.shotCooldown = 0;
    player.shotPending = 0;
}
