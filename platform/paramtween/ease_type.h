#pragma once
// Ease curves of the parameter tweens, named as the "easetype" parameter spells them:
//   "linear", "spring",
//   "easeInQuad", "easeOutQuad", "easeInOutQuad",
//   "easeInCubic", "easeOutCubic", "easeInOutCubic",
//   "easeInSine", "easeOutSine", "easeInOutSine".
// Names match case-insensitively. Every curve maps t = 0 to 0 and t = 1 to exactly 1.
#include <optional>
#include <string_view>

namespace platform {

enum class EaseType {
    Linear,
    Spring,  // overshoots the target (peak ≈ 1.1) and settles on it
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
};

// Eased progress; t is clamped to [0, 1] first.
float evaluateEase(EaseType ease, float t);
// The "easetype" name of a curve.
std::string_view easeName(EaseType ease);
// The curve of a name; nullopt when unknown.
std::optional<EaseType> parseEase(std::string_view name);

}  // namespace platform
