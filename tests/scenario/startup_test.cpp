// Start-up, the title hand-over and quitting, run through the headless game.
#include <gtest/gtest.h>

#include "scenario/headless_run.h"

using scenario::field;
using scenario::runHeadless;

namespace {

// Logo fade in (33 frames), 400 ms, fade to black (33), the title's own fade to black (33).
constexpr long kStartupFrames = 99;
// The clock when the first main-loop frame is drawn: 100 frame waits and the 400 ms pause,
// less the one wait that the pause already covered (the frame after it finds 16 ms passed).
constexpr long kFirstTitleFrameMs = 99 * 16 + 400;

TEST(Startup, AnEmptyFolderRunsWithEveryAssetMissing) {
    auto base = scenario::tempDir("empty");
    auto run = runHeadless(base, "", "--frames 300");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(field(run.dump, "frames"), 300);
    // After start-up every frame takes 16 ms, the title's fade-in included.
    EXPECT_EQ(field(run.dump, "clockMs"), kFirstTitleFrameMs + (300 - kStartupFrames - 1) * 16);
    EXPECT_EQ(field(run.dump, "scene"), 0);
    EXPECT_EQ(field(run.dump, "quitRequested"), 0);
    EXPECT_EQ(field(run.dump, "volumePercent"), 0);
    EXPECT_EQ(field(run.dump, "windowMode"), 1);
    EXPECT_NE(run.dump.find("\"bindings\":[0,1,0,1,2,3,4]"), std::string::npos);
    std::filesystem::remove_all(base);
}

TEST(Startup, EscapeOnTheTitleQuits) {
    auto base = scenario::tempDir("escape");
    struct Case {
        const char* script;
        long frames;
    } cases[] = {
        // Start-up reads 99 samples, the first title frame one more and its fade-in 33.
        {"133 -\n1 esc\n", kStartupFrames + 34},
        // Held from the start: fades do not look at Escape; the first title frame quits.
        {"400 esc\n", kStartupFrames},
    };
    for (const Case& c : cases) {
        auto run = runHeadless(base, c.script, "--frames 1000");
        EXPECT_EQ(run.exitCode, 0) << c.script;
        EXPECT_EQ(field(run.dump, "frames"), c.frames) << c.script;
        EXPECT_EQ(field(run.dump, "quitRequested"), 1) << c.script;
    }
    std::filesystem::remove_all(base);
}

}  // namespace
