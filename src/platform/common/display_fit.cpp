// Fitting the picture to a window or screen: whole multiples, centred, black bars around.
#include "platform/display_fit.h"

#include <algorithm>

#include "platform/platform.h"

namespace platform {

// The largest whole multiple that fits both ways, so an output 2.5 screens wide and 3 screens high
// gives 2.
ScreenRect letterbox(int outW, int outH) {
    ScreenRect r;
    if (outW <= 0 || outH <= 0) return r;
    const int scale = std::min(outW / kScreenWidth, outH / kScreenHeight);
    if (scale >= 1) {
        r.w = kScreenWidth * scale;
        r.h = kScreenHeight * scale;
    } else if (outW * kScreenHeight <= outH * kScreenWidth) {
        r.w = outW;
        r.h = outW * kScreenHeight / kScreenWidth;
    } else {
        r.h = outH;
        r.w = outH * kScreenWidth / kScreenHeight;
    }
    r.x = (outW - r.w) / 2;
    r.y = (outH - r.h) / 2;
    return r;
}

int windowScale(int usableW, int usableH, int frameW, int frameH) {
    // Negative frame sizes count as zero, and the result is at least 1 even when nothing fits.
    const int w = usableW - std::max(frameW, 0), h = usableH - std::max(frameH, 0);
    return std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
}

}  // namespace platform
