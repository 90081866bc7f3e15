// Enemy behaviour: movement patterns, contact with the player, shots hitting enemies, defeat,
// and the boss-defeat countdown.
#pragma once

#include <cstdint>

// Frames left of a boss-defeat sequence, 0 when none runs.
extern int32_t bossCountdown;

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
// Resets the enemies' shared counters (animation, the per-floor counters).
void resetEnemyCounters();
