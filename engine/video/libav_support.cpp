/*
 * Proves at compile time that the cast-free constants equal libav's macros, and wraps its error
 * text and log level.
 */
#include "engine/video/libav_support.h"

namespace engine::libav {

// The stand-ins must match the real macros.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
static_assert(kErrorAgain == AVERROR(EAGAIN));
static_assert(kErrorEof == AVERROR_EOF);
static_assert(kNoTimestamp == AV_NOPTS_VALUE);
#pragma GCC diagnostic pop

std::string errorText(int code) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    // A negative result means libav has no text for the code, so the number is reported.
    if (av_strerror(code, buffer, sizeof buffer) < 0) return "libav error " + std::to_string(code);
    return buffer;
}

void quietLogging() { av_log_set_level(AV_LOG_FATAL); }

}  // namespace engine::libav
