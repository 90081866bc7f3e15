// Drawing the field around the camera, and the darkness of dark floors.
#pragma once

#include <cstdint>

extern int32_t cameraX, cameraY;   // world pixel at the screen's top-left corner

// Reloads the darkness picture, which depends on the light items owned.
void reloadDarknessOverlay();
