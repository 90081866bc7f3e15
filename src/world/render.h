// Drawing the field around the camera, and the darkness of dark floors.
#pragma once

#include <cstdint>

extern int32_t cameraX, cameraY;   // world pixel at the screen's top-left corner
extern int32_t darknessOverlay;    // 480 x 480 picture, white where it darkens

// Centres the camera on the player, held inside the world.
void updateCamera();
void drawBackground();
void drawTiles();
void drawCubes();
void drawFloorItems();
void drawDarkness();
// Reloads the darkness picture, which depends on the light items owned.
void reloadDarknessOverlay();
// Puts the cube and pickup animations back to their first frame.
void resetFieldAnimations();
