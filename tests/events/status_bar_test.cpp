// The status bar's numbers, gauge and floor marks, and the message window's frame counts.
#include <gtest/gtest.h>

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "events/message_window.h"
#include "events/status_bar.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "world/floor.h"
#include "world/progress.h"

namespace {

// The headless screen is 640 pixels wide; the top byte is masked off so only the RGB value is
// compared.
uint32_t pixel(int x, int y) { return platform::screenPixels()[y * 640 + x] & 0xffffff; }

// A w×h picture of one red shade is drawn to the screen and captured, then the screen is cleared
// again, so later draws start from black.
int solid(int w, int h, int red) {
    platform::clearScreen();
    platform::drawRect(0, 0, w, h, platform::makeColour(red, 0, 0), true);
    int image = platform::createImage(w, h);
    platform::captureScreen(0, 0, w, h, image);
    platform::clearScreen();
    return image;
}

// Red 10, 25, 40, ... for cell 0, 1, 2, ...; seen through alpha 224 over black.
int cellRed(int cell) { return 10 + 15 * cell; }
// The red expected after drawing a cell at alpha 224 over black, rounded to nearest: cell 1 is red
// 25, and (25 * 224 + 127) / 255 gives 22.
uint32_t seenAt224(int cell) {
    int r = (cellRed(cell) * 224 + 127) / 255;
    return static_cast<uint32_t>(r) << 16;
}

class StatusBar : public ::testing::Test {
protected:
    // Every font and gauge table is filled with solid pictures whose red shade tells which cell
    // was drawn at a probed pixel.
    void SetUp() override {
        platform::headless::configure({});
        ASSERT_EQ(platform::initialise({}), 0);
        for (int i = 0; i < 15; ++i) st_font2[i] = solid(9, 16, cellRed(i));
        for (int i = 0; i < 13; ++i) st_font3[i] = solid(12, 15, cellRed(i));
        for (int i = 0; i < 11; ++i) st_font4[i] = solid(12, 18, cellRed(i));
        for (int i = 0; i < 4; ++i) st_magic_bar[i] = solid(9, 20, cellRed(i));
        resetProgress();
        platform::clearScreen();
    }
    void TearDown() override {
        platform::freeAllImages();
        platform::shutdown();
    }
};

// Each case lists the cells expected left to right, one per 9-pixel step, each probed 2 pixels in
// from its left edge; for example, 99 draws cells 10 and 11, and -1 draws cell 12 twice.
TEST_F(StatusBar, NumbersGetTheirLeadingZeros) {
    struct Case {
        int mode, value, x, y;
        std::vector<int> cells;   // expected cell at x, x + step, ...
        int step;
    } cases[] = {
        {MapNumber, 0, 100, 100, {0, 1}, 9},     {MapNumber, 98, 100, 100, {9, 9}, 9},
        {MapNumber, 99, 100, 100, {10, 11}, 9},  {MapNumber, -1, 100, 100, {12, 12}, 9},
        {MapNumber, 100, 100, 100, {13, 14}, 9},
    };
    for (const Case& c : cases) {
        platform::clearScreen();
        drawNumber(c.mode, c.value, c.x, c.y);
        for (size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(pixel(c.x + c.step * static_cast<int>(i) + 2, c.y + 2), seenAt224(c.cells[i]))
                << c.value << " digit " << i;
    }
    // The time number ignores the value argument and shows timeLeft as three digits 12 pixels
    // apart at x 591, 603 and 615.
    timeLeft = 7;   // "007"
    platform::clearScreen();
    drawNumber(TimeNumber, 0, 0, 0);
    EXPECT_EQ(pixel(591 + 2, 12), seenAt224(0));
    EXPECT_EQ(pixel(603 + 2, 12), seenAt224(0));
    EXPECT_EQ(pixel(615 + 2, 12), seenAt224(7));
    // MP is shown as two digits, at x 69 and 81.
    progress.mp = 5;    // "05"
    platform::clearScreen();
    drawNumber(MpNumber, 0, 0, 0);
    EXPECT_EQ(pixel(69 + 2, 16), seenAt224(0));
    EXPECT_EQ(pixel(81 + 2, 16), seenAt224(5));
}

// The floor number is right-aligned: its first digit starts at 608 for index 8, at 596 for 9 and
// at 584 for 99, the pixel just left of it stays black, and cell 10 is always at 620.
TEST_F(StatusBar, TheFloorNumberEndsAtTheRightEdge) {
    struct Case {
        int floorIndex;
        int firstX;
    } cases[] = {{8, 608}, {9, 596}, {99, 584}};
    for (const Case& c : cases) {
        floorIndex = c.floorIndex;
        platform::clearScreen();
        drawNumber(FloorNumber, 0, 0, 0);
        EXPECT_NE(pixel(c.firstX + 2, 456), 0u) << c.floorIndex;
        EXPECT_EQ(pixel(c.firstX - 2, 456), 0u) << c.floorIndex;
        EXPECT_EQ(pixel(620 + 2, 456), seenAt224(10));
    }
}

// With maxMp 10 and mp 4, the gauge shows cell 0 from x 102 to 129, cell 2 from 138 to 183, and
// cell 3 from 192 on.
TEST_F(StatusBar, TheGaugeShowsFullAndEmptyCells) {
    progress.maxMp = 10;
    progress.mp = 4;
    drawStatusBar();
    // The gauge is drawn at alpha 216, so cell 0 (red 10) is seen as (10 * 216 + 127) / 255, which
    // is 8.
    auto seenAt216 = [](int cell) { return static_cast<uint32_t>((cellRed(cell) * 216 + 127) / 255) << 16; };
    EXPECT_EQ(pixel(102 + 2, 10), seenAt216(0));
    EXPECT_EQ(pixel(129 - 2, 10), seenAt216(0));
    EXPECT_EQ(pixel(138 + 2, 10), seenAt216(2));
    EXPECT_EQ(pixel(183 - 2, 10), seenAt216(2));
    EXPECT_EQ(pixel(192 + 2, 10), seenAt216(3));
}

// Opening and closing a window each present 16 frames; frameMark is set to the current clock first
// so the frame timing starts from now.
TEST_F(StatusBar, WindowsOpenAndCloseInSixteenFrames) {
    long before = platform::headless::framesPresented();
    frameMark = platform::clockMs();
    openMessageWindow(SmallWindow);
    EXPECT_EQ(platform::headless::framesPresented() - before, 16);
    closeMessageWindow(SmallWindow);
    EXPECT_EQ(platform::headless::framesPresented() - before, 32);
    int w = 0, h = 0;
    EXPECT_EQ(platform::imageSize(spareScreen, &w, &h), 0);   // a fresh blank picture
    EXPECT_EQ(w, 640);
}

// A grey background is used so that pure black shadow pixels can be told apart from it; both cyan
// and black must appear in the 20×20 square at the text.
TEST_F(StatusBar, ShadowedTextIsColourOverBlack) {
    platform::drawRect(0, 0, 640, 480, platform::makeColour(40, 40, 40), true);
    drawShadowText(100, 100, DynString("■"), Cyan);
    bool sawCyan = false, sawShadow = false;
    for (int y = 100; y < 120; ++y)
        for (int x = 100; x < 120; ++x) {
            sawCyan = sawCyan || pixel(x, y) == 0x00ffff;
            sawShadow = sawShadow || pixel(x, y) == 0x000000;
        }
    EXPECT_TRUE(sawCyan);
    EXPECT_TRUE(sawShadow);
}

}  // namespace
