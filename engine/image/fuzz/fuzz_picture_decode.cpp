// Any bytes as a PNG or JPEG picture: decoding never crashes and stays within the size limit; a
// decoded picture written again as a (fast) PNG reads back pixel for pixel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/image/decoded_image.h"
#include "engine/image/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Texture texture;
    if (!texture.loadImage(data, size)) {
        if (texture.lastError().empty() || texture.width() != 0) std::abort();  // refused: says why, stays empty
        return 0;
    }
    const auto width = static_cast<unsigned>(texture.width());
    const auto height = static_cast<unsigned>(texture.height());
    if (width == 0 || height == 0 || width > engine::kMaxImageDimension || height > engine::kMaxImageDimension ||
        texture.pixels().size() != std::size_t{width} * height * 4)
        std::abort();
    const std::vector<std::uint8_t> png = texture.encodeToPNG(engine::PngEncodeOptions::fast());
    engine::Texture again;
    if (!again.loadImage(png) || again.pixels() != texture.pixels()) std::abort();
    return 0;
}
