// The status bar over the field, and numbers drawn from digit pictures.
#pragma once

#include <cstdint>

// 1 while the pause menu or the shop composes its picture: the bottom row is left out.
extern int32_t statusBarTopOnly;

void drawStatusBar();
