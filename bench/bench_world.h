// The benchmark world: the game started headless on the benchmark floors, and the stress state.
#pragma once

#include <string>

namespace bench {

// The benchmark game folder (pictures, sounds, font and the benchmark floors).
std::string worldFolder();

// Starts the headless platform on the benchmark world and loads every picture and sound, as the
// game's start-up does, without the logo and its fades. False when the world is missing.
bool startGame();
void stopGame();

// Starts play on floor "001" (typical) or "002" (stress) as a debug start does: every ability,
// every shot, and a player hardy enough to play on for good. Input is random play from a seed.
void enterFloor(const char* floor, unsigned seed);

// One frame of the main loop without its pacing: input, clear, the scene, a pending fade.
void playOneFrame();

// The stress floor held at its worst: the first call keeps the state; later calls bring the
// enemies back to it every 60 frames, and every call fills the enemy bullet pool (through the
// enemies' own attacks) and the effect pool (through bursts) and keeps the player unhurt.
void keepStressFull();

}  // namespace bench
