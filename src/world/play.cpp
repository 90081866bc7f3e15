// The gameplay frame (filled in with floor play).
#include "world/play.h"

int32_t pendingAction = 0;

void playFrame() {}
