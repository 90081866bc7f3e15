// The title screen: scrolling layers, the menu of slots, settings and quit, the start menu,
// and starting a game.
#include "scenes/title.h"

#include "core/assets.h"
#include "core/dynstring.h"
#include "core/input.h"
#include "core/scene.h"
#include "enemies/enemies.h"
#include "events/message_window.h"
#include "game/floor_change.h"
#include "game/save.h"
#include "platform/platform.h"
#include "player/pools.h"
#include "scenes/settings_screen.h"
#include "scenes/story.h"
#include "world/floor.h"
#include "world/render.h"

// Each frame the title draws two wrapping scrolling layers, the title picture and the menu, then
// branches on slotNumber: 0 moves the main cursor, 1 to 3 run the start menu window and 4 runs the
// settings window. slotNumber and startChoice are the shared state. Decide on the main menu sets
// slotNumber to the cursor index plus one, and the start menu's close sets startChoice and puts
// slotNumber back to 0. A positive startChoice at the end of a frame starts the game. enterTitle
// must come first, because it loads the images and resets the cursors and the scrolling.
int32_t startChoice = 0;
int32_t titleWindowCells[2] = {-1, -1};

namespace {

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

enum TitleImage { BackLayer = 0, FrontLayer = 1, TitlePicture = 2, MenuFrame = 3, MenuBacking = 4 };
constexpr const char* kTitleImageFiles[5] = {
    "/data/BG_F026_Blue.png", "/data/BG_Title01.png", "/data/BG_Title02.png",
    "/data/st_title_window01.png", "/data/st_title_window02.png"};
int32_t titleImages[5] = {-1, -1, -1, -1, -1};
int32_t frontScroll = 0;   // counts down from 480: the front layer moves a pixel a frame
int32_t backScroll = 0;    // counts down from 960: the back layer moves a pixel every second frame
DynString slotLines[kSaveSlotCount];

// A menu cursor that slides to its target in 8 frames.
struct Cursor {
    // The slide moves step pixels per frame for eight frames and then snaps to target. For
    // example, step -4 over a 28-pixel row gives seven moves of -4, and the eighth overshoots and
    // is set back to target.
    int32_t index, y, step, target, counter, moving;
    // Moves one frame; true while the slide goes on.
    bool slide() {
        if (!moving) return false;
        y += step;
        if (++counter > 7) {
            y = target;
            moving = 0;
        }
        return true;
    }
    void start(int newIndex, int newTarget, int newStep) {
        index = newIndex;
        target = newTarget;
        step = newStep;
        counter = 0;
        moving = 1;
        playSe(se_select);
    }
};
Cursor titleCursor{0, 308, 0, 308, 0, 0};

struct StartMenu {
    int32_t phase, frame;   // phase 0 opening, 1 choosing, 2 closing
    Cursor cursor;
    int32_t confirm;
};
StartMenu startMenu{0, 0, {0, 210, 0, 210, 0, 0}, 0};

// Every image passed here ends up as a fresh blank screen-sized image, whatever it held before.
void recreate(int32_t& image) {
    platform::freeImage(image);
    image = platform::createImage(W, H);
}

void freeTitleImages() {
    for (int32_t& image : titleImages) {
        platform::freeImage(image);
        image = -1;
    }
}

// A layer that scrolls down and wraps: source row `row` on top, rows above it at the bottom.
void drawScrolled(int32_t image, int row, bool transparent) {
    // Row 0 needs no split: the whole picture is drawn in place.
    if (row == 0) {
        platform::drawImage(0, 0, image, transparent);
        return;
    }
    // The source rows from row downward go to the top of the screen, and the source rows above row
    // fill the strip at the bottom, so the picture seems to move down as row falls.
    platform::drawImageRegion(0, 0, 0, row, W, H, image, transparent, false);
    platform::drawImageRegion(0, H - row, 0, 0, W, row, image, transparent, false);
}

void mainMenuStep() {
    platform::drawImage(168, titleCursor.y, st_cursor1, true);
    if (titleCursor.slide()) return;   // Decide waits for the slide to end
    if (input.decidePressed) {
        startChoice = 0;
        startMenu.phase = startMenu.frame = 0;
        slotNumber = titleCursor.index + 1;
        // Index 4 becomes slotNumber 5, which titleFrame's switch ignores, so the quit request is
        // the only effect.
        if (titleCursor.index == 4) quitRequested = 1;
        return;
    }
    const int y = titleCursor.y;
    if (input.padBits & kPadUp) {
        // Wrapping from the top entry to index 4 spreads the gap over seven steps: from y 308 the
        // step is (420 - 308) / 7 = 16.
        if (titleCursor.index == 0) titleCursor.start(4, 420, (420 - y) / 7);
        else titleCursor.start(titleCursor.index - 1, y - 28, -4);
    }
    // Down is looked at after Up in the same frame, from the same y: it has the last word.
    if (input.padBits & kPadDown) {
        if (titleCursor.index == 4) titleCursor.start(0, 308, (308 - y) / 7);
        else titleCursor.start(titleCursor.index + 1, y + 28, 4);
    }
}

void startMenuStep() {
    StartMenu& s = startMenu;
    if (s.phase == 0) {
        if (s.frame == 0) {
            freeTitleWindow();
            platform::loadImageCells(dataPath("/data/st_msg_window03.png").c_str(), 2, 1, 2, 480, 104,
                                     titleWindowCells);
            playSe(se_ok);
            playSe(se_windowopen);
        }
        // The window grows over frames 0 to 15. At frame 0, m is 15 and the rectangle is 305,233
        // to 335,247. At frame 15, m is 0 and it is the full 80,188 to 560,292.
        const int m = 15 - s.frame;
        drawTitleWindow(80 + 15 * m, 188 + 3 * m, 560 - 15 * m, 292 - 3 * m);
        if (++s.frame > 15) {
            s.phase = 1;
            s.frame = 0;
            s.cursor = {0, 210, 0, 210, 0, 0};
            s.confirm = 0;
        }
        return;
    }
    if (s.phase == 1) {
        drawTitleWindow(80, 188, 560, 292);
        drawShadowText(152, 206, DynString("続きから始める"), White);
        drawShadowText(152, 230, DynString("最初から始める(データ初期化されます)"), White);
        drawShadowText(152, 254, DynString("キャンセル"), White);
        platform::drawImage(96, s.cursor.y, st_cursor1, true);
        if (!s.cursor.slide()) {
            const int y = s.cursor.y;
            if (input.decidePressed) {
                s.confirm = 1;
            } else if (input.cancelPressed) {
                s.confirm = 1;
                // Cancel closes the window as if "キャンセル" (index 2) had been chosen, which gives
                // startChoice 0 and a return to the main menu.
                s.cursor.index = 2;
            } else {
                if (input.padBits & kPadUp) {
                    if (s.cursor.index == 0) s.cursor.start(2, 258, (258 - y) / 7);
                    else s.cursor.start(s.cursor.index - 1, y - 24, -3);
                }
                if (input.padBits & kPadDown) {
                    if (s.cursor.index == 2) s.cursor.start(0, 210, (210 - y) / 7);
                    else s.cursor.start(s.cursor.index + 1, y + 24, 3);
                }
            }
        }
        if (s.confirm) {
            s.phase = 2;
            s.frame = 0;
            playSe(se_ok);
            playSe(se_windowclose);
        }
        return;
    }
    // Closing shrinks the window by the same steps in reverse.
    const int m = s.frame;
    drawTitleWindow(80 + 15 * m, 188 + 3 * m, 560 - 15 * m, 292 - 3 * m);
    if (++s.frame > 15) {
        s.phase = 0;
        s.frame = 0;
        // Index 0 gives 1 (continue), index 1 gives 2 (new game) and index 2 gives 0. Because
        // slotNumber goes back to 0, the next frame returns to the main menu unless titleFrame
        // starts the game first.
        startChoice = s.cursor.index == 2 ? 0 : s.cursor.index + 1;
        slotNumber = 0;
        freeTitleWindow();
    }
}

void startGame() {
    freeTitleWindow();
    freeTitleImages();
    fadeScreenToBlack(1);
    pendingFade = 2;
    fadeHold = 1;
    scene = Play;
    resetNewGame();
    clearEnemies();
    clearEnemyBullets();
    // slotNumber was set to 0 when the start menu closed, so the slot comes from the main cursor
    // again.
    slotNumber = titleCursor.index + 1;
    // A new game, or a continue whose load does not return 1, goes to the opening pictures.
    if (startChoice == 1 && loadSlot(slotNumber) == 1) {
        // The saved map name is the floor's number, so "001" becomes floorIndex 0.
        floorIndex = toInt(mapName) - 1;
        reloadFloor(startPoint, FloorSave::None);
    } else {
        beginOpening();
    }
    resetStartMenu();
    reloadDarknessOverlay();
    holdActionButtons();
}

}  // namespace

void drawTitleWindow(int x1, int y1, int x2, int y2) {
    // The backing is drawn at alpha 216 and the frame on top of it opaque. The blend mode is then
    // put back to none so that later drawing is not blended.
    platform::setBlendMode(platform::BlendAlpha, 216);
    platform::drawScaledImage(x1, y1, x2, y2, titleWindowCells[1], true);
    platform::setBlendMode(platform::BlendNone, 0);
    platform::drawScaledImage(x1, y1, x2, y2, titleWindowCells[0], true);
}

void freeTitleWindow() {
    for (int32_t& cell : titleWindowCells) {
        platform::freeImage(cell);
        cell = -1;
    }
}

void resetStartMenu() {
    startMenu.phase = startMenu.frame = 0;
    startChoice = 0;
}

void enterTitle() {
    // The fade buffers, the spare screen and the menu screen are all recreated blank.
    recreate(fadeFrom);
    recreate(fadeTo);
    recreate(spareScreen);
    freeTitleWindow();
    recreate(menuScreen);
    freeTitleImages();
    for (int i = 0; i < 5; ++i) titleImages[i] = platform::loadImage(dataPath(kTitleImageFiles[i]).c_str());
    // The slot lines are read only here, so a save shows on the title only after the title is
    // entered again.
    for (int n = 0; n < kSaveSlotCount; ++n) slotLines[n] = slotLine(n + 1);
    titleCursor = {0, 308, 0, 308, 0, 0};
    startMenu.confirm = 0;

    fadeScreenToBlack(0);

    frontScroll = backScroll = 0;
    startMenu.phase = startMenu.frame = 0;
    pendingFade = 1;
    fadeHold = 0;
    scene = Title;
    slotNumber = 0;
    startChoice = 0;
    playBgm(DynString("BGM_Title.mp3"), 0);
}

void titleFrame() {
    // backScroll runs 960 down to 0 and is halved, so the back layer moves one row every second
    // frame.
    drawScrolled(titleImages[BackLayer], backScroll / 2, false);
    drawScrolled(titleImages[FrontLayer], frontScroll, true);
    platform::drawImage(30, 0, titleImages[TitlePicture], true);
    platform::setBlendMode(platform::BlendAlpha, 216);
    platform::drawImage(176, 280, titleImages[MenuBacking], true);
    platform::setBlendMode(platform::BlendNone, 0);
    platform::drawImage(176, 280, titleImages[MenuFrame], true);
    for (int n = 0; n < kSaveSlotCount; ++n) drawShadowText(224, 304 + 28 * n, slotLines[n], White);
    drawShadowText(224, 388, DynString("設定"), White);
    drawShadowText(224, 416, DynString("ゲーム終了"), White);
    if (--frontScroll < 0) frontScroll = 480;
    if (--backScroll < 0) backScroll = 960;

    // slotNumber selects which window has the input this frame.
    switch (slotNumber) {
    case 0: mainMenuStep(); break;
    case 1: case 2: case 3: startMenuStep(); break;
    case 4: settingsFrame(); break;
    default: break;
    }
    // Only startMenuStep sets startChoice to a positive value, so this runs on the frame the start
    // menu finishes closing with continue or new game.
    if (startChoice > 0) startGame();
}
