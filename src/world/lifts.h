// Lifts that move or blink and carry the player, and pickups lying on the floor.
#pragma once

// Moves, draws and rides the lifts.
void updateLifts();
// Collects the pickups the player touches.
void collectPickups();
