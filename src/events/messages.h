// Message signs: the text file of the player's cell in the large window.
#pragma once

#include "core/dynstring.h"

// Shows the sign of the player's cell, when its file exists, until Decide or Cancel.
void showMessageFile();
// "text/[MSG] FFF XX-YY.txt" for a floor number and the player's drawing position.
DynString messageFilePath(int floorNumber, int px, int py);

// A sign shows at most this many lines of its file.
constexpr int kMessageLines = 6;
// Reads up to kMessageLines lines of a sign's file (Shift-JIS, each cut to 255 bytes) into
// lines as UTF-8 and returns how many were read; 0 when the file cannot be opened.
int readMessageLines(const DynString& path, DynString (&lines)[kMessageLines]);
