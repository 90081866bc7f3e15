// Joypads for the window backend: SDL's game-controller layout with hot-plug, plain joysticks
// for pads SDL has no layout for, and the players' own layout files.
#pragma once

#include <string>
#include <vector>

union SDL_Event;

namespace platform::pads {

// The layout files read, in order, later ones overriding earlier ones for the same pad:
// "gamecontrollerdb.txt" in the game folder, then in the user's settings folder
// ($XDG_CONFIG_HOME/milteq or ~/.config/milteq). Layouts in the SDL_GAMECONTROLLERCONFIG
// environment variable override both.
std::vector<std::string> layoutFiles(const std::string& gameFolder);

// Before SDL starts: pads keep their positions (south is always button 0, whatever the label).
void prepare();
// After SDL's game-controller part started: reads the layout files and opens the first pad.
void open(const std::string& gameFolder);
void close();
// Follows pads being plugged in, pulled out and given a layout. True for a pad event.
bool handleEvent(const SDL_Event& event);

// The pad's part of the pad bit pattern: directions from the d-pad or left stick (hat or first
// two axes of a plain joystick), buttons 0..9 from south, east, west, north, left and right
// shoulder, back, start, left and right stick click (a plain joystick's buttons 0..9). No pad
// button is the Escape key.
int readBits();

// The name of the pad in use, empty when none (for the log line at start-up).
std::string activeName();

}  // namespace platform::pads
