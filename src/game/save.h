// Save slots and the new-game state.
#pragma once

#include <cstdint>

#include "core/dynstring.h"
#include "world/progress.h"

constexpr int kSaveSlotCount = 3;

// Puts every saved field and the per-run state to its new-game value.
void resetNewGame();
// Writes the progress to save slot 1..3 (replacing the old file only once the new one is
// complete). 0 for slot -1 (a debug start) and when the file cannot be written.
int saveSlot(int slot);
// Reads a save slot: 1 when it exists and its checksum matches; a damaged file resets to a
// new game and gives 0; a missing file changes nothing and gives 0.
int loadSlot(int slot);
// The title's line for a slot: "DATA1 [フロア:005]" or "DATA1 [NO DATA]" (loads the slot).
DynString slotLine(int slot);
// The file of a save slot.
DynString savePath(int slot);
