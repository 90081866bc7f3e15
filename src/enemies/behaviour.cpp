// Enemy behaviours (filled in with combat).
#include "enemies/behaviour.h"

int32_t bossCountdown = 0;

void updateEnemies() {}
