#pragma once
// Pixels produced by an image decoder: RGBA8, top row first.
#include <cstdint>
#include <vector>

namespace engine {

// Larger pictures are refused before any pixel memory is allocated.
constexpr unsigned kMaxImageDimension = 16384;
// Pixel budgets, checked against the header before any pixel memory is allocated: a picture
// decoded at full size (128 MiB of RGBA), and one decoded scaled down, whose rows stream through
// the scaler so that only the small result is held (this bounds the work instead).
constexpr std::uint64_t kMaxDecodedPixels = 32ull * 1024 * 1024;
constexpr std::uint64_t kMaxScaledSourcePixels = 12288ull * 12288;

// A size to decode to: the picture is scaled down, its aspect kept, to the smallest size that
// still covers `width` x `height`; never up. Zero: full size.
struct DecodeFit {
    int width = 0;
    int height = 0;
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool scaledDown = false;  // smaller than the picture's own size (a DecodeFit applied)
};

}  // namespace engine
