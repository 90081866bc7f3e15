// The three magic shots: choosing, firing and flying.
#pragma once

// Shot change and firing for this frame (from the player update).
void updateShotControls();
// Moves and draws the player's shots and the enemy bullets.
void updateShots();
