// The dash trail behind the player: how many after-images are drawn frame by frame, while
// dashing, after the dash, and while the player blinks after a hit.
#include <gtest/gtest.h>

#include <vector>

#include "core/assets.h"
#include "game/floor_load.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/movement.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"
#include "world/render.h"

namespace {

constexpr int kStep = 60;   // the player moves this far each frame, so every image has its place

class Afterimages : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::configure({});
        ASSERT_EQ(platform::initialise({}), 0);
        clearFloorState();
        resetProgress();
        resetPlayer();
        cameraX = cameraY = 0;
        // Only the after-images show: white squares; the player's own sheets draw nothing.
        platform::clearScreen();
        platform::drawRect(0, 0, 64, 64, platform::makeColour(255, 255, 255), true);
        const int shadow = platform::createImage(64, 64);
        platform::captureScreen(0, 0, 64, 64, shadow);
        for (int32_t& h : pat_player_dash_shadow) h = shadow;
        for (int32_t& h : pat_player_RGB) h = -1;
        for (int32_t& h : pat_player_RGB_squats) h = -1;
        for (int32_t& h : pat_player_RGB_dash) h = -1;
    }
    void TearDown() override {
        platform::freeAllImages();
        platform::shutdown();
    }
    // Draws frames with the player dashing where dash[t] is 1, hit (48 frames of blinking cut
    // to `invulnerable`) just before frame `hitFrame`; gives the after-images seen each frame.
    std::vector<int> trail(const std::vector<int>& dash, int hitFrame, int invulnerable) {
        resetPlayerForFloor();
        setPlayerAnim(AnimDash);
        std::vector<int> seen;
        for (int t = 0; t < static_cast<int>(dash.size()); ++t) {
            player.px = kStep * t;
            player.py = 100;
            player.dashState = dash[t];
            if (t == hitFrame) player.invulnTimer = invulnerable;
            platform::setBlendMode(platform::BlendNone, 0);
            platform::clearScreen();
            drawPlayer();
            int count = 0;
            for (int earlier = 0; earlier < t; ++earlier)
                if ((platform::screenPixels()[132 * 640 + kStep * earlier + 30] & 0xffffff) != 0) ++count;
            seen.push_back(count);
        }
        return seen;
    }
};

TEST_F(Afterimages, TheTrailBuildsUpAndFadesOnlyInFramesThePlayerIsShown) {
    const std::vector<int> dashing(10, 1);
    const std::vector<int> dashThenStop = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    const struct Case {
        const char* what;
        std::vector<int> dash;
        int hitFrame, invulnerable;
        std::vector<int> seen;
    } cases[] = {
        // Up to three images, each from a frame that was dashing, the newest two frames back.
        {"dashing", dashing, -1, 0, {0, 0, 1, 2, 3, 3, 3, 3, 3, 3}},
        // Blinking (the timer, counted down first, is not a multiple of 3): the trail waits.
        {"dashing while blinking", dashing, 0, 9, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3}},
        {"the dash ends", dashThenStop, -1, 0, {0, 0, 1, 2, 3, 3, 3, 1, 0, 0}},
        {"the dash ends with a hit", dashThenStop, 5, 9, {0, 0, 1, 2, 3, 3, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(trail(c.dash, c.hitFrame, c.invulnerable), c.seen) << c.what;
}

}  // namespace
