// Floor changes: through a door, or the current floor entered again; each ends on the floor card.
#pragma once

// Whether the floor card saves the slot.
enum class FloorSave { None, Autosave };

// The floor number of the door out of the tower: it leads to the ending.
constexpr int kEndingFloor = 101;

// Through door 0..3 of this floor to the floor and entry point it leads to (the autosave on the
// floor card); the door out of the tower asks for the ending instead.
void takeDoor(int door);
// Enters the current floor again at an entry point (a retry, a continue, the pause menu's
// return to the floor's start).
void reloadFloor(int entryPoint, FloorSave save);
