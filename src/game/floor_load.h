// Entering a floor: its map read into the world, its enemies placed, the pools emptied.
#pragma once

// Empties the floor and frees every enemy slot.
void clearFloorState();

// Loads "map/<mapName>.map" and enters it at the entry point. A missing or unusable file
// changes nothing (an unusable one says why on standard error).
void loadFloor(int entryPoint);
