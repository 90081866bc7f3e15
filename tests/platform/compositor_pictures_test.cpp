// Fixed compositor scenes, every draw in every blend mode, checked against known checksums so a
// faster compositor is proven to draw exactly the same pictures.
//
// When a picture changes on purpose, the failure message gives the new checksum to write in.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace {

using namespace platform;

constexpr int W = kScreenWidth;
constexpr int H = kScreenHeight;

// FNV-1a over the screen's pixels.
uint64_t screenChecksum() {
    uint64_t h = 14695981039346656037ull;
    const uint32_t* p = screenPixels();
    for (int i = 0; i < W * H; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// A small deterministic generator for pixels and places.
struct Lcg {
    uint32_t s;
    uint32_t next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

struct Mode {
    int mode, value;
};
// Every blend mode, at full strength, part strength and nothing.
constexpr Mode kModes[] = {{BlendNone, 0},    {BlendAlpha, 255}, {BlendAlpha, 150}, {BlendAlpha, 0},
                           {BlendAdd, 255},   {BlendAdd, 90},    {BlendSubtract, 255},
                           {BlendSubtract, 70}};

class CompositorPictures : public ::testing::Test {
protected:
    void SetUp() override {
        detail::initCompositor();
        char pattern[] = "/tmp/milteq_pictures_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setBaseFolder(dir_.c_str());
        Lcg rng{7};
        // Soft: alpha from 0 to 255 with every colour; keyed: pure green holes in solid pixels;
        // glow: a lit patch off the centre of a black field, as the effect pictures are.
        std::vector<uint32_t> soft(37 * 29), keyed(40 * 32), glow(48 * 41), noise(W * H);
        for (size_t i = 0; i < soft.size(); ++i) {
            const uint32_t a = i % 5 == 0 ? 0 : i % 7 == 0 ? 255 : rng.next() & 255;
            soft[i] = a << 24 | (rng.next() & 0xffffff);
        }
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x)
                keyed[y * 40 + x] = (x - 20) * (x - 20) + (y - 16) * (y - 16) > 200 || (x + y) % 9 == 0
                                        ? 0xff00ff00
                                        : 0xff000000 | (rng.next() & 0xffffff);
        for (int y = 0; y < 41; ++y)
            for (int x = 0; x < 48; ++x)
                glow[y * 48 + x] = (x - 30) * (x - 30) + (y - 15) * (y - 15) < 90 && (x * y) % 5 != 0
                                       ? 0xff000000 | (rng.next() & 0xffffff)
                                       : x == 40 && y == 30 ? 0xff00ff00 : 0xff000000;
        for (uint32_t& p : noise) p = 0xff000000 | (rng.next() & 0xffffff);
        soft_ = loadImage(writePicture("soft.png", 37, 29, soft).c_str());
        keyed_ = loadImage(writePicture("keyed.png", 40, 32, keyed).c_str());
        glow_ = loadImage(writePicture("glow.png", 48, 41, glow).c_str());
        noise_ = loadImage(writePicture("noise.png", W, H, noise).c_str());
        ASSERT_GT(soft_, 0);
        ASSERT_GT(keyed_, 0);
        ASSERT_GT(glow_, 0);
        ASSERT_GT(noise_, 0);
    }
    void TearDown() override {
        setBlendMode(BlendNone, 255);
        detail::shutdownText();
        detail::shutdownCompositor();
        setBaseFolder("");
        std::filesystem::remove_all(dir_);
    }

    std::string writePicture(const char* name, int w, int h, const std::vector<uint32_t>& argb) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &argb[size_t(y) * w], size_t(w) * 4);
        const std::string path = dir_ + "/" + name;
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }

    // The noise background, then draw(picture, transparent, rng) once per picture, transparency
    // and blend mode.
    uint64_t scene(const std::function<void(int, bool, Lcg&)>& draw) {
        setBlendMode(BlendNone, 255);
        drawImage(0, 0, noise_, false);
        Lcg rng{99};
        for (const Mode& m : kModes)
            for (int picture : {soft_, keyed_, glow_})
                for (bool transparent : {false, true}) {
                    setBlendMode(m.mode, m.value);
                    draw(picture, transparent, rng);
                }
        setBlendMode(BlendNone, 255);
        return screenChecksum();
    }

    void expectChecksum(const char* what, uint64_t got, uint64_t want) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(got));
        EXPECT_EQ(got, want) << what << " draws a different picture: its checksum is now " << text;
    }

    std::string dir_;
    int soft_ = -1, keyed_ = -1, glow_ = -1, noise_ = -1;
};

// A place anywhere on the screen or hanging over any of its edges. Every draw takes its numbers
// from the generator one statement at a time, last argument first (the order the checksums were
// taken in): the order a compiler evaluates function arguments in differs between processors.
int across(Lcg& rng, int size, int extent) { return rng.below(extent + 2 * size) - size; }

TEST_F(CompositorPictures, PlainMirroredAndRegionDraws) {
    expectChecksum("drawImage", scene([](int p, bool t, Lcg& rng) {
        for (int k = 0; k < 6; ++k) {
            const int y = across(rng, 32, H), x = across(rng, 40, W);
            drawImage(x, y, p, t);
        }
    }), 0xb867f2468c102082);
    expectChecksum("drawMirroredImage", scene([](int p, bool t, Lcg& rng) {
        for (int k = 0; k < 6; ++k) {
            const int y = across(rng, 32, H), x = across(rng, 40, W);
            drawMirroredImage(x, y, p, t);
        }
    }), 0x90d1ba3f4018a446);
    expectChecksum("drawImageRegion", scene([](int p, bool t, Lcg& rng) {
        for (int k = 0; k < 6; ++k) {
            const int h = rng.below(36) + 1, w = rng.below(45) + 1, sy = rng.below(40) - 8,
                      sx = rng.below(50) - 10, dy = across(rng, 32, H), dx = across(rng, 40, W);
            drawImageRegion(dx, dy, sx, sy, w, h, p, t, k % 2 == 1);
        }
    }), 0x6880f48c6987162c);
}

TEST_F(CompositorPictures, ScaledDraws) {
    expectChecksum("drawScaledImage", scene([](int p, bool t, Lcg& rng) {
        for (int k = 0; k < 5; ++k) {
            const int x = across(rng, 120, W), y = across(rng, 100, H);
            const int h = rng.below(120) + 1, w = rng.below(160) + 1;
            drawScaledImage(x, y, x + w, y + h, p, t);
        }
        drawScaledImage(-30, 200, 700, 260, p, t);   // wider than the screen
    }), 0x301898c85f6c5eff);
}

TEST_F(CompositorPictures, RotatedDraws) {
    constexpr double kAngles[] = {0.0, 0.3, std::numbers::pi / 2, 2.5, -1.1, std::numbers::pi, 4.0};
    constexpr double kScales[] = {1.0, 0.5, 2.0, 1.37, 3.0};
    // Fetched eight pixels at a time where the processor can, and one at a time.
    for (bool wide : {true, false}) {
        detail::allowWideFetch(wide);
        expectChecksum(wide ? "drawRotatedImage" : "drawRotatedImage, one pixel at a time",
                       scene([&](int p, bool t, Lcg& rng) {
            for (int k = 0; k < 6; ++k) {
                const double cx = across(rng, 60, W) + rng.below(4) * 0.25;
                const double cy = across(rng, 60, H) + rng.below(4) * 0.25;
                const double angle = kAngles[rng.below(7)], scale = kScales[rng.below(5)];
                drawRotatedImage(cx, cy, scale, angle, p, t, k % 3 == 0);
            }
        }), 0xfe75a9439123be3a);
    }
    detail::allowWideFetch(true);
}

TEST_F(CompositorPictures, RectanglesTextAndCaptures) {
    expectChecksum("drawRect", scene([](int, bool t, Lcg& rng) {
        const int x = across(rng, 100, W), y = across(rng, 80, H);
        const uint32_t colour = rng.next() & 0xffffff;
        const int h = rng.below(150), w = rng.below(200);
        drawRect(x, y, x + w, y + h, colour, t);
    }), 0x755814c94b09faf0);

    // The system's copy of the game font; the text scene needs a font.
    if (detail::initText(dir_.c_str())) {
        expectChecksum("drawText", scene([](int, bool, Lcg& rng) {
            const uint32_t colour = rng.next() & 0xffffff;
            const int y = across(rng, 20, H), x = across(rng, 100, W);
            drawText(x, y, "Floor 12 — 残り時間 0:59", colour);
        }), 0xcf5700fb2cb78b5e);
    }

    // Captures of the screen (pure green stays a hole), drawn back in every mode.
    const int shot = createImage(120, 90);
    expectChecksum("captureScreen", scene([&](int, bool t, Lcg& rng) {
        drawRect(10, 10, 40, 30, 0x00ff00, true);
        const int cy = across(rng, 40, H), cx = across(rng, 60, W);
        captureScreen(cx, cy, W, H, shot);
        const int y = across(rng, 90, H), x = across(rng, 120, W);
        drawImage(x, y, shot, t);
    }), 0xbc1ec0eeecdf554b);
}

}  // namespace
