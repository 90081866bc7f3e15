// Enemy behaviour: movement patterns, contact with the player, shots hitting enemies, defeat,
// and the boss-defeat countdown.
#pragma once

#include <cstdint>

// Frames left of a boss-defeat sequence, 0 when none runs.
extern int32_t bossCountdown;
// The boss number whose defeat sequence runs.
extern int32_t lastDefeatedBoss;

// The movement patterns an enemy's `pattern` field names.
enum MovePattern : int32_t {
    StandPattern = 0,            // faces the player
    WalkPattern = 1,             // walks ahead, turning at walls
    HopInPlacePattern = 2,       // hops where it stands
    HomeInPattern = 7,           // drifts towards the player
    HoverToHeightPattern = 13,   // flies to a chosen height now and then
    RestAndStrollPattern = 16,   // rests, then strolls for a while
    FloatPattern = 17,           // bobs up and down
    WanderPattern = 18,          // walks, turning now and then
    GlidePattern = 20,           // glides between fixed waypoints of the room
    CrawlClockwisePattern = 30,  // crawls around walls, clockwise
    CrawlAnticlockwisePattern = 31,
    HopAtRandomPattern = 32,
    BounceAlongPattern = 33,
    AmbushPattern = 34,          // waits until the player comes near, then walks
    KeepAwayPattern = 35,
    MoonBossPattern = 36,
    SunBossPattern = 37,
};

// Frames of the boss-defeat sequence.
constexpr int kBossCountdownFrames = 256;

// Per play frame: every live enemy thinks, touches the player and is drawn.
void updateEnemies();
// The behaviour step of one enemy slot.
void enemyThink(int i);
// 1 when that side of the enemy's body box is in a solid cell (0 left, 1 right, 2 top,
// 3 bottom, 4 no floor ahead).
int enemyTileHit(int i, int side);
// A player shot's centre meets the enemies: 0 nothing there (or it passes through), 1 it
// bounced off, 3 damage done.
int hitEnemiesWithShot(int x, int y, int shotType, int damage, int stun, int dir);
// The enemies' side of a Blaze blast centred at (bx, by).
void blastEnemies(int bx, int by);
// Enemy slot i has no life left; magical 1 when a Magical shot did it.
void defeatEnemy(int i, int magical);
// Once per play frame, after the enemy bullets.
void runBossCountdown();
// A beaten boss's floor: switch change applied, no enemies and no bullets.
void clearBossFloor(int boss);
// Resets the enemies' shared counters (animation, the per-floor counters).
void resetEnemyCounters();
