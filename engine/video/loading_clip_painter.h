#pragma once
// Draws the pictures of the shipped loading clip (assets/video/loading.mp4): a dark background, a
// spinning striped wheel and a progress bar that fills up. The clip generator encodes these, and
// the tests compare what the decoder gives back against them.
#include "engine/image/texture.h"

namespace engine {

class LoadingClipPainter {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;
    static constexpr int kFrameRate = 25;
    static constexpr int kFrameCount = 80;  // 3.2 s

    struct Rgb {
        int r, g, b;
    };
    static constexpr Rgb kBackground{18, 22, 34};
    static constexpr Rgb kStripeA{240, 140, 30};
    static constexpr Rgb kStripeB{230, 230, 230};
    static constexpr Rgb kHub{60, 60, 72};
    static constexpr Rgb kTrack{50, 56, 72};
    static constexpr Rgb kFill{80, 180, 255};

    // Wheel and bar placement, in pixels from the top-left.
    static constexpr int kWheelX = 320, kWheelY = 160, kWheelRadius = 100, kHubRadius = 22, kStripes = 12;
    static constexpr int kBarLeft = 120, kBarRight = 520, kBarTop = 300, kBarBottom = 320;

    // Picture `frame` (0-based) into `out`, resized to kWidth x kHeight.
    static void paint(Texture& out, int frame);
    // Right edge (exclusive) of the filled part of the bar in picture `frame`.
    static int fillRight(int frame);
};

}  // namespace engine
