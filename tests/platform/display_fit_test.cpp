// Fitting the picture to windows and screens: whole multiples, centred, always 4:3.
#include <gtest/gtest.h>

#include "platform/display_fit.h"

namespace {

// Each case gives the output size and the expected rectangle; for 1920 x 1080 the multiple is 2
// (1920/640 = 3, 1080/480 = 2), so 1280 x 960 is centred at (320, 60), and below 640 x 480 the
// picture shrinks, 500 x 500 giving 500 x 375 at y = (500 - 375) / 2 = 62.
TEST(DisplayFit, ThePictureIsALargestWholeMultipleCentred) {
    struct Case {
        int outW, outH, x, y, w, h;
    };
    const Case cases[] = {
        {640, 480, 0, 0, 640, 480},        {1280, 960, 0, 0, 1280, 960},
        {1920, 1080, 320, 60, 1280, 960},  {1366, 768, 363, 144, 640, 480},
        {2560, 1440, 320, 0, 1920, 1440},  {3840, 2160, 640, 120, 2560, 1920},
        {1279, 959, 319, 239, 640, 480},   // one pixel short of twice: still once
        {500, 500, 0, 62, 500, 375},       // smaller than the picture: shrunk, still 4:3
        {1000, 300, 300, 0, 400, 300},     {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const platform::ScreenRect r = platform::letterbox(c.outW, c.outH);
        EXPECT_EQ(r.x, c.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.y, c.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.w, c.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.h, c.h) << c.outW << "x" << c.outH;
    }
}

// The frame is taken off the usable area before dividing: 1920 x 1040 with a 30-pixel frame leaves
// 1010 rows, room for twice 480, while 600 x 400 fits no whole multiple yet still gives 1.
TEST(DisplayFit, TheWindowOpensAtTheLargestMultipleThatFitsWithItsFrame) {
    struct Case {
        int usableW, usableH, frameW, frameH, scale;
    };
    const Case cases[] = {
        {1920, 1040, 0, 30, 2}, {1280, 984, 0, 30, 1},  {1280, 1024, 0, 0, 2},
        {3840, 2100, 2, 30, 4}, {2560, 1400, 0, 30, 2}, {800, 600, 0, 30, 1},
        {600, 400, 0, 30, 1},   {0, 0, 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::windowScale(c.usableW, c.usableH, c.frameW, c.frameH), c.scale)
            << c.usableW << "x" << c.usableH;
}

}  // namespace
