// Enemy behaviour: movement, contact, defeat and the boss-defeat countdown.
#pragma once

#include <cstdint>

// Frames left of a boss-defeat sequence, 0 when none runs.
extern int32_t bossCountdown;

void updateEnemies();
