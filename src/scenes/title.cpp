// The title screen: entering it (from start-up, Escape or the ending) and its frame.
#include "scenes/title.h"

#include "frame/assets.h"
#include "frame/dynstring.h"
#include "frame/input.h"
#include "frame/program.h"
#include "platform/platform.h"

namespace {

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

// The five title pictures: scrolling back layer, front layer, title, menu frame and backing.
constexpr const char* kTitleImageFiles[5] = {
    "/data/BG_F026_Blue.png", "/data/BG_Title01.png", "/data/BG_Title02.png",
    "/data/st_title_window01.png", "/data/st_title_window02.png"};
int32_t titleImages[5] = {-1, -1, -1, -1, -1};
int32_t windowCells[2] = {-1, -1};   // the start menu's (and settings') window frame, backing
int32_t scrollFront = 0, scrollBack = 0;
int32_t startChoice = 0;

void recreate(int32_t& image) {
    platform::freeImage(image);
    image = platform::createImage(W, H);
}

}  // namespace

void enterTitle() {
    recreate(fadeFrom);
    recreate(fadeTo);
    recreate(spareScreen);
    for (int32_t& cell : windowCells) {
        platform::freeImage(cell);
        cell = -1;
    }
    recreate(menuScreen);
    for (int i = 0; i < 5; ++i) {
        platform::freeImage(titleImages[i]);
        titleImages[i] = platform::loadImage(dataPath(kTitleImageFiles[i]).c_str());
    }

    platform::captureScreen(0, 0, W, H, fadeFrom);
    platform::clearScreen();
    platform::captureScreen(0, 0, W, H, fadeTo);
    runFade(0);
    platform::captureScreen(0, 0, W, H, fadeFrom);

    scrollFront = scrollBack = 0;
    pendingFade = 1;
    fadeHold = 0;
    scene = Title;
    slotNumber = 0;
    startChoice = 0;
    playBgm(DynString("BGM_Title.mp3"), 0);
}

void titleFrame() {}
