// Enemy behaviours (filled in with combat).
#include "enemies/behaviour.h"

int32_t bossCountdown = 0;

void updateEnemies() {}
void enemyThink(int) {}
int enemyTileHit(int, int) { return 0; }
int hitEnemiesWithShot(int, int, int, int, int, int) { return 0; }
void blastEnemies(int, int) {}
void defeatEnemy(int, int) {}
void runBossCountdown() {}
void resetEnemyCounters() {}
