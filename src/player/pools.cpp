// Object pools (filled in with shots and effects).
#include "player/pools.h"

int32_t playerShotCount = 0, enemyBulletCount = 0, effectCount = 0;

void clearPools() { playerShotCount = enemyBulletCount = effectCount = 0; }

void clearEnemyBullets() { enemyBulletCount = 0; }

void clearFloorPools() { playerShotCount = enemyBulletCount = effectCount = 0; }
