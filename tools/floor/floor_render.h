// Drawing a whole floor (2432 x 1504) into a PNG for people reviewing floors.
#pragma once

#include <string>

#include "world/map_file.h"

// Pictures come from gameDir/data. False when the PNG cannot be written.
bool renderFloor(const MapData& map, const std::string& gameDir, const std::string& outPng);
