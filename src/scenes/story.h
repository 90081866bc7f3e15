// The opening pictures before a new game and the ending after the last door.
#pragma once

void openingFrame();
void endingFrame();
