// Field drawing: camera, background scrolling, tiles, floor items, cubes and darkness.
#include <gtest/gtest.h>

#include "core/assets.h"
#include "game/floor_load.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"
#include "world/render.h"

namespace {

uint32_t pixel(int x, int y) { return platform::screenPixels()[y * 640 + x] & 0xffffff; }

// A picture of w x h made by drawing columns (or rows) whose colour encodes their position.
int patternImage(int w, int h, bool columns) {
    platform::setBlendMode(platform::BlendNone, 0);
    platform::clearScreen();
    int n = columns ? w : h;
    for (int i = 0; i < n; ++i) {
        uint32_t c = platform::makeColour(i & 255, (i >> 8) * 100 + 20, 7);
        if (columns) platform::drawRect(i, 0, i + 1, h, c, true);
        else platform::drawRect(0, i, w, i + 1, c, true);
    }
    int image = platform::createImage(w, h);
    platform::captureScreen(0, 0, w, h, image);
    platform::clearScreen();
    return image;
}

int solidImage(int w, int h, uint32_t colour) {
    platform::clearScreen();
    platform::drawRect(0, 0, w, h, colour, true);
    int image = platform::createImage(w, h);
    platform::captureScreen(0, 0, w, h, image);
    platform::clearScreen();
    return image;
}

uint32_t position(int i) { return platform::makeColour(i & 255, (i >> 8) * 100 + 20, 7); }

class FieldDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::configure({});
        ASSERT_EQ(platform::initialise({}), 0);
        clearFloorState();
        resetProgress();
        resetPlayer();
        resetFieldAnimations();
        startPoint = 0;
    }
    void TearDown() override {
        platform::freeAllImages();
        platform::shutdown();
        backgroundImage = -1;
    }
    void placePlayer(int px, int py) {
        player.px = px;
        player.py = py;
        updateCamera();
    }
};

TEST_F(FieldDrawing, TheCameraFollowsThePlayerInsideTheWorld) {
    struct Case {
        int px, py, cx, cy;
    } cases[] = {{1000, 600, 712, 392}, {100, 100, 0, 0}, {2400, 1500, 1792, 1024},
                 {2080, 1232, 1792, 1024}, {2079, 1231, 1791, 1023}};
    for (const Case& c : cases) {
        placePlayer(c.px, c.py);
        EXPECT_EQ(cameraX, c.cx) << c.px;
        EXPECT_EQ(cameraY, c.cy) << c.py;
    }
}

TEST_F(FieldDrawing, TheBackgroundScrollsAtHalfSpeedAndWraps) {
    backgroundImage = patternImage(640, 480, true);
    placePlayer(288 + 1380, 208 + 60);   // camera 1380: sx = 690 mod 640 = 50
    drawBackground();
    EXPECT_EQ(pixel(0, 10), position(50));
    EXPECT_EQ(pixel(589, 10), position(639));
    EXPECT_EQ(pixel(590, 10), position(0));   // wrapped
    platform::freeImage(backgroundImage);

    backgroundImage = patternImage(640, 480, false);
    drawBackground();                           // sy = 30
    EXPECT_EQ(pixel(5, 0), position(30));
    EXPECT_EQ(pixel(5, 450), position(0));
    floorAttrs[HorizontalBackground] = 1;       // no vertical scroll
    drawBackground();
    EXPECT_EQ(pixel(5, 0), position(0));
}

TEST_F(FieldDrawing, ItemsShowOnlyOverOpenTilesAndTheOpenBoxAlways) {
    const uint32_t red = platform::makeColour(200, 0, 0), blue = platform::makeColour(0, 0, 200);
    for (int32_t& cell : pat_item) cell = solidImage(32, 32, red);
    for (int32_t& cell : chip_itembox) cell = solidImage(32, 32, blue);
    tileAttr[5] = 51;
    tileAt(3, 2) = 5;   // a solid-looking tile hides what lies in its cell
    floorPickups[0] = {2, 2, 1, 1};
    floorPickups[1] = {3, 2, 1, 1};
    floorPickupCount = 2;
    floorObjects[2] = {5, 2, 7, 0};   // the box, already opened
    placePlayer(288, 208);
    drawFloorItems();
    EXPECT_EQ(pixel(2 * 32 + 5, 2 * 32 + 5), red);
    EXPECT_EQ(pixel(3 * 32 + 5, 2 * 32 + 5), 0u);
    EXPECT_EQ(pixel(5 * 32 + 5, 2 * 32 + 5), blue);
}

TEST_F(FieldDrawing, CubesBobOnePixelEverySixFrames) {
    const uint32_t grey = platform::makeColour(100, 100, 100);
    for (int32_t& cell : chip_cube) cell = solidImage(32, 32, grey);
    cubes[0] = {64, 64, 0, 1};
    placePlayer(288, 208);
    for (int frame = 0; frame < 12; ++frame) drawCubes();   // offset 2 after two steps
    platform::clearScreen();
    drawCubes();
    EXPECT_EQ(pixel(70, 64 + 1), 0u);
    EXPECT_EQ(pixel(70, 64 + 2), platform::makeColour(69, 69, 69));   // 100 added at 176/255
    // The used check cube is not drawn.
    cubes[0].kind = 6;
    startPoint = 4;
    platform::clearScreen();
    drawCubes();
    EXPECT_EQ(pixel(70, 70), 0u);
}

TEST_F(FieldDrawing, DarknessCoversTheScreenButTheLight) {
    floorAttrs[Darkness] = 1;
    platform::clearScreen();
    platform::drawRect(0, 0, 480, 480, platform::makeColour(255, 255, 255), true);
    platform::drawRect(230, 230, 250, 250, 0, true);   // the light in the middle
    darknessOverlay = platform::createImage(480, 480);
    platform::captureScreen(0, 0, 480, 480, darknessOverlay);
    // The player near the left: the overlay starts at x 80, so both side strips need filling.
    placePlayer(288, 208);
    player.px = 288;   // camera 0: mx = 288 - 208 = 80, my = 0
    platform::drawRect(0, 0, 640, 480, platform::makeColour(255, 255, 255), true);
    drawDarkness();
    EXPECT_EQ(pixel(80 + 240, 240), 0xffffffu);   // under the light
    EXPECT_EQ(pixel(10, 240), 0x131313u);          // left strip: 255 - 236
    EXPECT_EQ(pixel(630, 240), 0x131313u);         // right strip
    EXPECT_EQ(pixel(300, 10), 0x131313u);          // covered by the overlay itself
}

}  // namespace
