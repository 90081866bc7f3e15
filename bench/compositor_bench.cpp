// The compositor's draws one by one, on the game's own pictures: one draw per iteration.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_world.h"
#include "platform/platform.h"

namespace {

using namespace platform;

// Loads the named file from the data folder on every call and returns its handle.
int picture(const char* name) { return loadImage((bench::worldFolder() + "/data/" + name).c_str()); }

// Splits the picture into cols × rows cells of w × h; returns -1 if loading fails, else the handle
// at index. The static array is shared, so each call overwrites the handles of the previous one.
int cell(const char* name, int cols, int rows, int w, int h, int index) {
    static int handles[64];
    if (loadImageCells((bench::worldFolder() + "/data/" + name).c_str(), cols * rows, cols, rows, w, h,
                       handles) != 0)
        return -1;
    return handles[index];
}

// Draws `draw` once per iteration over a background, in the blend mode given, and counts the
// pixels the draw covers.
template <typename Draw>
void run(benchmark::State& state, int mode, int value, long pixels, Draw draw) {
    // The background is drawn unblended first, so the blended draw always has pixels beneath it.
    setBlendMode(BlendNone, 0);
    drawImage(0, 0, picture("bg_tower1.png"), false);
    // The mode is set once outside the loop, so only the draw itself is timed.
    setBlendMode(mode, value);
    for (auto _ : state) draw();
    setBlendMode(BlendNone, 0);
    // Items are iterations × pixels, so the rate reads as pixels per second; Alpha counts 64 × 64
    // = 4096 per draw.
    state.SetItemsProcessed(state.iterations() * pixels);
}

void Opaque(benchmark::State& state) {
    const int bg = picture("bg_tower2.png");
    run(state, BlendNone, 0, 640 * 480, [&] { drawImage(0, 0, bg, false); });
}
void ColourKeyed(benchmark::State& state) {
    const int sprite = cell("pat_player_RGB.png", 23, 9, 64, 64, 3);
    run(state, BlendNone, 0, 64 * 64, [&] { drawImage(200, 150, sprite, true); });
}
void Alpha(benchmark::State& state) {
    const int sprite = cell("pat_player_RGB.png", 23, 9, 64, 64, 3);
    run(state, BlendAlpha, 128, 64 * 64, [&] { drawImage(200, 150, sprite, true); });
}
void Additive(benchmark::State& state) {
    const int effect = cell("ef_bom01.bmp", 8, 3, 80, 80, 5);
    run(state, BlendAdd, 255, 80 * 80, [&] { drawImage(200, 150, effect, true); });
}
void Subtractive(benchmark::State& state) {
    const int mask = picture("mask_candle01.png");
    // A 480-wide mask at x = 80 is centred on the 640-wide screen.
    run(state, BlendSubtract, 236, 480 * 480, [&] { drawImage(80, 0, mask, false); });
}
void Scaled(benchmark::State& state) {
    const int effect = cell("ef_hit_blast.bmp", 8, 2, 80, 80, 3);
    // The 80 × 80 cell stretched to the rectangle from (200, 150) to (360, 310) covers 160 × 160
    // pixels.
    run(state, BlendAdd, 255, 160 * 160, [&] { drawScaledImage(200, 150, 360, 310, effect, true); });
}
void RotatedBullet(benchmark::State& state) {
    const int bullet = cell("pat_bullet02.png", 12, 8, 24, 24, 4);
    run(state, BlendNone, 0, 24 * 24, [&] { drawRotatedImage(300.0, 200.0, 1.0, 0.7, bullet, true, false); });
}
void RotatedEffect(benchmark::State& state) {
    const int effect = cell("ef_block_create.bmp", 8, 2, 64, 64, 6);
    // The count takes the third argument as the scale: 64 × 1.5 = 96 pixels per side.
    run(state, BlendAdd, 255, 96 * 96,
        [&] { drawRotatedImage(300.0, 200.0, 1.5, 2.2, effect, true, false); });
}
void Capture(benchmark::State& state) {
    const int shot = createImage(640, 480);
    // Times copying the whole screen into the image; the image is freed after the run.
    run(state, BlendNone, 0, 640 * 480, [&] { captureScreen(0, 0, 640, 480, shot); });
    freeImage(shot);
}

BENCHMARK(Opaque);
BENCHMARK(ColourKeyed);
BENCHMARK(Alpha);
BENCHMARK(Additive);
BENCHMARK(Subtractive);
BENCHMARK(Scaled);
BENCHMARK(RotatedBullet);
BENCHMARK(RotatedEffect);
BENCHMARK(Capture);

}  // namespace
