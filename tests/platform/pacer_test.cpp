// Frame pacing on a simulated clock and display: 60 frames per second at every refresh rate.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/pacer.h"

namespace {

using platform::FramePacer;

// A simulated machine: a microsecond clock that moves a little with every reading, sleeps
// that oversleep by up to half a millisecond, a frame's work of 1..6 ms, and a display whose
// present waits for its next vertical blank when vsync is on and really waits.
struct Machine {
    uint64_t t = 1234567;
    std::mt19937 rng{7};
    int refreshHz = 0;
    bool vsyncWaits = false;

    uint64_t now() { return t += 2; }
    void sleep(uint64_t us) { t += us + rng() % 500; }
    void work() { t += 1000 + rng() % 5000; }
    void present() {
        if (!vsyncWaits || refreshHz <= 0) return;
        // The next vertical blank strictly after now, blanks at whole multiples of the period.
        const uint64_t n = (t * refreshHz) / 1000000 + 1;
        t = (n * 1000000 + refreshHz - 1) / refreshHz;
    }
};

// Runs the main loop's pacing for the simulated seconds and returns the frame marks (ms).
std::vector<uint32_t> run(Machine& m, FramePacer& pacer, uint32_t& frameMark, int seconds,
                          uint64_t stallAt = 0) {
    std::vector<uint32_t> marks;
    const uint64_t end = m.t + static_cast<uint64_t>(seconds) * 1000000;
    while (m.t < end) {
        pacer.waitForNextFrame(frameMark);
        frameMark = pacer.clockMs();
        marks.push_back(frameMark);
        m.work();
        if (stallAt && marks.size() == stallAt) m.t += 500000;
        m.present();
    }
    return marks;
}

// Every gap at least 16 ms, and after every whole second from the first mark the frame count
// is 60 per second, give or take the one frame on the boundary.
void expectSixtyPerSecond(const std::vector<uint32_t>& marks, int seconds) {
    ASSERT_GT(marks.size(), 2u);
    for (size_t i = 1; i < marks.size(); ++i)
        ASSERT_GE(static_cast<uint32_t>(marks[i] - marks[i - 1]), 16u) << "frame " << i;
    size_t i = 0;
    for (int s = 1; s < seconds; ++s) {
        while (i < marks.size() && marks[i] - marks[0] < static_cast<uint32_t>(s) * 1000) ++i;
        EXPECT_NEAR(static_cast<double>(i), 60.0 * s, 1.0) << "after " << s << " s";
    }
}

struct Display {
    const char* name;
    int refreshHz;
    bool vsyncWaits;   // when vsync is asked for, presenting really waits
};

TEST(FramePacing, SixtyFramesPerSecondOnEveryDisplay) {
    const Display displays[] = {
        {"60 Hz", 60, true},         {"75 Hz", 75, true},   {"120 Hz", 120, true},
        {"144 Hz", 144, true},       {"50 Hz", 50, true},   {"unknown rate", 0, false},
        {"60 Hz whose vsync does not wait", 60, false},     {"144 Hz without vsync", 144, false},
    };
    for (const Display& d : displays) {
        SCOPED_TRACE(d.name);
        const platform::PacingPlan plan = platform::planPacing(d.refreshHz);
        Machine m;
        m.refreshHz = d.refreshHz;
        m.vsyncWaits = plan.requestVsync && d.vsyncWaits;
        FramePacer pacer([&m] { return m.now(); }, [&m](uint64_t us) { m.sleep(us); });
        pacer.trustVsync(plan.trustVsync);
        uint32_t frameMark = pacer.clockMs();
        // A vsync that does not wait is found out in the first seconds; count after that.
        run(m, pacer, frameMark, 3);
        EXPECT_EQ(pacer.vsyncTrusted(), plan.trustVsync && d.vsyncWaits);
        expectSixtyPerSecond(run(m, pacer, frameMark, 60), 60);
    }
}

TEST(FramePacing, OnlyASixtyHertzDisplayIsTrustedToPaceAlone) {
    EXPECT_TRUE(platform::planPacing(60).trustVsync);
    EXPECT_TRUE(platform::planPacing(59).trustVsync);
    for (int hz : {0, 30, 50, 75, 120, 144, 240}) EXPECT_FALSE(platform::planPacing(hz).trustVsync) << hz;
    for (int hz : {0, 30, 50}) EXPECT_FALSE(platform::planPacing(hz).requestVsync) << hz;
    for (int hz : {60, 75, 120, 144}) EXPECT_TRUE(platform::planPacing(hz).requestVsync) << hz;
}

TEST(FramePacing, AStallIsNotMadeUpWithABurst) {
    Machine m;
    FramePacer pacer([&m] { return m.now(); }, [&m](uint64_t us) { m.sleep(us); });
    uint32_t frameMark = pacer.clockMs();
    auto marks = run(m, pacer, frameMark, 6, 120);
    ASSERT_GT(marks.size(), 240u);
    // The 60 frames after the stall take a second, like any other 60.
    EXPECT_GE(marks[181] - marks[121], 990u);
    // A short hitch is made up: over the whole run no frame is lost to it beyond the stall.
    Machine h;
    FramePacer steady([&h] { return h.now(); }, [&h](uint64_t us) { h.sleep(us); });
    std::vector<uint32_t> hitched;
    uint32_t mark = steady.clockMs();
    for (int f = 0; f < 600; ++f) {
        steady.waitForNextFrame(mark);
        mark = steady.clockMs();
        hitched.push_back(mark);
        h.work();
        if (f == 100) h.t += 30000;   // one 30 ms hitch
    }
    for (size_t i = 1; i < hitched.size(); ++i) ASSERT_GE(hitched[i] - hitched[i - 1], 16u);
    EXPECT_NEAR(static_cast<double>(hitched[599] - hitched[0]), 599 * 1000.0 / 60, 2.0);
}

TEST(FramePacing, TheSixteenMillisecondRuleHoldsAcrossTheClockWrap) {
    Machine m;
    m.t = (uint64_t{1} << 32) * 1000 - 40000;   // 40 ms before the millisecond clock wraps
    FramePacer pacer([&m] { return m.now(); }, [&m](uint64_t us) { m.sleep(us); });
    uint32_t frameMark = pacer.clockMs();
    auto marks = run(m, pacer, frameMark, 1);
    for (size_t i = 1; i < marks.size(); ++i)
        EXPECT_GE(static_cast<uint32_t>(marks[i] - marks[i - 1]), 16u);
    EXPECT_NEAR(static_cast<double>(marks.size()), 60.0, 1.0);
}

}  // namespace
