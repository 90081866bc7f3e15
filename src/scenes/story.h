// The opening pictures before a new game and the ending after the last door.
#pragma once

// From the title: the first opening picture fades in from black.
void beginOpening();
void openingFrame();
// Starts the ending (a door to floor 101).
void enterEnding();
void endingFrame();
