// Shots (filled in with combat).
#include "player/shots.h"

#include "enemies/behaviour.h"
#include "enemies/bullets.h"

void updateShotControls() {
    changeShot();
    triggerShot();
}
void changeShot() {}
void triggerShot() {}
void fireShot(int) {}

void updateShots() {
    updateEnemyBullets();
    runBossCountdown();
}

int shotHitsWorld(int) { return 0; }
int redirectShotInPipe(int, int, int, int) { return 0; }
