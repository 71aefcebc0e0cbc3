#pragma once
// Ease curves: map the linear progress t in [0, 1] of a tween to the eased progress.
// Every curve gives 0 at t = 0 and exactly 1 at t = 1; Spring overshoots 1 on the way.
namespace platform {

enum class Ease {
    Linear,     // t
    Spring,     // (sin(t·π·(0.2 + 2.5·t³))·(1 − t)^2.2 + t)·(1 + 1.2·(1 − t)): shoots past the
                // target (peaks ≈ 1.1 around t ≈ 0.6), swings back and settles on it at t = 1
    InOutSine,  // −(cos(π·t) − 1) / 2
    OutQuad,    // 1 − (1 − t)²
    InOutQuad,  // 2t² for t < 0.5, else 1 − (−2t + 2)² / 2
};

// Eased progress; t is clamped to [0, 1] first.
float evaluateEase(Ease ease, float t);

}  // namespace platform
