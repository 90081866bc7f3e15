// Enemy bullets and attacks (filled in with combat).
#include "enemies/bullets.h"

int32_t laserFrame = 0, laserTick = 0;

void enemyAttack(int) {}
void fireSlotOneNow(int) {}
void updateEnemyBullets() {}
int bulletHit(int) { return 0; }
void bombBlast(int, int, int, int) {}
void chainBullet(int) {}
void laserBeam(int, int) {}
void cancelBulletsInBlast(int, int) {}
