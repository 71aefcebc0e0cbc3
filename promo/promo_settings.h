#pragma once
// Numeric player settings of the promotion caches; a missing, unreadable or non-positive value
// gives the default.
#include <charconv>
#include <string>

#include "engine/io/player_settings.h"

inline double promoSetting(const char* key, double fallback) {
    const std::string text = engine::PlayerSettings::get(key);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value > 0 ? value : fallback;
}
