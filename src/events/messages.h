// Message signs: the text file of the player's cell in the large window.
#pragma once

#include "frame/dynstring.h"

// Shows the sign of the player's cell, when its file exists, until Decide or Cancel.
void showMessageFile();
// "text/[MSG] FFF XX-YY.txt" for a floor number and the player's drawing position.
DynString messageFilePath(int floorNumber, int px, int py);
