/*
 * Reads typed values out of the parameter table through one shared template. Absent and wrongly
 * typed entries both come back empty, so callers apply the same default to either; only the wrong
 * type logs a warning.
 */
#include "platform/paramtween/tween_params.h"

#include "engine/io/log.h"

namespace platform {

namespace {

template <class T>
std::optional<T> read(const TweenParams& params, std::string_view name, const char* typeName) {
    // The map's default ordering can't search by string_view, so a std::string key is built.
    auto it = params.find(std::string(name));
    if (it == params.end()) return std::nullopt;
    // get_if yields null on a type mismatch instead of throwing. A "time" passed as text therefore
    // warns, and the tween uses its default of 1 s.
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    engine::Log::warning("ParamTween: parameter \"" + std::string(name) + "\" should be a " + typeName +
                         "; ignored");
    return std::nullopt;
}

}  // namespace

std::optional<float> readFloat(const TweenParams& params, std::string_view name) {
    return read<float>(params, name, "number");
}

std::optional<bool> readBool(const TweenParams& params, std::string_view name) {
    return read<bool>(params, name, "bool");
}

std::optional<std::string> readString(const TweenParams& params, std::string_view name) {
    return read<std::string>(params, name, "string");
}

}  // namespace platform
