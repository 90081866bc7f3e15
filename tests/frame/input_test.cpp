// Logical buttons, frame pacing, fades and the Escape rule on the headless platform.
#include <gtest/gtest.h>

#include "core/input.h"
#include "core/scene.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "scenes/title.h"

namespace {

using platform::headless::InputSample;

// These are pad bits in the headless input. The input-script test shows "z" is 0x10, and the
// binding test treats Z, X and C as buttons 0, 1 and 2.
constexpr int Z = 0x10, X = 0x20, C = 0x40;

// start() must configure the headless platform before initialise() so the scripted samples are
// used. Each readInput() then consumes one sample. The decide and cancel latches are cleared and
// frameMark is set to the current clock, so edges and frame pacing begin fresh for each test.
class FrameTest : public ::testing::Test {
protected:
    void start(std::vector<InputSample> samples) {
        platform::headless::Options options;
        options.input = std::move(samples);
        platform::headless::configure(options);
        ASSERT_EQ(platform::initialise({}), 0);
        setBuiltInBindings();
        setTitleEntry(enterTitle);   // as the program does at start-up
        decideLatch = cancelLatch = 0;
        frameMark = platform::clockMs();
        fadeFrom = platform::createImage(640, 480);
        fadeTo = platform::createImage(640, 480);
    }
    // The images are freed before the platform shuts down, while the platform that made them still
    // exists.
    void TearDown() override {
        platform::freeAllImages();
        platform::shutdown();
    }
};

// Builds one sample per frame from the given bit patterns, with Escape never held.
std::vector<InputSample> pads(std::initializer_list<int> bits) {
    std::vector<InputSample> out;
    for (int b : bits) out.push_back({b, false});
    return out;
}

// Presses fire on the edge only. Z held three frames gives 1, 0, 0, and release then press gives 1
// again. X then X|Z fires cancel once and decide once, because Z is newly down while X stays held.
TEST_F(FrameTest, DecideAndCancelAreEdgesWhileTheyAreHeld) {
    start(pads({Z, Z, Z, 0, Z, X, X | Z, 0}));
    int decide[8], cancel[8];
    for (int i = 0; i < 8; ++i) {
        readInput();
        decide[i] = input.decidePressed;
        cancel[i] = input.cancelPressed;
    }
    EXPECT_EQ(std::vector<int>(decide, decide + 8), (std::vector<int>{1, 0, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(std::vector<int>(cancel, cancel + 8), (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0}));
}

TEST_F(FrameTest, SharedButtonsFollowTheBindingOrder) {
    start(pads({Z, X, C, Z}));
    // Z is both the Decide edge and Jump held. On the next frame X replaces Z, so jumpHeld drops
    // back to 0.
    readInput();   // built-in: Decide and Jump share button 0
    EXPECT_EQ(input.decidePressed, 1);
    EXPECT_EQ(input.jumpHeld, 1);
    readInput();   // Cancel and Shot share button 1
    EXPECT_EQ(input.cancelPressed, 1);
    EXPECT_EQ(input.shotHeld, 1);
    EXPECT_EQ(input.jumpHeld, 0);

    // Two actions on one button: only the one earlier in binding order reads it, so Shot answers
    // and ShotChange stays 0.
    bindings.button[Shot] = 2;
    bindings.button[ShotChange] = 2;   // only the first of the two answers
    readInput();
    EXPECT_EQ(input.shotHeld, 1);
    EXPECT_EQ(input.shotChangeHeld, 0);

    // An index outside the pad's buttons is never read. padBits still reports the raw Z bit, so
    // only the binding is affected.
    bindings.button[Jump] = 12;        // out of range: that button can no longer be used
    readInput();
    EXPECT_EQ(input.jumpHeld, 0);
    EXPECT_EQ(input.padBits, Z);
}

// waitFrame sleeps until 16 ms after frameMark and then moves the mark. After a 40 ms stall the
// deadline has already passed, so no wait is added: 16 + 40 = 56 ms, and the mark moves to that
// time.
TEST_F(FrameTest, WaitFrameHoldsSixteenMillisecondsFromTheMark) {
    start({});
    uint32_t t0 = platform::clockMs();
    waitFrame();
    EXPECT_EQ(platform::clockMs() - t0, 16u);
    platform::waitMs(40);   // a slow frame is not made longer
    waitFrame();
    EXPECT_EQ(platform::clockMs() - t0, 56u);
    EXPECT_EQ(frameMark, t0 + 56);
}

// Each fade type presents a fixed number of frames at 16 ms each, for example 33 for type 0. Types
// 7 and -1 take 17 frames, the same as type 1. After every fade both fade images still exist at
// 640 pixels wide.
TEST_F(FrameTest, FadesRunTheirFrameCounts) {
    struct Case {
        int type, presents;
    } cases[] = {{0, 33}, {1, 17}, {2, 16}, {3, 9}, {7, 17}, {-1, 17}};
    start({});
    for (const Case& c : cases) {
        long before = platform::headless::framesPresented();
        uint32_t t0 = platform::clockMs();
        frameMark = t0;
        runFade(c.type);
        EXPECT_EQ(platform::headless::framesPresented() - before, c.presents) << c.type;
        EXPECT_EQ(platform::clockMs() - t0, 16u * c.presents) << c.type;
        int w = 0, h = 0;
        EXPECT_EQ(platform::imageSize(fadeFrom, &w, &h), 0);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(platform::imageSize(fadeTo, &w, &h), 0);
    }
}

// Each fade goes from a black capture to a white one. Type 0 ends at full white (255 in the low
// byte of the centre pixel), while type 2 stops part way at 120.
TEST_F(FrameTest, FadeEndsOnItsTargetExceptTheHalfFade) {
    start({});
    for (int type : {0, 2}) {
        platform::clearScreen();
        platform::captureScreen(0, 0, 640, 480, fadeFrom);
        platform::drawRect(0, 0, 640, 480, platform::makeColour(255, 255, 255), true);
        platform::captureScreen(0, 0, 640, 480, fadeTo);
        runFade(type);
        uint32_t pixel = platform::screenPixels()[240 * 640 + 320] & 0xff;
        EXPECT_EQ(pixel, type == 2 ? 120u : 255u) << type;
    }
}

// The first pump with Escape held leaves Play for Title through a 33-frame fade to black without
// quitting. The next pump, now on Title with Escape still held, requests quit.
TEST_F(FrameTest, EscapeLeavesForTheTitleThenQuits) {
    std::vector<InputSample> held(80, InputSample{0x1000, true});
    start(held);
    quitRequested = 0;
    scene = Play;
    long before = platform::headless::framesPresented();
    EXPECT_EQ(pumpFrame(), 0);
    EXPECT_EQ(scene, Title);
    EXPECT_EQ(quitRequested, 0);
    EXPECT_EQ(pendingFade, 1);
    EXPECT_EQ(platform::headless::framesPresented() - before, 33);   // the fade to black
    EXPECT_EQ(pumpFrame(), 0);
    EXPECT_EQ(quitRequested, 1);
}

// All five latches start cleared. The expected sum of 5 is reached when each one is set to 1.
TEST_F(FrameTest, HoldActionButtonsSetsEveryLatch) {
    start({});
    actionLatches = ActionLatches{};
    holdActionButtons();
    EXPECT_EQ(actionLatches.jump + actionLatches.shot + actionLatches.shotChange +
                  actionLatches.dash + actionLatches.dashLock,
              5);
}

// A line is a frame count followed by keys joined with '+'. "-" means no buttons, and '#' lines
// and blank lines are skipped. Counts expand into samples: 2 + 1 + 1 + 1 = 5, and samples[2] is
// "z+right", 0x10 | 0x4 = 0x14. "esc" sets bit 0x1000 and the escape flag.
TEST(InputScript, ParsesCountsKeysAndComments) {
    std::vector<InputSample> samples;
    std::string error;
    ASSERT_TRUE(platform::headless::parseInputScript(
        "# walk right, then jump\n\n2 right\n1 z+right\n1 -\n1 esc\n", samples, error))
        << error;
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_EQ(samples[0].padBits, 0x4);
    EXPECT_EQ(samples[2].padBits, 0x14);
    EXPECT_EQ(samples[3].padBits, 0);
    EXPECT_EQ(samples[4].padBits, 0x1000);
    EXPECT_TRUE(samples[4].escape);
    EXPECT_FALSE(samples[2].escape);
}

TEST(InputScript, RejectsMalformedLines) {
    // The bad lines are: a missing key field, a non-numeric count, an unknown key name, a negative
    // count, an extra token, and an empty key between two '+' signs. Each is rejected, and the
    // error names the line.
    for (const char* bad : {"3\n", "x z\n", "2 jump\n", "-1 z\n", "2 z extra\n", "1 z++x\n"}) {
        std::vector<InputSample> samples;
        std::string error;
        EXPECT_FALSE(platform::headless::parseInputScript(bad, samples, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << bad;
    }
}

}  // namespace
