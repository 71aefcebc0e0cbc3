// Decoding a promoted app's GIF: a typical 320 x 240, 30-frame animation with a full first frame
// and smaller, partly transparent frames after it, as banner GIFs are made. Reports the time per
// GIF and per composited frame (the decoder composites 4 frames per engine frame).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gifdecoder/gif_decoder.h"
#include "platform/gifdecoder/tests/gif_test_encoder.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 30;

std::vector<std::uint8_t> typicalGif() {
    stunt::test::GifTestImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.loopCount = 0;
    for (int c = 0; c < 256; ++c)
        image.colours.push_back(GifColorType{static_cast<GifByteType>(c), static_cast<GifByteType>(255 - c),
                                             static_cast<GifByteType>((c * 7) & 255)});
    std::mt19937 rng(7);
    for (int i = 0; i < kFrames; ++i) {
        stunt::test::GifTestFrame f;
        // The first frame covers the screen; the others redraw a moving part of it.
        f.width = i == 0 ? kWidth : kWidth / 2;
        f.height = i == 0 ? kHeight : kHeight / 2;
        f.left = i == 0 ? 0 : (i * 11) % (kWidth / 2);
        f.top = i == 0 ? 0 : (i * 7) % (kHeight / 2);
        f.indices.resize(static_cast<std::size_t>(f.width * f.height));
        // Runs of a colour with some noise: compresses like drawn art, not like a flat fill.
        std::uint8_t colour = 0;
        for (std::size_t p = 0; p < f.indices.size(); ++p) {
            if (rng() % 16 == 0) colour = static_cast<std::uint8_t>(rng() % 255);
            f.indices[p] = colour;
        }
        f.delayCentiseconds = 8;
        f.disposal = DISPOSE_DO_NOT;
        f.transparent = i == 0 ? NO_TRANSPARENT_COLOR : 255;
        image.frames.push_back(std::move(f));
    }
    return stunt::test::encodeGif(image);
}

void BM_DecodeTypicalGif(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = typicalGif();
    for (auto _ : state) {
        std::string error;
        auto gif = platform::GifDecoder::decodeNow(bytes, error);
        if (!gif || gif->frames.size() != static_cast<std::size_t>(kFrames)) throw std::runtime_error(error);
        benchmark::DoNotOptimize(gif);
    }
    state.counters["file_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeTypicalGif)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
