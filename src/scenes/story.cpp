// Opening and ending scenes (filled in with the story).
#include "scenes/story.h"

void openingFrame() {}
void endingFrame() {}
void enterEnding() {}
