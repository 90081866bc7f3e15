// The title screen and its start menu.
#pragma once

#include <cstdint>

// 1 continue, 2 new game, 0 none yet.
extern int32_t startChoice;
// The start menu's (and the settings screen's) window: frame and backing.
extern int32_t titleWindowCells[2];

// Fades whatever is on screen to black and opens the title.
void enterTitle();
// The title scene's frame.
void titleFrame();
// The title's small window (start menu or settings): backing at alpha 216, then the frame,
// both stretched to the rectangle.
void drawTitleWindow(int x1, int y1, int x2, int y2);
// Frees the window's two pictures.
void freeTitleWindow();
// Resets the start menu (phase, counter and choice); the ending and the floor change use it.
void resetStartMenu();
