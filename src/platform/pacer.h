// Frame pacing on any clock: when the next frame may start, and whether the display's
// vertical blank can be left to hold the game at 60 frames per second.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// How presenting should treat the display's vertical blank.
struct PacingPlan {
    bool requestVsync = false;   // ask the renderer to wait for the vertical blank
    bool trustVsync = false;     // that wait alone holds 60 frames per second
};

// The plan for a display refreshing refreshHz times a second (0 when unknown). Only a 60 Hz
// display paces the game by itself; a faster one still gets vsync (no tearing, the wait is
// shorter than a game frame) with the frame clock setting the pace; a slower or unknown one
// runs on the frame clock alone, since waiting for it would slow the game down.
PacingPlan planPacing(int refreshHz);

// Holds every frame at least 16 ms (on the millisecond clock) after the last frame mark and,
// unless vsync is trusted, starts frames on a fixed 1/60 s schedule so the game makes exactly
// 60 frames per second on any display. Sleeps until just before a deadline and spins the rest.
// A trusted vsync that turns out not to wait (presenting returns at once: a hidden window, a
// driver without vsync) is noticed within two seconds, and the schedule takes over.
class FramePacer {
public:
    using NowMicros = std::function<uint64_t()>;
    using SleepMicros = std::function<void(uint64_t)>;

    FramePacer(NowMicros now, SleepMicros sleep);

    // Whether presenting waits for a 60 Hz vertical blank; starts a fresh schedule.
    void trustVsync(bool trusted);
    bool vsyncTrusted() const { return trusted_; }

    // The millisecond clock of the frame marks (wraps like a 32-bit tick count).
    uint32_t clockMs() const;
    // Returns at the start of the next frame; frameMark is the clock at the last frame mark.
    void waitForNextFrame(uint32_t frameMark);

    // A stall longer than this is not made up with a burst of quick frames.
    static constexpr uint64_t kResyncMicros = 50000;
    // Sleeps end this long before a deadline; the rest is spun.
    static constexpr uint64_t kSpinMicros = 400;

private:
    uint64_t scheduled(uint64_t frame) const { return epoch_ + frame * 1000000 / 60; }

    NowMicros now_;
    SleepMicros sleep_;
    bool trusted_ = false;
    bool started_ = false;
    uint64_t epoch_ = 0;    // the schedule's frame 0
    uint64_t frames_ = 0;   // frames started on the schedule
    uint64_t checkStart_ = 0;
    int checkFrames_ = 0;
};

}  // namespace platform
