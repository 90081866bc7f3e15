// The opening: a picture story told page by page with Decide, then floor 1.
#include "scenes/story.h"

#include "events/items.h"
#include "frame/assets.h"
#include "frame/dynstring.h"
#include "frame/floor_change.h"
#include "frame/input.h"
#include "frame/program.h"
#include "platform/platform.h"
#include "player/player.h"
#include "world/floor.h"

namespace {

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

int32_t storyPicture = -1;   // the picture shown every frame
int32_t openingPage = 0;

struct OpeningPage {
    const char* between;   // faded through on the way (null: black)
    const char* next;      // the new page's picture (null: the game starts)
};
constexpr OpeningPage kOpeningPages[5] = {
    {"/data/BG_Opening2-1.png", "/data/BG_Opening2-2.png"},
    {"/data/BG_Opening2-1.png", "/data/BG_Opening2-3.png"},
    {"/data/BG_Opening3-1.png", "/data/BG_Opening3-2.png"},
    {"/data/BG_Opening4-1.png", "/data/BG_Opening4-2.png"},
    {nullptr, nullptr},
};

void loadInto(int32_t& image, const char* file) {
    platform::freeImage(image);
    image = platform::loadImage(dataPath(file).c_str());
}

}  // namespace

void beginOpening() {
    loadInto(fadeTo, "/data/BG_Opening1-1.png");
    platform::captureScreen(0, 0, W, H, fadeFrom);
    runFade(1);
    platform::captureScreen(0, 0, W, H, fadeFrom);
    loadInto(storyPicture, "/data/BG_Opening1-2.png");
    pendingFade = 2;
    fadeHold = 1;
    scene = Opening;
    openingPage = 0;
}

void openingFrame() {
    platform::drawImage(0, 0, storyPicture, false);
    if (!input.decidePressed) return;
    platform::freeImage(storyPicture);
    storyPicture = -1;
    platform::captureScreen(0, 0, W, H, fadeFrom);
    const OpeningPage& page = kOpeningPages[openingPage < 4 ? openingPage : 4];
    if (page.next) {
        loadInto(fadeTo, page.between);
        runFade(0);
        platform::captureScreen(0, 0, W, H, fadeFrom);
        loadInto(storyPicture, page.next);
    } else {
        platform::clearScreen();
        platform::captureScreen(0, 0, W, H, fadeTo);
        runFade(0);
        platform::captureScreen(0, 0, W, H, fadeFrom);
        scene = Play;
        mapName.assign("001");
        floorIndex = 0;
        startPoint = 0;
        player.life = player.maxLife;
        progress.mp = 0;
        changeFloor(0, 1, 0);
        holdActionButtons();
    }
    pendingFade = 1;
    fadeHold = 1;
    ++openingPage;
}

void enterEnding() {}
void endingFrame() {}
