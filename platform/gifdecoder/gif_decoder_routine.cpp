// The decoding routine: the frame reader stepped a few frames per engine frame.
#include "engine/io/log.h"
#include "platform/gifdecoder/gif_decoder.h"
#include "platform/gifdecoder/gif_frame_reader.h"

namespace platform {

using gif_detail::FrameReader;

// `bytes` has to stay a by-value parameter: the reader keeps a pointer into it across the waits
// below.
engine::Routine GifDecoder::decode(std::vector<std::uint8_t> bytes, GifDecodeOptions options, GifDecodeCallback done) {
    FrameReader reader;
    std::string error;
    FrameReader::Step step = reader.open(bytes, error) ? FrameReader::Step::More : FrameReader::Step::Failed;
    while (step == FrameReader::Step::More) {
        // A framesPerStep below 1 counts as 1, so each step still makes progress.
        step = reader.read(options.framesPerStep, error);
        // Ten frames at four per step take three reads but two waits, as the read that reaches the
        // end goes straight on to the callback.
        if (step == FrameReader::Step::More) co_await engine::NextFrame{};
    }
    if (step == FrameReader::Step::Failed) {
        engine::Log::warning("GIF not decoded: " + error);
        if (done) done(std::nullopt, -1, 0, 0);
        co_return;
    }
    if (options.debugLog)
        engine::Log::info("GIF decoded: " + std::to_string(reader.frames.size()) + " frames of " +
                          std::to_string(reader.width()) + "x" + std::to_string(reader.height()));
    const int width = reader.width(), height = reader.height(), loops = reader.loopCount;
    if (done) done(std::move(reader.frames), loops, width, height);
}

}  // namespace platform
