// Enemy pool (kinds and behaviours are filled in with combat).
#include "enemies/enemies.h"

EnemyRecord EnemyPool[kEnemyCapacity];
int32_t liveEnemyCount = 0;
int32_t EnemySet = -1;
int32_t bossDefeated[kBossFlagCount];

void loadFixedEnemyTemplates() {}

void clearEnemies() {
    for (EnemyRecord& e : EnemyPool) e = EnemyRecord{};
    liveEnemyCount = 0;
}

void loadEnemySet(int) {}

void spawnEnemy(int, int) {}
