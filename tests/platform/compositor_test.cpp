// Tests of the software compositor and text: keys, blend arithmetic, geometry, clipping, handles.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace {

using namespace platform;

// Colours here are 0x00RRGGBB, the form at() reads back; pure green is the colour the compositor
// leaves out in keyed draws, while near-greens such as 0x01ff00 and 0x00fe00 draw as ordinary
// colours.
constexpr uint32_t kGreen = 0x00ff00;
constexpr uint32_t kRed = 0xff0000;
constexpr uint32_t kBlue = 0x0000ff;
constexpr uint32_t kWhite = 0xffffff;

// Reads the screen buffer row by row with no bounds check, so callers keep x and y inside the
// screen.
uint32_t at(int x, int y) { return screenPixels()[y * kScreenWidth + x]; }

// The right and bottom corners of drawRect are exclusive, so (x + 1, y + 1) fills exactly one
// pixel; it goes through the current blend mode, so exact colours need BlendNone set first.
void put(int x, int y, uint32_t colour) { drawRect(x, y, x + 1, y + 1, colour, true); }

std::vector<uint32_t> screenCopy() {
    return std::vector<uint32_t>(screenPixels(), screenPixels() + kScreenWidth * kScreenHeight);
}

// Counts exact matches over the whole screen; countOf(0) equal to the screen's area is how the
// tests prove a draw wrote nothing.
int countOf(uint32_t colour) {
    return static_cast<int>(
        std::count(screenPixels(), screenPixels() + kScreenWidth * kScreenHeight, colour));
}

// Each test starts a fresh compositor with a new temporary folder as its base folder; TearDown
// puts the blend mode back to BlendNone at 255, shuts down, and deletes the folder with every
// picture written into it.
class CompositorTest : public ::testing::Test {
protected:
    void SetUp() override {
        detail::initCompositor();
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/milteq_compositor_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setBaseFolder(dir_.c_str());
    }
    void TearDown() override {
        setBlendMode(BlendNone, 255);
        detail::shutdownCompositor();
        setBaseFolder("");
        std::filesystem::remove_all(dir_);
    }

    // An image of 0x00RRGGBB rows made by drawing and capturing the screen; pure green keys.
    int captured(const std::vector<std::vector<uint32_t>>& rows) {
        // Expects at least one row, all rows as wide as the first. The rows are drawn at the
        // screen's top-left and captured from there, and clearScreen then wipes everything, so a
        // test must build its captured images before drawing its own scene.
        const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) put(x, y, rows[y][x]);
        const int image = createImage(w, h);
        captureScreen(0, 0, w, h, image);
        clearScreen();
        return image;
    }

    // Writes ARGB pixels as a picture file in the base folder and returns its full path.
    std::string writePicture(const char* name, int w, int h, const std::vector<uint32_t>& argb) {
        // Rows are copied one at a time because the surface's pitch can be wider than w * 4 bytes.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &argb[y * w], w * 4);
        const std::string path = dir_ + "/" + name;
        // PNG keeps the alpha byte; any other name is converted to 24-bit RGB and saved as BMP,
        // which drops alpha, and the key test uses that to check a picture with no alpha.
        if (path.ends_with(".png")) {
            EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        } else {
            SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
            EXPECT_EQ(SDL_SaveBMP(rgb, path.c_str()), 0);
            SDL_FreeSurface(rgb);
        }
        SDL_FreeSurface(s);
        return path;
    }

    std::string dir_;
};

// ---- keys and transparency ----------------------------------------------------------------------

TEST_F(CompositorTest, LoadedPicturesKeyPureGreenAndKeepAlpha) {
    const uint32_t bg = makeColour(20, 40, 60);
    // Pure green (opaque), an alpha 0 red, a half-covering orange, and a near-green that is solid.
    const std::vector<uint32_t> pixels = {0xff00ff00, 0x00c80000, 0x80c86432, 0xff01ff00};
    struct Case {
        const char* file;
        bool hasAlpha;
    };
    // Row 0 is drawn keyed and row 1 opaque. The opaque draw shows the stored colours as they are,
    // pure green included, whatever their alpha.
    for (const Case& c : {Case{"key.png", true}, Case{"key.bmp", false}}) {
        SCOPED_TRACE(c.file);
        const int image = loadImage(writePicture(c.file, 4, 1, pixels).c_str());
        ASSERT_GT(image, 0);
        drawRect(0, 0, 10, 2, bg, true);
        drawImage(0, 0, image, true);
        drawImage(0, 1, image, false);
        EXPECT_EQ(at(0, 0), bg);
        EXPECT_EQ(at(3, 0), 0x01ff00u);
        EXPECT_EQ(at(0, 1), kGreen);
        EXPECT_EQ(at(1, 1), 0xc80000u);
        EXPECT_EQ(at(2, 1), 0xc86432u);
        // Only the PNG keeps alpha 0x80 = 128: red is (200 * 128 + 20 * 127) / 255 = 28140 / 255 ≈
        // 110.35, giving 110, and green and blue give 70.1 and 54.98, so 70 and 55.
        if (c.hasAlpha) {
            EXPECT_EQ(at(1, 0), bg);
            EXPECT_EQ(at(2, 0), makeColour(110, 70, 55));  // (s * 128 + d * 127) / 255, rounded
        } else {
            // With no alpha in the BMP, the red and orange pixels draw solid even in the keyed
            // draw.
            EXPECT_EQ(at(1, 0), 0xc80000u);
            EXPECT_EQ(at(2, 0), 0xc86432u);
        }
    }
}

TEST_F(CompositorTest, CaptureRoundTripKeysGreenOnly) {
    // Black (0,0) sits next to green to show that only pure green becomes a hole; black draws as
    // black in both keyed and opaque draws.
    const int image = captured({{kRed, kGreen, 0x000000}, {0x00fe00, kBlue, kWhite}});
    drawRect(0, 0, 20, 20, 0x123456, true);
    drawImage(0, 0, image, true);
    drawImage(10, 0, image, false);
    const uint32_t keyed[2][3] = {{kRed, 0x123456, 0}, {0x00fe00, kBlue, kWhite}};
    const uint32_t solid[2][3] = {{kRed, kGreen, 0}, {0x00fe00, kBlue, kWhite}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(at(x, y), keyed[y][x]) << x << "," << y;
            EXPECT_EQ(at(10 + x, y), solid[y][x]) << x << "," << y;
        }

    // Part of the rectangle off screen: screen (0, 0) lands on image (1, 1), the rest stays black.
    const int partial = createImage(3, 3);
    clearScreen();
    put(0, 0, kRed);
    // Drawn keyed over white, the black at (5, 5) and (7, 7) shows that the off-screen and
    // uncaptured parts of the image hold opaque black rather than key colour.
    captureScreen(-1, -1, 2, 2, partial);
    drawRect(0, 0, 20, 20, kWhite, true);
    drawImage(5, 5, partial, true);
    EXPECT_EQ(at(6, 6), kRed);
    EXPECT_EQ(at(5, 5), 0u);
    EXPECT_EQ(at(7, 7), 0u);
}

// ---- blending -----------------------------------------------------------------------------------

TEST_F(CompositorTest, BlendModesFollowTheirArithmetic) {
    // mode and value go to setBlendMode; src with alpha is the picture's pixel, dst is what lies
    // underneath, and want is the expected result.
    struct Case {
        int mode, value;
        uint32_t src;
        int alpha;
        uint32_t dst, want;
    };
    // The expected values match rounding to nearest, for example BlendAlpha 128 red is (200 * 128
    // + 10 * 127) / 255 ≈ 105.4, giving 105, and BlendSubtract 64 blue takes 3 * 64 / 255 = 0.75,
    // rounded to 1, so 100 - 1 = 99 = 0x63.
    const Case cases[] = {
        {BlendNone, 0, 0xc86432, 255, 0x0a141e, 0xc86432},       // none ignores the value
        {7, 0, 0xc86432, 255, 0x0a141e, 0xc86432},               // unknown modes act as none
        {BlendAlpha, 255, 0xc86432, 255, 0x0a141e, 0xc86432},
        {BlendAlpha, 0, 0xc86432, 255, 0x0a141e, 0x0a141e},
        {BlendAlpha, 300, 0xc86432, 255, 0x0a141e, 0xc86432},    // values clamp to 0..255
        {BlendAlpha, -5, 0xc86432, 255, 0x0a141e, 0x0a141e},
        {BlendAlpha, 128, 0xc86432, 255, 0x0a141e, 0x693c28},    // 105, 60, 40
        {BlendAlpha, 1, 0xffffff, 255, 0x000000, 0x010101},
        {BlendAlpha, 254, 0x000000, 255, 0xffffff, 0x010101},
        {BlendAlpha, 128, 0xc86432, 128, 0x0a141e, 0x3a2823},    // e = 64: 58, 40, 35
        {BlendNone, 255, 0xc86432, 128, 0x0a141e, 0x693c28},     // e = 128: 105, 60, 40
        {BlendNone, 255, 0xc86432, 1, 0x0a141e, 0x0b141e},       // 10.75, 20.3, 30.08
        {BlendAdd, 255, 0x646464, 255, 0x64c8fa, 0xc8ffff},      // saturates at 255
        {BlendAdd, 128, 0xc86432, 255, 0x0a141e, 0x6e4637},      // + 100, 50, 25
        {BlendAdd, 0, 0xc86432, 255, 0x0a141e, 0x0a141e},
        {BlendAdd, 255, 0xc86432, 128, 0x0a141e, 0x6e4637},      // alpha scales the source too
        {BlendSubtract, 255, 0x966432, 255, 0x64c8fa, 0x0064c8}, // floors at 0
        {BlendSubtract, 64, 0xff8003, 255, 0x646464, 0x244463},  // - 64, 32, 1
        {BlendSubtract, 255, 0xffffff, 0, 0x646464, 0x646464},
    };
    // One picture holds every case's source pixel, so soft alpha runs through the general path.
    std::vector<uint32_t> argb;
    // Sheet column i holds case i's source colour with its alpha in the top byte.
    for (const Case& c : cases) argb.push_back(uint32_t(c.alpha) << 24 | c.src);
    const int sheet = loadImage(writePicture("blend.png", int(argb.size()), 1, argb).c_str());
    ASSERT_GT(sheet, 0);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        setBlendMode(BlendNone, 255);
        // The capture comes first because captured clears the screen, and BlendNone is already set
        // so put writes the exact source colour.
        const int solid = c.alpha == 255 ? captured({{c.src}}) : -1;
        drawRect(0, 0, 4, 1, c.dst, true);
        setBlendMode(c.mode, c.value);
        // Copies only column i of the sheet, so each case blends a single pixel onto (0, 0).
        drawImageRegion(0, 0, int(i), 0, 1, 1, sheet, true, false);
        EXPECT_EQ(at(0, 0), c.want) << "picture with soft alpha";
        // Rectangles and captured images carry no alpha, so only the fully opaque cases also run
        // through those three paths, all of which must give the same result.
        if (c.alpha != 255) continue;
        drawRect(1, 0, 2, 1, c.src, true);
        drawImage(2, 0, solid, true);
        drawImage(3, 0, solid, false);
        EXPECT_EQ(at(1, 0), c.want) << "rectangle";
        EXPECT_EQ(at(2, 0), c.want) << "keyed image";
        EXPECT_EQ(at(3, 0), c.want) << "opaque image";
        // Each captured image is freed on the next line, so no handles are left over from earlier
        // cases.
        freeImage(solid);
    }
}

// ---- geometry -----------------------------------------------------------------------------------

TEST_F(CompositorTest, MirroredAndRegionDraws) {
    // Distinct non-zero values, so a 0 in the expected grid means a pixel left untouched on the
    // cleared screen.
    const uint32_t a = 0x010101, b = 0x020202, c = 0x030303, d = 0x040404, e = 0x050505,
                   f = 0x060606;
    const int image = captured({{a, b, c}, {d, e, f}});
    enum Call { Whole, Mirrored, Region };
    struct Case {
        const char* name;
        Call call;
        int sx, sy, w, h;
        bool mirrored;
        std::vector<std::vector<uint32_t>> want;  // what lands at (100, 100), 0 = untouched
    };
    // Parts of a region outside the image are skipped in place without shifting the rest: with sx
    // = -1, destination column 100 stays 0 and image columns 0 and 1 land at 101 and 102.
    // Mirrored, the missing column 3 lands first and c lands second.
    const Case cases[] = {
        {"whole", Whole, 0, 0, 0, 0, false, {{a, b, c}, {d, e, f}}},
        {"mirrored", Mirrored, 0, 0, 0, 0, false, {{c, b, a}, {f, e, d}}},
        {"region", Region, 1, 1, 2, 1, false, {{e, f}}},
        {"mirrored region", Region, 1, 0, 2, 2, true, {{c, b}, {f, e}}},
        {"region past the left and bottom", Region, -1, 1, 3, 3, false, {{0, d, e}, {0, 0, 0}}},
        {"mirrored region past the right", Region, 2, 0, 2, 1, true, {{0, c}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clearScreen();
        if (k.call == Whole)
            drawImage(100, 100, image, true);
        else if (k.call == Mirrored)
            drawMirroredImage(100, 100, image, true);
        else
            drawImageRegion(100, 100, k.sx, k.sy, k.w, k.h, image, true, k.mirrored);
        // drawn counts the non-zero expected pixels, so the full-screen count below proves nothing
        // landed outside the expected grid.
        int drawn = 0;
        for (size_t y = 0; y < k.want.size(); ++y)
            for (size_t x = 0; x < k.want[y].size(); ++x) {
                EXPECT_EQ(at(100 + int(x), 100 + int(y)), k.want[y][x]) << x << "," << y;
                drawn += k.want[y][x] != 0;
            }
        EXPECT_EQ(countOf(0), kScreenWidth * kScreenHeight - drawn) << "nothing drawn elsewhere";
    }
}

// Each destination column samples the source at its centre scaled back: for width 5 the centres
// map to 0.3, 0.9, 1.5, 2.1 and 2.7, giving A, A, B, C, C, and width 1 samples 1.5, giving B.
TEST_F(CompositorTest, ScaledDrawSamplesPixelCentres) {
    const uint32_t A = 0x0a0a0a, B = 0x0b0b0b, C = 0x0c0c0c;
    const int image = captured({{A, B, C}});
    struct Case {
        int width;
        std::vector<uint32_t> want;
    };
    const Case cases[] = {
        {3, {A, B, C}}, {6, {A, A, B, B, C, C}}, {5, {A, A, B, C, C}}, {2, {A, C}}, {1, {B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        clearScreen();
        // Three rows high from a one-row image, so the single row repeats on rows 20 to 22, and
        // the area check expects 3 * width pixels.
        drawScaledImage(10, 20, 10 + c.width, 23, image, false);
        for (int y = 20; y < 23; ++y)
            for (int x = 0; x < c.width; ++x) EXPECT_EQ(at(10 + x, y), c.want[x]);
        EXPECT_EQ(countOf(0), kScreenWidth * kScreenHeight - 3 * c.width);
    }
    // Zero width, an inverted bottom and an inverted right edge must each draw nothing.
    clearScreen();
    drawScaledImage(10, 10, 10, 20, image, false);
    drawScaledImage(10, 10, 20, 9, image, false);
    drawScaledImage(20, 10, 10, 20, image, false);
    EXPECT_EQ(countOf(0), kScreenWidth * kScreenHeight);
}

TEST_F(CompositorTest, RotationByZeroIsAPlainDraw) {
    // Small non-zero values plus one pure-green pixel, so the rotated path must also leave the key
    // out exactly as the plain draw does.
    const int image = captured({{1, 2, 3, 4, 5}, {6, 7, kGreen, 9, 10}, {11, 12, 13, 14, 15}});
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        clearScreen();
        if (mirrored)
            drawMirroredImage(98, 49, image, true);  // (100 - 5 / 2, 50 - 3 / 2)
        else
            drawImage(98, 49, image, true);
        const std::vector<uint32_t> plain = screenCopy();
        clearScreen();
        drawRotatedImage(100, 50, 1.0, 0.0, image, true, mirrored);
        EXPECT_EQ(screenCopy(), plain);
    }
}

TEST_F(CompositorTest, RotationTurnsClockwiseAboutThePivot) {
    // 4 x 3 with red at the top-left and blue at the top-right; the pivot is (2, 1).
    const int image = captured({{kRed, kWhite, kWhite, kBlue}, {kWhite, kWhite, kWhite, kWhite},
                                {kWhite, kWhite, kWhite, kWhite}});
    // Image pixel (0, 0) has its centre at (-1.5, -0.5) from the pivot; turned clockwise with y
    // pointing down it becomes (0.5, -1.5), which lands in pixel (100, 98), and blue at (1.5,
    // -0.5) becomes (0.5, 1.5), pixel (100, 101).
    drawRotatedImage(100, 100, 1.0, std::numbers::pi / 2, image, true, false);
    // The top row becomes the right-hand column, read downwards.
    EXPECT_EQ(at(100, 98), kRed);
    EXPECT_EQ(at(100, 101), kBlue);
    // The turned image is 3 wide and 4 high, 12 pixels: 10 white plus red and blue, and the loop
    // below checks every one of them is covered.
    EXPECT_EQ(countOf(kWhite), 10);
    for (int y = 98; y <= 101; ++y)
        for (int x = 98; x <= 100; ++x) EXPECT_NE(at(x, y), 0u) << x << "," << y;

    clearScreen();
    // At scale 2 every pixel becomes a 2 x 2 block and the 8 x 6 result starts at (96, 98): red
    // fills columns 96 and 97, blue starts at column 102, and 48 - 8 leaves 40 white.
    drawRotatedImage(100, 100, 2.0, 0.0, image, true, false);
    EXPECT_EQ(countOf(kRed), 4);
    EXPECT_EQ(at(96, 98), kRed);
    EXPECT_EQ(at(97, 99), kRed);
    EXPECT_EQ(at(103, 98), kBlue);
    EXPECT_EQ(countOf(kWhite), 40);

    // Half size: every second pixel, sampled right up to the image's edge and not beyond.
    clearScreen();
    drawRotatedImage(100.5, 100.5, 0.5, 0.0, image, true, false);
    EXPECT_EQ(countOf(kWhite), 2);
    EXPECT_EQ(at(99, 100), kWhite);
    EXPECT_EQ(at(100, 100), kWhite);
}

// ---- clipping -----------------------------------------------------------------------------------

TEST_F(CompositorTest, DrawsClipAtEveryScreenEdge) {
    // Pixel values run 1 to 16 row by row, so value = y * 4 + x + 1: at (-2, -2) the screen's (0,
    // 0) shows image (2, 2), which is 11.
    const int image = captured({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    // Where the image's top-left goes, and which image pixel must show at which screen corner.
    struct Case {
        int x, y;
        int sx, sy;     // screen pixel
        uint32_t want;  // image pixel value there
    };
    const Case cases[] = {
        {-2, -2, 0, 0, 11}, {638, -3, 639, 0, 14}, {-1, 477, 0, 479, 10}, {637, 477, 639, 479, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        clearScreen();
        drawImage(c.x, c.y, image, false);
        EXPECT_EQ(at(c.sx, c.sy), c.want);
        clearScreen();
        drawScaledImage(c.x, c.y, c.x + 4, c.y + 4, image, false);
        EXPECT_EQ(at(c.sx, c.sy), c.want);
        clearScreen();
        // A 4 x 4 image turns about its centre, so a pivot 2 past the corner puts its top-left
        // exactly where the plain draw does.
        drawRotatedImage(c.x + 2, c.y + 2, 1.0, 0.0, image, false, false);
        EXPECT_EQ(at(c.sx, c.sy), c.want);
    }

    // Far outside, huge and degenerate draws must stay inside the buffer.
    const int far[] = {INT_MIN, -100000, -5, 636, 100000, INT_MAX};
    for (int x : far)
        for (int y : far) {
            drawImage(x, y, image, true);
            drawMirroredImage(x, y, image, true);
            drawImageRegion(x, y, x, y, 6, 6, image, true, true);
            drawImageRegion(5, 5, x, y, INT_MAX, INT_MAX, image, false, false);
            drawScaledImage(x, y, x / 2 + 700, y / 2 + 500, image, true);
            drawRect(x, y, x / 2 + 700, y / 2 + 500, kWhite, false);
            drawRotatedImage(x, y, 3.0, 0.7, image, true, true);
            drawRotatedImage(x, y, 1e9, 1.0, image, true, false);
            drawRotatedImage(x, y, 1e-9, 1.0, image, true, false);
            // The capture writes back into the test image, so later draws in the loop use whatever
            // it captured.
            captureScreen(x, y, x / 2 + 700, y / 2 + 500, image);
        }
    drawScaledImage(INT_MIN, INT_MIN, INT_MAX, INT_MAX, image, false);
    // A NaN pivot and an infinite scale are only required to leave the buffer untouched outside
    // the screen.
    drawRotatedImage(NAN, 0, 1.0, 0.0, image, true, false);
    drawRotatedImage(0, 0, INFINITY, 0.0, image, true, false);
    // The final filled rectangle must clip to the whole screen, so every pixel turning white
    // proves it covered all of it and nothing else.
    drawRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kWhite, true);
    EXPECT_EQ(countOf(kWhite), kScreenWidth * kScreenHeight);
}

TEST_F(CompositorTest, RectOutlineCoversTheBorderOnce) {
    // With additive 0x010101 a pixel drawn twice becomes 0x020202, so the last check proves
    // corners and shared edges are drawn once.
    setBlendMode(BlendAdd, 255);
    drawRect(-5, 2, 10, 6, 0x010101, false);  // left edge off screen
    drawRect(630, 470, 640, 480, 0x010101, false);
    drawRect(20, 20, 22, 25, 0x010101, false);  // two wide: both columns are border
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            // The rectangle from (-5, 2) to (10, 6) has its bottom row at y = 5 and right column
            // at x = 9; its left column is off screen, so rows 3 and 4 have border only at x = 9.
            const bool border = (y == 2 || y == 5) ? x < 10 : (y > 2 && y < 5 && x == 9);
            EXPECT_EQ(at(x, y), border ? 0x010101u : 0u) << x << "," << y;
        }
    EXPECT_EQ(at(639, 479), 0x010101u);
    EXPECT_EQ(at(635, 475), 0u);
    EXPECT_EQ(at(630, 475), 0x010101u);
    // 10 + 10 + 2 for the clipped rectangle, 36 for the 10 x 10 one at the corner, and all 10
    // pixels of the 2 x 5 one.
    EXPECT_EQ(countOf(0x010101), 10 + 10 + 2 + (10 + 10 + 8 + 8) + 10);
    EXPECT_EQ(countOf(0x020202), 0);
}

// ---- handles ------------------------------------------------------------------------------------

TEST_F(CompositorTest, StaleAndInvalidHandlesDoNothing) {
    const int old = captured({{kRed}});
    freeImage(old);
    const int reused = captured({{kBlue}});
    const int fresh = createImage(2, 2);
    ASSERT_GT(reused, 0);
    EXPECT_NE(reused, old);

    // Each call with the freed handle, impossible values and a value differing from a live handle
    // only above the low 16 bits must do nothing, and freeing them must not free anything else.
    for (int handle : {old, -1, 0, 12345678, INT_MIN, INT_MAX, reused + (1 << 16)}) {
        SCOPED_TRACE(handle);
        int w = 7, h = 7;
        EXPECT_EQ(imageSize(handle, &w, &h), -1);
        drawImage(0, 0, handle, false);
        drawMirroredImage(0, 0, handle, false);
        drawImageRegion(0, 0, 0, 0, 1, 1, handle, false, true);
        drawScaledImage(0, 0, 10, 10, handle, false);
        drawRotatedImage(5, 5, 2.0, 1.0, handle, false, false);
        captureScreen(0, 0, 10, 10, handle);
        freeImage(handle);
        EXPECT_EQ(countOf(0), kScreenWidth * kScreenHeight);
    }
    // The live image still draws after freeImage was called with its stale predecessor.
    drawImage(0, 0, reused, false);
    EXPECT_EQ(at(0, 0), kBlue);

    int w = 0, h = 0;
    EXPECT_EQ(imageSize(fresh, &w, &h), 0);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    drawImage(0, 0, fresh, true);
    // Black is not the key colour, so the keyed draw still writes the new image's black.
    EXPECT_EQ(at(0, 0), 0u) << "a created image is opaque black";

    // After freeAllImages every earlier handle is stale: draws leave the white pixel and imageSize
    // fails.
    freeAllImages();
    put(0, 0, kWhite);
    drawImage(0, 0, reused, false);
    drawImage(0, 0, fresh, false);
    EXPECT_EQ(at(0, 0), kWhite);
    EXPECT_EQ(imageSize(fresh, &w, &h), -1);
}

TEST_F(CompositorTest, CellsAreCutRowByRow) {
    // 4 x 2 picture, cells of 2 x 1: two per row.
    const std::vector<uint32_t> argb = {0xff000001, 0xff000002, 0xff000003, 0xff000004,
                                        0xff000005, 0xff000006, 0xff000007, 0xff000008};
    const std::string path = writePicture("cells.png", 4, 2, argb);
    // Five cells of a 2 x 3 grid: the fifth lies below the picture.
    int cells[5];
    // Cells are numbered left to right, then top to bottom; the fifth is on a third row past the
    // two-row picture, so it gets a handle but is blank.
    ASSERT_EQ(loadImageCells(path.c_str(), 5, 2, 3, 2, 1, cells), 0);
    drawRect(0, 0, 20, 20, kWhite, true);
    for (int i = 0; i < 5; ++i) {
        int w = 0, h = 0;
        ASSERT_EQ(imageSize(cells[i], &w, &h), 0);
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 1);
        drawImage(0, i, cells[i], true);
        drawImage(10, i, cells[i], false);
    }
    const uint32_t want[5][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {kWhite, kWhite}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(at(0, i), want[i][0]) << "cell " << i;
        EXPECT_EQ(at(1, i), want[i][1]) << "cell " << i;
    }
    // The blank cell is black, not keyed: the keyed draw left white at (0, 4), but the opaque draw
    // writes 0 here.
    EXPECT_EQ(at(10, 4), 0u) << "a cell past the picture is blank";

    // Freeing one cell leaves its sheet-mates drawable.
    freeImage(cells[0]);
    put(20, 0, kWhite);
    drawImage(20, 0, cells[1], false);
    EXPECT_EQ(at(20, 0), 3u);
}

TEST_F(CompositorTest, MissingFilesGiveNoHandles) {
    const std::string missing = dir_ + "/missing.png";
    const std::string present = writePicture("white.png", 1, 1, {0xffffffff});
    std::FILE* junk = std::fopen((dir_ + "/junk.png").c_str(), "wb");
    std::fputs("not a picture", junk);
    std::fclose(junk);

    for (const std::string& path : {missing, dir_ + "/junk.png"}) {
        SCOPED_TRACE(path);
        // A missing file and a file that is not a picture both fail the same way.
        EXPECT_EQ(loadImage(path.c_str()), -1);
        int cells[3] = {7, 7, 7};
        EXPECT_EQ(loadImageCells(path.c_str(), 3, 3, 1, 1, 1, cells), -1);
        // All bits of -1 are set, so the AND is -1 only when every slot, which held 7, was
        // overwritten with -1.
        EXPECT_EQ(cells[0] & cells[1] & cells[2], -1);
        drawImageFile(0, 0, path.c_str(), false);
    }
    EXPECT_EQ(loadImage(nullptr), -1);
    // Neither failed drawImageFile call wrote anything.
    EXPECT_EQ(countOf(0), kScreenWidth * kScreenHeight);
    drawImageFile(3, 4, present.c_str(), false);
    EXPECT_EQ(at(3, 4), kWhite);
}

// ---- text ---------------------------------------------------------------------------------------

class CompositorTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        detail::initCompositor();
        // initText is given a folder that does not exist, so the tests run only where the font is
        // found anyway and are skipped elsewhere.
        if (!detail::initText("/nonexistent")) GTEST_SKIP() << "the game font is not installed";
    }
    void TearDown() override {
        detail::shutdownText();
        detail::shutdownCompositor();
    }
};

TEST_F(CompositorTextTest, MeasuresBytePrefixes) {
    struct Case {
        const char* text;
        int length;
        int want;
    };
    // Lengths are byte counts of UTF-8: "Aあ" is 1 + 3 bytes, so 2 bytes cuts into あ and measures
    // only A as 9, 4 or more gives 27, -1 means the whole string, and 0 gives 0.
    const Case cases[] = {
        {"A", -1, 9}, {"あ", -1, 18}, {"Aあ", -1, 27}, {"Aあ", 1, 9}, {"Aあ", 2, 9}, {"Aあ", 4, 27},
        {"Aあ", 99, 27}, {"", -1, 0}, {"AB", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(measureText(c.text, c.length), c.want) << c.text << " " << c.length;
    EXPECT_EQ(measureText(nullptr, -1), 0);
}

TEST_F(CompositorTextTest, DrawsUnsmoothedInkInTheColour) {
    const uint32_t ink = makeColour(255, 200, 0);
    drawText(10, 20, "Aあ", ink);
    const int width = measureText("Aあ", -1);
    int inked = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t p = at(x, y);
            if (p == 0) continue;
            ++inked;
            EXPECT_EQ(p, ink) << "no smoothing at " << x << "," << y;
            // All ink must be exactly the colour, with nothing smoothed, and must lie in the box
            // from (10, 20), measureText wide and 18 high.
            EXPECT_TRUE(x >= 10 && x < 10 + width && y >= 20 && y < 20 + 18) << x << "," << y;
        }
    EXPECT_GT(inked, 40);

    // Through a blend mode, off the screen's edges, and with nothing to draw.
    setBlendMode(BlendSubtract, 255);
    // Subtracting the same colour at full strength turns every inked pixel back to 0, and black
    // floors at 0, so the whole screen returns to black.
    drawText(10, 20, "Aあ", ink);
    setBlendMode(BlendNone, 255);
    EXPECT_EQ(countOf(0), kScreenWidth * kScreenHeight);
    // Strings hanging over edges and at extreme positions must draw their visible part and nothing
    // else, and at least some ink must show.
    drawText(-5, -7, "あああ", ink);
    drawText(630, 470, "あああ", ink);
    drawText(INT_MIN, INT_MAX, "あ", ink);
    const int edges = countOf(ink);
    EXPECT_GT(edges, 0);
    // Empty and null strings draw nothing, so the ink count stays the same.
    drawText(0, 0, "", ink);
    drawText(0, 0, nullptr, ink);
    EXPECT_EQ(countOf(ink), edges);

    // Once text is shut down, measuring gives 0 and drawing writes nothing.
    detail::shutdownText();
    EXPECT_EQ(measureText("A", -1), 0);
    clearScreen();
    drawText(10, 20, "A", ink);
    EXPECT_EQ(countOf(0), kScreenWidth * kScreenHeight);
}

}  // namespace
