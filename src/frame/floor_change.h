// The one operation every floor change goes through.
#pragma once

// door: the door 0..3 used, or the entry point when reloadCurrent is 1; autosave 1 saves the
// slot on the floor card.
void changeFloor(int door, int reloadCurrent, int autosave);
