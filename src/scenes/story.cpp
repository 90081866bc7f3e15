// The opening, a picture story told page by page with Decide before floor 1, and the ending
// with its timed pages, the score page and the final save.
#include "scenes/story.h"

#include "core/assets.h"
#include "core/dynstring.h"
#include "core/input.h"
#include "core/scene.h"
#include "game/floor_change.h"
#include "game/save.h"
#include "menus/statistics.h"
#include "platform/platform.h"
#include "scenes/title.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"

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
    const OpeningPage& page = kOpeningPages[openingPage < 4 ? openingPage : 4];
    if (page.next) {
        platform::captureScreen(0, 0, W, H, fadeFrom);
        loadInto(fadeTo, page.between);
        runFade(0);
        platform::captureScreen(0, 0, W, H, fadeFrom);
        loadInto(storyPicture, page.next);
    } else {
        fadeScreenToBlack(0);
        scene = Play;
        mapName.assign("001");
        floorIndex = 0;
        startPoint = 0;
        player.life = player.maxLife;
        progress.mp = 0;
        reloadFloor(0, FloorSave::None);
        holdActionButtons();
    }
    pendingFade = 1;
    fadeHold = 1;
    ++openingPage;
}

// ---- the ending ----------------------------------------------------------------------------

namespace {

int32_t endingTimer = 0;   // frames since the last page change, at most 9999
int32_t endingPage = 0;

enum class Advance { Timed, Decide };
struct EndingPage {
    Advance when;
    int32_t after;      // frames (timed) or the frames Decide waits for
    const char* next;   // null: the last page
};
constexpr EndingPage kEndingPages[12] = {
    {Advance::Timed, 60, "/data/BG_Ending_01.png"},   {Advance::Decide, 40, "/data/BG_Ending_02.png"},
    {Advance::Decide, 40, "/data/BG_Ending_03.png"},  {Advance::Decide, 40, "/data/BG_Black.png"},
    {Advance::Timed, 60, "/data/BG_Ending_04.png"},   {Advance::Timed, 320, "/data/BG_Ending_05.png"},
    {Advance::Timed, 320, "/data/BG_Ending_06.png"},  {Advance::Timed, 320, "/data/BG_Ending_07.png"},
    {Advance::Timed, 320, "/data/BG_Ending_08.png"},  {Advance::Decide, 40, "/data/BG_Score.png"},
    {Advance::Decide, 40, "/data/BG_Ending_09.png"},  {Advance::Decide, 40, nullptr},
};
constexpr int kScorePage = 10;

void finishEnding() {
    mapName.assign("100");
    doorLinks[99][1] = 101;   // the ending door of floor 100
    saveSlot(slotNumber);
    platform::freeImage(storyPicture);
    storyPicture = -1;
    endingTimer = endingPage = 0;
    resetStartMenu();
    enterTitle();
}

}  // namespace

void enterEnding() {
    fadeScreenToBlack(0);
    startMusic(dataPath("/sound/BGM_Ending.mp3"));
    pendingFade = 1;
    fadeHold = 1;
    loadInto(storyPicture, "/data/BG_Black.png");
    endingTimer = endingPage = 0;
    scene = Ending;
    resetStartMenu();
}

void endingFrame() {
    platform::drawImage(0, 0, storyPicture, false);
    if (endingPage == kScorePage) drawPlayStatistics();
    if (endingTimer < 9999) ++endingTimer;
    const EndingPage& page = kEndingPages[endingPage >= 0 && endingPage < 12 ? endingPage : 11];
    const bool ready = page.when == Advance::Timed ? endingTimer > page.after
                                                   : input.decidePressed && endingTimer > page.after;
    if (!ready) return;
    if (!page.next) {
        finishEnding();
        return;
    }
    // The old page, as drawn this frame, fades to black; the new one fades in next frame.
    platform::freeImage(storyPicture);
    storyPicture = platform::loadImage(dataPath(page.next).c_str());
    if (endingPage == 9) updatePlayTimeText();
    if (endingPage == kScorePage) playBgm(DynString(""), 2);
    endingTimer = 0;
    ++endingPage;
    fadeScreenToBlack(0);
    pendingFade = 1;
    fadeHold = 1;
    holdActionButtons();
}
