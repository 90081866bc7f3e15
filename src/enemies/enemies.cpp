// Enemy pool, templates and pictures (the kind tables are filled in with combat).
#include "enemies/enemies.h"

#include "enemies/behaviour.h"

EnemyRecord EnemyPool[kEnemyCapacity];
EnemyRecord EnemyTemplates[kTemplateSlots];
int32_t EnemyImages[kEnemyImageSets][kEnemyImageCells];
int32_t liveEnemyCount = 0;
int32_t EnemySet = -1;
int32_t bossDefeated[kBossFlagCount];

void loadFixedEnemyTemplates() {}

void loadEnemySet(int) {}

void defineEnemyKind(const char*, int, int) {}

void spawnEnemy(int, int) {}

void clearEnemies() {
    for (EnemyRecord& e : EnemyPool) e.life = 0;
    liveEnemyCount = 0;
    resetEnemyCounters();
}
