// Field rendering and camera (filled in with floor drawing).
#include "world/render.h"

int32_t cameraX = 0, cameraY = 0;

void reloadDarknessOverlay() {}
