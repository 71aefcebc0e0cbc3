/*
 * Decodes a whole GIF in one blocking call by stepping the frame reader until it finishes or
 * fails.
 */
#include "platform/gifdecoder/gif_decoder.h"

#include "platform/gifdecoder/gif_frame_reader.h"

namespace platform {

using gif_detail::FrameReader;

std::optional<DecodedGif> GifDecoder::decodeNow(const std::vector<std::uint8_t>& bytes, std::string& error,
                                                std::size_t maxBytes, bool* overLimit) {
    FrameReader reader;
    // Must be set before open(), which already checks the screen size against it.
    reader.maxBytes = maxBytes;
    const bool opened = reader.open(bytes, error);
    for (;;) {
        switch (opened ? reader.read(kMaxFrames, error) : FrameReader::Step::Failed) {
            // After exactly kMaxFrames frames the reader still says More; the next call finds the
            // file's end or refuses the extra frame.
            case FrameReader::Step::More: continue;
            case FrameReader::Step::Failed:
                if (overLimit) *overLimit = reader.overLimit;
                return std::nullopt;
            case FrameReader::Step::Done:
                return DecodedGif{std::move(reader.frames), reader.loopCount, reader.width(), reader.height()};
        }
    }
}

}  // namespace platform
