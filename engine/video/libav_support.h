#pragma once
// The libav C headers and small C++ stand-ins for their macros (the macros use C-style casts,
// which the project's warnings reject).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>

namespace engine::libav {

// AVERROR(EAGAIN), AVERROR_EOF and AV_NOPTS_VALUE without their casts.
inline constexpr int kErrorAgain = -EAGAIN;
inline constexpr int kErrorEof = -static_cast<int>(static_cast<unsigned>('E') | (static_cast<unsigned>('O') << 8) |
                                                   (static_cast<unsigned>('F') << 16) |
                                                   (static_cast<unsigned>(' ') << 24));
inline constexpr std::int64_t kNoTimestamp = std::numeric_limits<std::int64_t>::min();

// The readable text of a libav error code.
std::string errorText(int code);

// Keeps libav's own console chatter down: failures are reported through the engine log instead.
void quietLogging();

}  // namespace engine::libav
