#pragma once
// Builds PNG files chunk by chunk with zlib alone, so decoder tests do not trust the encoder
// under test and can produce colour types and depths it never writes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

struct PngFixture {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t bitDepth = 8;
    std::uint8_t colorType = 6;  // 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
    std::vector<std::uint8_t> rows;  // packed scanlines without filter bytes
    std::vector<std::uint8_t> palette;       // PLTE, RGB triples
    std::vector<std::uint8_t> transparency;  // tRNS

    std::vector<std::uint8_t> build() const;
};

}  // namespace engine::test
