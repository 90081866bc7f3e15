// The status bar over the field, and numbers drawn from digit pictures.
#pragma once

#include <cstdint>

// 1 while the pause menu or the shop composes its picture: the bottom row is left out.
extern int32_t statusBarTopOnly;

enum NumberMode : int32_t { FloorNumber = 1, KeyNumber = 3, CoinNumber = 4, MpNumber = 5,
                            TimeNumber = 6, MapNumber = 7 };

void drawStatusBar();
// Draws a number from the digit pictures at alpha 224; only MapNumber uses value, x and y.
void drawNumber(int mode, int value, int x, int y);
