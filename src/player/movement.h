// The player's per-frame update, drawing, death and the game-over retry.
#pragma once

#include <cstdint>

// Animation sets of the player sprite.
enum PlayerAnim : int32_t { AnimIdle = 0, AnimWalk = 1, AnimRising = 2, AnimFalling = 3,
                            AnimSquat = 4, AnimDash = 5 };

void updatePlayer();
void setPlayerAnim(int state);
void drawPlayer();
void updateGameOver();
// The per-floor reset every floor entry makes: life 1, no MP, standing still.
void resetPlayerForFloor();

// Set by the game-over picture when the player retries: the play frame enters the floor again
// at its entry point once this update is over.
extern int32_t retryRequested;

// Frames since death, for the game-over picture.
extern int32_t gameOverCounter;
