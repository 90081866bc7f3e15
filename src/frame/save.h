// Save slots and the new-game state.
#pragma once

#include <cstdint>

extern int32_t deathCount;
extern uint32_t playTimeMs;
extern uint32_t playTimeMark;   // clock when playTimeMs was last brought up to date

// Puts every saved field and the per-run state to its new-game value.
void resetNewGame();
// Writes the progress to a save slot; 0 (nothing written) for slot -1, a debug start.
int saveSlot(int slot);
