// The program's shared state and the requests between its layers.
#include "core/scene.h"

int32_t scene = Title;
int32_t quitRequested = 0;
int32_t windowMode = 1;
int32_t noHardwareAcceleration = 0;
int32_t fadeFrom = -1, fadeTo = -1;
int32_t spareScreen = -1;
int32_t menuScreen = -1;
int32_t pendingFade = 0;
int32_t fadeHold = 0;
uint32_t frameMark = 0;
int32_t slotNumber = 0;
int32_t spareFlag = 0;
// Starts at kNoSceneRequest, so no scene change is pending until some layer asks for one.
int32_t requestedScene = kNoSceneRequest;
int32_t pendingAction = 0;

namespace {
// Stays null until setTitleEntry is called; enterTitleScene checks it and returns 0 rather than
// calling through null.
SceneEntry titleEntry = nullptr;
}  // namespace

void setTitleEntry(SceneEntry enter) { titleEntry = enter; }

int enterTitleScene() {
    if (!titleEntry) return 0;
    titleEntry();
    return 1;
}
