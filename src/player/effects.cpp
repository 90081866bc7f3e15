// Effects and bursts (filled in with the effects pool).
#include "player/effects.h"

void spawnBurst(int, int, int) {}
void spawnEffect(int, int, double, double, double, double) {}
