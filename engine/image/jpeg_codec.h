#pragma once
// JPEG through libjpeg(-turbo); decoded to RGBA8 with opaque alpha, encoded without alpha.
#include "engine/image/decoded_image.h"

#include <cstddef>
#include <string>

namespace engine {

class JpegCodec {
public:
    static bool isJpeg(const std::uint8_t* data, std::size_t size);
    static bool decode(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error);
    static bool encode(const std::uint8_t* rgba, int width, int height, int quality, std::vector<std::uint8_t>& out,
                       std::string& error);
};

}  // namespace engine
