// Lifts and pickups (filled in with floor furniture).
#include "world/lifts.h"

void updateLifts() {}
void collectPickups() {}
