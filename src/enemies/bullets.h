// Enemy attacks: volleys and their bullets, bombs, chained bullets, laser beams.
#pragma once

#include <cstdint>

constexpr int kEnemyBulletCapacity = 512;

struct EnemyBullet {
    double posX, posY;
    double velX, velY, accX, accY;
    int32_t framesLeft;
    int32_t damage;
    int32_t cellColumn, cellRow;
    double angle;
    int32_t blastSize;
    int32_t animFrame, animTick;
    int32_t knock;
    int32_t active;
};

extern EnemyBullet enemyBullets[kEnemyBulletCapacity];
extern int32_t enemyBulletCount;

// The first free bullet slot, -1 when every slot is busy.
int findFreeEnemyBullet();
// Ends every enemy bullet.
void clearEnemyBullets();

// The shared laser animation, advanced by every enemy update that ran.
extern int32_t laserFrame, laserTick;

// The attack step of enemy slot i (end of its behaviour step).
void enemyAttack(int i);
// An immediate aimed volley with the numbers of attack slot 1 (the moon boss).
void fireSlotOneNow(int i);
// Moves, tests and draws the enemy bullets.
void updateEnemyBullets();
// 1 when bullet slot j is used up.
int bulletHit(int j);
// The explosion of a bomb bullet.
void bombBlast(int cx, int cy, int damage, int size);
// The re-aim of a chained bullet.
void chainBullet(int j);
// The beam of the laser trap in enemy slot i: direction 0 left, 1 right, 2 down, 3 up.
void laserBeam(int direction, int i);
// Ends the enemy bullets inside a Blaze blast (with the blast guard).
void cancelBulletsInBlast(int bx, int by);
