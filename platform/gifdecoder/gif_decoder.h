#pragma once
// GIF files to animation frames. Every frame comes out as a full picture of the GIF's logical
// screen (frame offsets, transparency and disposal already composited), as its own RGBA texture
// with its delay in seconds.
//
// Decoding runs as a routine on the caller's component and composites a few frames per engine
// frame, so a long animation never stalls the screen:
//
//   engine::Routine decoding = platform::GifDecoder::decode(bytes, {}, onDecoded);
//   co_await std::move(decoding);
//
// (Make the routine and its callback named locals first: g++ 12 mishandles temporaries inside a
// co_await operand, and the callback can be lost.)
//
// The callback runs exactly once: with the frames, or with no list when the bytes are not a whole,
// decodable GIF (the reason is logged as a warning). It does not run when the routine is stopped
// (its object deactivated or destroyed) before decoding ended.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/image/texture.h"

namespace platform {

struct GifFrame {
    std::shared_ptr<engine::Texture> texture;
    float delay = 0;  // seconds, as stored in the file (hundredths of a second)
};

struct GifDecodeOptions {
    int framesPerStep = 4;  // frames composited per engine frame
    bool debugLog = false;  // one information line per decoded GIF
};

// loopCount: the file's own repeat count (0 = for ever), or -1 when the file does not give one.
using GifDecodeCallback =
    std::function<void(std::optional<std::vector<GifFrame>> frames, int loopCount, int width, int height)>;

struct DecodedGif {
    std::vector<GifFrame> frames;
    int loopCount = -1;
    int width = 0;
    int height = 0;
};

class GifDecoder {
public:
    // Every frame is a full-screen texture that stays in memory, so a GIF is decoded only within a
    // byte budget: the caller's (the game passes what its memory budget has left), or this one for
    // callers without a budget of their own (the routine, tools).
    static constexpr std::size_t kDefaultMaxDecodedBytes = 128u * 1024u * 1024u;
    static constexpr int kMaxFrames = 1024;

    // The routine described above; run it with co_await or Component::startRoutine.
    static engine::Routine decode(std::vector<std::uint8_t> bytes, GifDecodeOptions options, GifDecodeCallback done);

    // The whole file in one call (tools, tests, worker threads). On failure: none, with the reason
    // in `error`. `maxBytes` is the budget for the frames' pixels (width x height x 4 per frame,
    // plus a little per frame), so that a GIF the caller would not keep is never decoded whole;
    // `*overLimit` is set when the budget was the reason.
    static std::optional<DecodedGif> decodeNow(const std::vector<std::uint8_t>& bytes, std::string& error,
                                               std::size_t maxBytes = kDefaultMaxDecodedBytes, bool* overLimit = nullptr);
};

}  // namespace platform
