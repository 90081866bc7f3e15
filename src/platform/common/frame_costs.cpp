// Frame costs: the processor time of every presented frame, the part of it spent in drawing
// calls, and the data files it read (milteq-headless --frame-times).
#include <time.h>

#include "platform/internal.h"

namespace platform::detail {

bool g_keepFrameCosts = false;
int g_drawDepth = 0;
int64_t g_drawNs = 0;

namespace {

std::vector<FrameCost> g_costs;
FrameCost g_current;
int64_t g_frameStart = 0;

int64_t threadCpuNs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

int64_t monotonicNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void keepFrameCosts(bool on) {
    g_keepFrameCosts = on;
    g_costs.clear();
    g_current = {};
    g_drawNs = 0;
    g_frameStart = threadCpuNs();
}

void frameCostFileRead(const char* path) {
    if (!g_keepFrameCosts) return;
    if (g_current.filesRead++ == 0) g_current.firstFile = path;
}

void endFrameCost() {
    if (!g_keepFrameCosts) return;
    const int64_t now = threadCpuNs();
    g_current.cpuNs = now - g_frameStart;
    // The drawing calls are timed on the monotonic clock (reading the processor clock costs a
    // system call, too much for every draw); on a busy machine a draw can be preempted, so the
    // drawing share is capped at the frame's processor time.
    g_current.drawNs = std::min(g_drawNs, g_current.cpuNs);
    g_costs.push_back(std::move(g_current));
    g_current = {};
    g_drawNs = 0;
    g_frameStart = threadCpuNs();
}

const std::vector<FrameCost>& frameCosts() { return g_costs; }

}  // namespace platform::detail
