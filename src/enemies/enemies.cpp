// Enemy pool, templates and pictures, and spawning an enemy from its template.
#include "enemies/enemies.h"

#include "enemies/behaviour.h"
#include "world/cells.h"

EnemyRecord EnemyPool[kEnemyCapacity];
EnemyRecord EnemyTemplates[kTemplateSlots];
int32_t EnemyImages[kEnemyImageSets][kEnemyImageCells];
int32_t liveEnemyCount = 0;
int32_t EnemySet = -1;
int32_t bossDefeated[kBossFlagCount];

namespace {

// No enemy picture is loaded before the first enemy set and the fixed pictures.
const bool kPicturesStartUnloaded = [] {
    for (auto& set : EnemyImages)
        for (int32_t& handle : set) handle = -1;
    return true;
}();

// 1 when the bottom edge of the body box stands in the floor: codes above 49 carry a walking
// enemy (one-way floors too), above 50 a flying one.
int feetInFloor(const EnemyRecord& e) {
    const int limit = e.flying ? 50 : 49;
    const int y = e.y + e.bodyBottom;
    for (int k = 0; 32 * k < e.bodyRight - e.bodyLeft; ++k)
        if (cellCodeAt(e.x + e.bodyLeft + 32 * k, y) > limit) return 1;
    return cellCodeAt(e.x + e.bodyRight, y) > limit ? 1 : 0;
}

}  // namespace

void spawnEnemy(int slot, int templateIndex) {
    if (slot < 0 || slot >= kEnemyCapacity || templateIndex < 0 || templateIndex >= kTemplateSlots)
        return;
    EnemyRecord& e = EnemyPool[slot];
    const int32_t x = e.x, y = e.y;
    const double posX = e.posX, posY = e.posY;
    e = EnemyTemplates[templateIndex];
    e.x = x;
    e.y = y;
    e.posX = posX;
    e.posY = posY;

    e.stepCounter = e.waitFrames = 0;
    e.patternValue = 0.0;
    e.pushX = e.pushY = 0.0;
    e.animTick = e.animFrame = 0;
    e.stunTimer = 0;
    e.fallSpeed = 0.0;
    e.facing = -1;
    e.airborne = e.flying;

    if (e.bossId >= 0 && e.bossId < kBossFlagCount && bossDefeated[e.bossId] == 1) e.life = 0;

    if (e.passesWalls != 1 && feetInFloor(e)) {
        e.y = e.y - e.y % 32 - 1;
        e.posY = e.y;
    }
}

void clearEnemies() {
    for (EnemyRecord& e : EnemyPool) e.life = 0;
    liveEnemyCount = 0;
    resetEnemyCounters();
}
