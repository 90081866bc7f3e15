// The message window's opening and closing animations, shadowed text, and the dialogue wait.
#include "events/message_window.h"

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "platform/platform.h"

namespace {

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

// Window image file and its size in pixels; it is loaded as two cells, frame and body.
struct WindowKind {
    const char* file;
    int w, h;
};
constexpr WindowKind kWindows[3] = {
    {"/data/st_msg_window01.png", 544, 160},
    {"/data/st_msg_window02.png", 480, 104},
    {"/data/st_msg_window03.png", 480, 104},
};

// Both hold -1 while no window image is loaded.
int32_t windowCells[2] = {-1, -1};   // frame, body

// Out-of-range kinds fall back to the first window.
const WindowKind& windowOf(int kind) { return kWindows[kind >= 0 && kind < 3 ? kind : 0]; }

// Backdrop, body at alpha 216, then the frame, all stretched to the rectangle.
void drawWindowFrame(int x1, int y1, int x2, int y2) {
    // spareScreen holds the scene captured by openMessageWindow, so each animation step redraws it
    // under the growing or shrinking window.
    platform::clearScreen();
    platform::drawImage(0, 0, spareScreen, false);
    platform::setBlendMode(platform::BlendAlpha, 216);
    platform::drawScaledImage(x1, y1, x2, y2, windowCells[1], false);
    platform::setBlendMode(platform::BlendNone, 0);
    platform::drawScaledImage(x1, y1, x2, y2, windowCells[0], true);
}

// Each animation step shows the frame, waits one frame and reads input.
void presentFrame() {
    platform::presentFrame();
    waitFrame();
    readInput();
}

}  // namespace

void openMessageWindow(int kind) {
    const WindowKind& k = windowOf(kind);
    // cw and ch are the per-step inset, a 32nd of the window size. At step s the rectangle is
    // inset (16 - s) * cw on each side across and (16 - s) * ch down, so kind 1 (480 by 104, cw
    // 15, ch 3) starts inset 240 and 48 and ends inset 15 and 3; the full window is then drawn
    // unscaled.
    const int x0 = (W - k.w) / 2, y0 = (H - k.h) / 2, cw = k.w / 32, ch = k.h / 32;
    platform::loadImageCells(dataPath(k.file).c_str(), 2, 1, 2, k.w, k.h, windowCells);
    platform::captureScreen(0, 0, W, H, spareScreen);
    playSe(se_windowopen);
    for (int step = 0; step < 16; ++step) {
        drawWindowFrame(x0 + 16 * cw - step * cw, y0 + 16 * ch - step * ch,
                        W - x0 - 16 * cw + step * cw, H - y0 - 16 * ch + step * ch);
        presentFrame();
    }
    platform::drawImage(0, 0, spareScreen, false);
    platform::setBlendMode(platform::BlendAlpha, 216);
    platform::drawImage(x0, y0, windowCells[1], true);
    platform::setBlendMode(platform::BlendNone, 0);
    platform::drawImage(x0, y0, windowCells[0], true);
}

void closeMessageWindow(int kind) {
    const WindowKind& k = windowOf(kind);
    const int x0 = (W - k.w) / 2, y0 = (H - k.h) / 2, cw = k.w / 32, ch = k.h / 32;
    playSe(se_windowclose);
    for (int step = 0; step < 16; ++step) {
        // Shrinks the other way, inset step * cw and step * ch, starting from nearly full size.
        drawWindowFrame(x0 + step * cw, y0 + step * ch, W - x0 - step * cw, H - y0 - step * ch);
        presentFrame();
    }
    // The backdrop becomes a fresh blank image and both cells are freed and reset to -1, so the
    // next open loads them again.
    platform::freeImage(spareScreen);
    spareScreen = platform::createImage(W, H);
    for (int32_t& cell : windowCells) {
        platform::freeImage(cell);
        cell = -1;
    }
}

void drawShadowText(int x, int y, const DynString& text, int colour) {
    static const uint32_t kColours[10] = {
        0xffffff, 0x0000ff, 0xff0000, 0xff00ff, 0x0000fe, 0x00ffff, 0xffff00, 0x808080, 0xffa040, 0x50e0ff,
    };
    // Colours 1 to 9 pick a table entry, any other value entry 0; each entry is packed as 0xRRGGBB
    // and split into channels below.
    const uint32_t c = colour >= 1 && colour <= 9 ? kColours[colour] : kColours[0];
    // A black copy one pixel down and right forms the shadow.
    platform::drawText(x + 1, y + 1, text.c_str(), platform::makeColour(0, 0, 0));
    platform::drawText(x, y, text.c_str(), platform::makeColour((c >> 16) & 255, (c >> 8) & 255, c & 255));
}

bool waitAndCloseDialogue(int kind, bool* cancelled) {
    platform::captureScreen(0, 0, W, H, fadeFrom);
    readInput();
    for (;;) {
        // A nonzero pumpFrame result keeps a decide or cancel press from ending the wait.
        const int stop = pumpFrame();
        if (!stop && (input.decidePressed || input.cancelPressed)) break;
        // Quitting or going to the title returns false with the window still open.
        if (quitRequested || scene == Title) return false;
        waitFrame();
        readInput();
        platform::clearScreen();
        platform::drawImage(0, 0, fadeFrom, false);
        platform::presentFrame();
    }
    // cancelled may be null; when given, it reports whether the press that ended the wait included
    // cancel.
    if (cancelled) *cancelled = input.cancelPressed != 0;
    platform::freeImage(fadeFrom);
    fadeFrom = platform::createImage(W, H);
    closeMessageWindow(kind);
    holdActionButtons();
    return true;
}
