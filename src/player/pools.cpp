// Object pools and their allocation rule.
#include "player/pools.h"

#include "enemies/enemies.h"
#include "world/cells.h"

PlayerShot playerShots[kPlayerShotCapacity];
// This must equal the number of active shots: updateShots and clearActive stop scanning once they
// have seen that many.
int32_t playerShotCount = 0;

namespace {

// Returns the lowest free index, so slots are reused from the front.
template <typename T, int N>
int firstInactive(const T (&slots)[N]) {
    for (int i = 0; i < N; ++i)
        if (!slots[i].active) return i;
    return -1;
}

// Clears the active slots, scanning from the first and stopping once count were cleared.
template <typename T, int N>
void clearActive(T (&slots)[N], int32_t& count) {
    int cleared = 0;
    // If count is lower than the number of active slots, the slots past the last one cleared stay
    // active.
    for (int i = 0; i < N && cleared < count; ++i)
        if (slots[i].active) {
            slots[i].active = 0;
            ++cleared;
        }
    count = 0;
}

}  // namespace

// Enemy slots have no active flag: a slot is free when its life is 0. Pool 4 and any other
// unlisted id give -1.
int findFreeSlot(int pool) {
    switch (pool) {
    case PlayerShotPool: return firstInactive(playerShots);
    case EnemyBulletPool: return findFreeEnemyBullet();
    case EffectPool: return findFreeEffect();
    case EnemySlotPool:
        for (int i = 0; i < kEnemyCapacity; ++i)
            if (EnemyPool[i].life == 0) return i;
        return -1;
    case TimedBlockPool: return findFreeTimedBlock();
    default: return -1;
    }
}

void clearFloorPools() {
    clearActive(playerShots, playerShotCount);
    clearActive(enemyBullets, enemyBulletCount);
    clearActive(effects, effectCount);
}

void clearPools() {
    // Unlike clearFloorPools, this resets whole records, not just their active flags.
    for (PlayerShot& s : playerShots) s = PlayerShot{};
    for (EnemyBullet& b : enemyBullets) b = EnemyBullet{};
    for (Effect& e : effects) e = Effect{};
    playerShotCount = enemyBulletCount = effectCount = 0;
}
