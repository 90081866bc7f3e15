// Fitting the 640 x 480 picture to a window or screen: whole multiples, centred, never
// stretched out of shape.
#pragma once

namespace platform {

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where the picture goes in an output of outW x outH pixels: the largest whole multiple of
// 640 x 480 that fits, centred, with black bars around it. An output too small for even one
// whole picture gets the largest 4:3 rectangle that fits.
ScreenRect letterbox(int outW, int outH);

// The largest whole multiple of 640 x 480 whose window, with its frame of frameW x frameH
// pixels, fits the usable desktop area; at least 1.
int windowScale(int usableW, int usableH, int frameW, int frameH);

}  // namespace platform
