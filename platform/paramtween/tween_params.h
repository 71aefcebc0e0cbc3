#pragma once
// The table of named parameters a parameter tween takes, and typed reads from it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace platform {

using TweenValue = std::variant<float, bool, std::string>;
using TweenParams = std::map<std::string, TweenValue>;

// Explicit conversions: a plain variant would turn a string literal into a bool and refuse ints.
inline TweenValue toTweenValue(bool value) { return value; }
inline TweenValue toTweenValue(const char* value) { return std::string(value); }
inline TweenValue toTweenValue(std::string value) { return value; }
inline TweenValue toTweenValue(std::string_view value) { return std::string(value); }
template <class Number>
    requires(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool>)
TweenValue toTweenValue(Number value) {
    return static_cast<float>(value);
}

// The value under `name` when present and of that type. A present value of another type is
// ignored with a warning naming the parameter.
std::optional<float> readFloat(const TweenParams& params, std::string_view name);
std::optional<bool> readBool(const TweenParams& params, std::string_view name);
std::optional<std::string> readString(const TweenParams& params, std::string_view name);

}  // namespace platform
