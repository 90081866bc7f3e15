// Enemy records: the live pool, the templates of the loaded enemy set and the fixed traps,
// their pictures, and the beaten bosses.
#pragma once

#include <cstdint>

constexpr int kEnemyCapacity = 64;
constexpr int kTemplateSlots = 29;       // 0..7 the floor's enemy set, 8..28 fixed templates
constexpr int kEnemyImageSets = 19;      // 0..7 set kinds, 8..18 fixed pictures
constexpr int kEnemyImageCells = 16;
constexpr int kBossFlagCount = 16;
constexpr int kAttackSlots = 3;

// One record type for live enemies and for templates.
struct EnemyRecord {
    int32_t x, y;                     // top-left of the drawing box
    int32_t width, height;            // drawing box after scaling
    double posX, posY;                // exact position of the same corner
    double fallSpeed;
    int32_t facing;                   // 1 right, -1 left
    int32_t stunTimer;
    int32_t airborne;
    int32_t bodyLeft, bodyTop, bodyRight, bodyBottom;   // hit box facing right
    int32_t scale;
    int32_t muzzleX, muzzleY;
    int32_t stepCounter, waitFrames;
    double patternValue;
    double pushX, pushY;
    int32_t drawSet;                  // which EnemyImages array (0..18)
    int32_t animTick, animFrame;
    int32_t animCells[16], animDurations[16];
    int32_t attackTimer, attackWait, burstInterval, volleyIndex, forcedSlot;
    int32_t volleyGap[kAttackSlots];
    int32_t slotChance[kAttackSlots];
    int32_t aimMode[kAttackSlots];
    int32_t spreadCount[kAttackSlots];
    int32_t volleys[kAttackSlots];
    int32_t spreadDivisor[kAttackSlots];
    double bulletSpeed[kAttackSlots];
    int32_t bulletColour[kAttackSlots];
    int32_t bulletDesign[kAttackSlots];
    int32_t bulletDamage[kAttackSlots];
    int32_t bulletKnock[kAttackSlots];
    int32_t pattern;
    int32_t contactDamage, contactKnock;
    int32_t life;                     // 0 = the slot is free
    int32_t maxLife;
    double speed, verticalSpeed;
    int32_t flying, passesWalls, actsWhileStunned, ledgeRule, pushResistance;
    int32_t bossId;                   // -1 ordinary, 0..6 boss number
    int32_t shotImmunity;             // 0 normal, 1 shots bounce off, 2 shots pass through
    double damageFactor[3];           // per shot type: blaze, gravity, magical
    int32_t alpha;                    // 0 opaque, else drawn with alpha blending at this value
};

extern EnemyRecord EnemyPool[kEnemyCapacity];
extern EnemyRecord EnemyTemplates[kTemplateSlots];
extern int32_t EnemyImages[kEnemyImageSets][kEnemyImageCells];
extern int32_t liveEnemyCount;
extern int32_t EnemySet;   // the enemy set whose kinds are loaded, -1 none
extern int32_t bossDefeated[kBossFlagCount];

// The fixed templates (traps, shooters, magic balls) and their pictures; once at start-up.
void loadFixedEnemyTemplates();
// Loads the kinds and pictures of an enemy set into templates and pictures 0..7.
void loadEnemySet(int set);
// Fills template slot 0..7 from a kind name and variant, with its pictures.
void defineEnemyKind(const char* kindName, int variant, int slot);
// Puts a template back to the values every kind starts from before its own are stored (life,
// flying, passing walls and the size are left as they are).
void resetEnemyTemplate(EnemyRecord& t);
// Copies a template into a pool slot whose position the caller has set. A beaten boss comes back
// with no life; a walking enemy placed with its feet in the floor is lifted out of it.
void spawnEnemy(int slot, int templateIndex);
// Frees every slot of the pool and resets the enemies' shared counters.
void clearEnemies();
