// The title screen and its start menu.
#pragma once

// Fades whatever is on screen to black and opens the title.
void enterTitle();
// The title scene's frame.
void titleFrame();
