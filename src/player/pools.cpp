// Object pools (filled in with shots and effects).
#include "player/pools.h"

int32_t playerShotCount = 0, enemyBulletCount = 0, effectCount = 0, timedBlockCount = 0;

void clearPools() { playerShotCount = enemyBulletCount = effectCount = timedBlockCount = 0; }
