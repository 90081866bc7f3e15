// Frame pacing: the 16 ms rule between frame marks, the 60-per-second schedule and the check
// that a trusted vsync really waits.
#include "platform/pacer.h"

#include <utility>

namespace platform {
namespace {

// A trusted vsync is checked over this many frames ...
constexpr int kCheckFrames = 120;
// ... which at 60 Hz take 2 s; quicker than this on average means presenting does not wait.
constexpr uint64_t kCheckMicrosPerFrame = 16300;

}  // namespace

PacingPlan planPacing(int refreshHz) {
    PacingPlan plan;
    if (refreshHz >= 59 && refreshHz <= 61) {
        plan.requestVsync = true;
        plan.trustVsync = true;
    } else if (refreshHz > 61) {
        plan.requestVsync = true;
    }
    return plan;
}

FramePacer::FramePacer(NowMicros now, SleepMicros sleep)
    : now_(std::move(now)), sleep_(std::move(sleep)) {}

void FramePacer::trustVsync(bool trusted) {
    trusted_ = trusted;
    started_ = false;
    checkFrames_ = 0;
}

uint32_t FramePacer::clockMs() const { return static_cast<uint32_t>(now_() / 1000); }

void FramePacer::waitForNextFrame(uint32_t frameMark) {
    uint64_t now = now_();
    // The 16 ms rule, on the millisecond clock the frame marks are read from.
    const uint32_t elapsed = static_cast<uint32_t>(now / 1000) - frameMark;
    uint64_t deadline = now;
    if (elapsed < 16) deadline = (now / 1000 + (16 - elapsed)) * 1000;

    if (!trusted_) {
        if (!started_ || now > scheduled(frames_) + kResyncMicros) {
            epoch_ = deadline;   // the schedule starts with this frame
            frames_ = 0;
            started_ = true;
        }
        const uint64_t due = scheduled(frames_);
        if (due > deadline) deadline = due;
        ++frames_;
    }

    for (;;) {
        now = now_();
        if (now >= deadline) break;
        const uint64_t left = deadline - now;
        if (left > kSpinMicros) sleep_(left - kSpinMicros);
    }

    if (trusted_) {
        if (checkFrames_ == 0) checkStart_ = now;
        if (++checkFrames_ > kCheckFrames) {
            if (now - checkStart_ < kCheckFrames * kCheckMicrosPerFrame) trustVsync(false);
            else checkFrames_ = 0;
        }
    }
}

}  // namespace platform
