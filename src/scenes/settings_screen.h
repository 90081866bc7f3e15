// The settings window on the title: screen mode, volume, button bindings, saving them.
#pragma once

// The settings window's frame, while the title's menu state is 4.
void settingsFrame();
// Puts the window back to closed, as at start-up (the next settings frame opens it afresh).
void resetSettingsScreen();
// The next volume step up or down from a volume (0..100).
int volumeStepUp(int volume);
int volumeStepDown(int volume);
