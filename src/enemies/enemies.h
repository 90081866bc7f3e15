// Enemy records, the live pool and the beaten bosses.
#pragma once

#include <cstdint>

constexpr int kEnemyCapacity = 64;
constexpr int kBossFlagCount = 16;

struct EnemyRecord {
    int32_t x, y;
    int32_t facing;
    int32_t drawSet;
    int32_t pattern;
    int32_t life;       // 0 = the slot is free
};

extern EnemyRecord EnemyPool[kEnemyCapacity];
extern int32_t liveEnemyCount;
extern int32_t EnemySet;   // the enemy set whose kinds are loaded, -1 none
extern int32_t bossDefeated[kBossFlagCount];

// The fixed templates (traps, shooters, magic balls) and their pictures.
void loadFixedEnemyTemplates();
// Frees every slot of the pool and resets the enemies' shared counters.
void clearEnemies();
// Loads the kinds and pictures of an enemy set into the first eight templates.
void loadEnemySet(int set);
// Copies a template into a pool slot whose position the caller has set.
void spawnEnemy(int slot, int templateIndex);
