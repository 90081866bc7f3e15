// The three magic shots: choosing, firing, flight, and what they hit.
#pragma once

enum ShotType : int { BlazeShot = 0, GravityShot = 1, MagicalShot = 2 };

// Shot change, then the trigger (step 13 of the player update).
void updateShotControls();
void changeShot();
void triggerShot();
// Fires one shot of a type.
void fireShot(int shotType);
// Per play frame: the player's shots, the enemy bullets and the boss countdown.
void updateShots();
// 1 when shot slot i is spent against the world.
int shotHitsWorld(int i);
// 1 when a pipe cell turned the shot.
int redirectShotInPipe(int code, int col, int row, int i);
