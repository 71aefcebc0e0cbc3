/*
 * Shapes tween progress and converts curve identifiers to and from their text names. evaluateEase
 * clamps its input, then applies a closed formula with no stored state. Both name lookups scan one
 * shared table, so a curve's printed name also parses back to that curve.
 */
#include "platform/paramtween/ease_type.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// A new curve needs a row here, a larger array size and a case in evaluateEase. Without the row,
// easeName reports "linear" and parseEase can't find the curve.
constexpr std::array<std::pair<EaseType, std::string_view>, 11> kNames{{
    {EaseType::Linear, "linear"},
    {EaseType::Spring, "spring"},
    {EaseType::EaseInQuad, "easeInQuad"},
    {EaseType::EaseOutQuad, "easeOutQuad"},
    {EaseType::EaseInOutQuad, "easeInOutQuad"},
    {EaseType::EaseInCubic, "easeInCubic"},
    {EaseType::EaseOutCubic, "easeOutCubic"},
    {EaseType::EaseInOutCubic, "easeInOutCubic"},
    {EaseType::EaseInSine, "easeInSine"},
    {EaseType::EaseOutSine, "easeOutSine"},
    {EaseType::EaseInOutSine, "easeInOutSine"},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char l, char r) {
               // std::tolower is undefined for negative values other than EOF, hence the unsigned
               // char casts.
               return std::tolower(static_cast<unsigned char>(l)) == std::tolower(static_cast<unsigned char>(r));
           });
}

}  // namespace

float evaluateEase(EaseType ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float rest = 1.0f - t;
    switch (ease) {
        case EaseType::Linear:
            return t;
        case EaseType::Spring:
            if (t >= 1.0f) return 1.0f;  // the formula lands on 1 only up to rounding
            // At t = 0.5 this gives about (0.72 * 0.22 + 0.5) * 1.6 = 1.05, already beyond the
            // target.
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(rest, 2.2f) + t) * (1.0f + 1.2f * rest);
        case EaseType::EaseInQuad:
            return t * t;
        case EaseType::EaseOutQuad:
            return 1.0f - rest * rest;
        case EaseType::EaseInOutQuad:
            // Both halves meet at 0.5; t = 0.75 gives 1 - 2 * 0.0625 = 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * rest * rest;
        case EaseType::EaseInCubic:
            return t * t * t;
        case EaseType::EaseOutCubic:
            return 1.0f - rest * rest * rest;
        case EaseType::EaseInOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * rest * rest * rest;
        case EaseType::EaseInSine:
            return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kPi / 2.0f);
        case EaseType::EaseOutSine:
            return std::sin(t * kPi / 2.0f);
        case EaseType::EaseInOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    }
    // Reached only by a value outside the named enumerators, which then runs as linear.
    return t;
}

std::string_view easeName(EaseType ease) {
    for (const auto& [type, name] : kNames)
        if (type == ease) return name;
    return "linear";
}

std::optional<EaseType> parseEase(std::string_view name) {
    for (const auto& [type, known] : kNames)
        if (equalsIgnoringCase(known, name)) return type;
    return std::nullopt;
}

}  // namespace platform
