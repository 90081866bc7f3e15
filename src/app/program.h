// The program: start-up, the main loop with its scene dispatch, and shutdown.
#pragma once

#include "core/scene.h"

// Start-up, main loop and shutdown. Returns 0 after a normal end, -1 when the platform could
// not start. baseFolder is the folder holding data/, sound/, map/, text/ and save/;
// saveFolder, when given, holds the save slots and config.ini instead of baseFolder's save/.
int runProgram(const char* baseFolder, const char* saveFolder = nullptr);

// One pass of the main loop's scene dispatch (the frame function of the current scene), then
// the scene a lower layer asked for.
void runSceneFrame();
