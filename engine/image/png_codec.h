#pragma once
// PNG through libpng; every colour type and depth is converted to RGBA8.
#include "engine/image/decoded_image.h"

#include <cstddef>
#include <string>

namespace engine {

class PngCodec {
public:
    static bool isPng(const std::uint8_t* data, std::size_t size);
    static bool decode(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error);
    static bool encode(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out, std::string& error);
};

}  // namespace engine
