// Play statistics for the score page: play time, game overs, MP, items, keys, boxes.
#pragma once

#include "core/dynstring.h"

extern DynString playTimeText;

// Brings the play time up to date and writes it out in hours, minutes and seconds.
void updatePlayTimeText();
// The six statistics lines over the score picture.
void drawPlayStatistics();
// The text of line 0..5 (play time, game overs, maximum MP, items, keys, boxes).
DynString statisticsLine(int line);
