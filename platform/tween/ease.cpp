/*
 * Maps clamped linear progress to eased progress with one stateless formula per curve.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace platform {

float evaluateEase(Ease ease, float t) {
    constexpr float kPi = 3.14159265358979323846f;
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Spring: {
            if (t >= 1.0f) return 1.0f;  // the formula lands on 1 only up to rounding
            const float rest = 1.0f - t;
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(rest, 2.2f) + t) * (1.0f + 1.2f * rest);
        }
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // At t = 0.75 the bracket is 0.5, giving 1 - 0.25 / 2 = 0.875; both halves meet at
            // 0.5.
            return t < 0.5f ? 2.0f * t * t : 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f) / 2.0f;
    }
    // Only a value outside the named enumerators gets here and runs as linear.
    return t;
}

}  // namespace platform
