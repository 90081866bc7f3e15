// The item table: what each box item is called, says and does.
#pragma once

#include <cstdint>

struct ItemText {
    const char* headline;
    const char* line1;
    const char* line2;
};

// The window texts of an item kind; the level-dependent shots read the level before it rises.
ItemText itemText(int kind);
// Applies an item's effect to the player's progress. True for the four replicas, which play
// the stone jingle.
bool applyItem(int kind);
