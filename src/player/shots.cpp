// Shots (filled in with combat).
#include "player/shots.h"

void updateShotControls() {}
void updateShots() {}
