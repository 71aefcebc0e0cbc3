#pragma once
// Pixels produced by an image decoder: RGBA8, top row first.
#include <cstdint>
#include <vector>

namespace engine {

// Larger pictures are refused before any pixel memory is allocated.
constexpr unsigned kMaxImageDimension = 16384;

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace engine
