#pragma once
// PNG through libpng; every colour type and depth is converted to RGBA8.
#include "engine/image/decoded_image.h"

#include <cstddef>
#include <string>

namespace engine {

// How hard the encoder works. The defaults give the smallest files; `fast()` is for pictures
// written while the game runs (zlib level 1 and no row filters: several times quicker, and for
// flat-coloured art about the same size).
struct PngEncodeOptions {
    int zlibLevel = -1;  // -1: zlib's default, else 0 (stored) to 9
    bool rowFilters = true;
    static PngEncodeOptions fast() { return PngEncodeOptions{1, false}; }
};

class PngCodec {
public:
    static bool isPng(const std::uint8_t* data, std::size_t size);
    // Checks the size against the pixel budgets before allocating; scaled down to `fit` as rows arrive.
    static bool decode(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
                       const DecodeFit& fit = {});
    static bool encode(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out, std::string& error,
                       const PngEncodeOptions& options = {});
};

}  // namespace engine
