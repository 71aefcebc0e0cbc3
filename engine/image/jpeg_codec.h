#pragma once
// JPEG through libjpeg(-turbo); decoded to RGBA8 with opaque alpha, encoded without alpha.
#include "engine/image/decoded_image.h"

#include <cstddef>
#include <string>

namespace engine {

class JpegCodec {
public:
    static bool isJpeg(const std::uint8_t* data, std::size_t size);
    // Checks the size against the pixel budgets before allocating; scaled down to `fit` (first by
    // the decoder's own 1/2, 1/4, 1/8 scaling, then as rows arrive).
    static bool decode(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
                       const DecodeFit& fit = {});
    static bool encode(const std::uint8_t* rgba, int width, int height, int quality, std::vector<std::uint8_t>& out,
                       std::string& error);
};

}  // namespace engine
