// Any bytes: the decoder never crashes, never goes over its limits, and whatever it accepts comes
// out as whole frames of the logical screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gifdecoder/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    const auto gif = platform::GifDecoder::decodeNow(bytes, error);
    if (!gif) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (gif->frames.empty() || gif->frames.size() > static_cast<std::size_t>(platform::GifDecoder::kMaxFrames)) std::abort();
    const std::size_t frameBytes = static_cast<std::size_t>(gif->width) * static_cast<std::size_t>(gif->height) * 4;
    if (frameBytes * gif->frames.size() > platform::GifDecoder::kDefaultMaxDecodedBytes) std::abort();
    for (const platform::GifFrame& frame : gif->frames)
        if (!frame.texture || frame.texture->width() != gif->width || frame.texture->height() != gif->height ||
            frame.texture->pixels().size() != frameBytes || frame.delay < 0)
            std::abort();
    return 0;
}
