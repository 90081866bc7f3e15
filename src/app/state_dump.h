// The headless runner's JSON picture of the game state.
#pragma once

#include <string>

// The whole game state as one JSON object.
std::string dumpGameState();
