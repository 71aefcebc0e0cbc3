/*
 * Computes a clip picture from its index alone, so repeated calls with one index give identical
 * pixels. paint() gets the bar's edge from fillRight(), chooses one colour per pixel by testing
 * hub, wheel, then bar, and marks the texture changed once after the loops.
 */
#include "engine/video/loading_clip_painter.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

void put(Texture& out, int x, int y, LoadingClipPainter::Rgb c) {
    out.setPixel(x, y, static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b));
}

}  // namespace

int LoadingClipPainter::fillRight(int frame) {
    // Multiplying before the integer division keeps precision: picture 0 gives 120 + 400 * 1 / 80
    // = 125, picture 79 gives 520.
    return kBarLeft + (kBarRight - kBarLeft) * (frame + 1) / kFrameCount;
}

void LoadingClipPainter::paint(Texture& out, int frame) {
    if (out.width() != kWidth || out.height() != kHeight) out.resize(kWidth, kHeight);
    // One turn every 40 pictures (1.6 s).
    const double turn = 2 * std::numbers::pi * frame / 40.0;
    const double sector = 2 * std::numbers::pi / kStripes;
    const int filled = fillRight(frame);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = kBackground;
            const double dx = x + 0.5 - kWheelX, dy = y + 0.5 - kWheelY;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r < kHubRadius) {
                c = kHub;
            } else if (r < kWheelRadius) {
                // Adding pi lifts atan2's range to 0..2 pi, so the index stays non-negative for
                // frame >= 0.
                double a = std::atan2(dy, dx) + std::numbers::pi + turn;
                const int index = static_cast<int>(std::floor(a / sector));
                c = (index % 2 == 0) ? kStripeA : kStripeB;
            } else if (x >= kBarLeft && x < kBarRight && y >= kBarTop && y < kBarBottom) {
                c = x < filled ? kFill : kTrack;
            }
            put(out, x, y, c);
        }
    }
    out.touch();
}

}  // namespace engine
