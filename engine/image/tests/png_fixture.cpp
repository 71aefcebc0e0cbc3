/*
 * Assembles a PNG file in memory from the fixture's fields: signature, IHDR, optional PLTE and
 * tRNS, one IDAT and IEND. The fields are written unchecked, so tests can also describe images a
 * decoder must refuse.
 */
#include "png_fixture.h"

#include <zlib.h>

namespace engine::test {
namespace {

// Writes the high byte first, as PNG requires: 300 becomes 00 00 01 2C.
void appendU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The CRC covers the type and the data but not the length, so those two are joined before it is
// computed.
void appendChunk(std::vector<std::uint8_t>& out, const std::string& type, const std::vector<std::uint8_t>& data)
{
    appendU32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    appendU32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::vector<std::uint8_t> PngFixture::build() const
{
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    appendU32(header, width);
    appendU32(header, height);
    // After depth and colour type come compression, filter and interlace methods, all 0.
    header.insert(header.end(), {bitDepth, colorType, 0, 0, 0});
    appendChunk(out, "IHDR", header);
    if (!palette.empty()) appendChunk(out, "PLTE", palette);
    if (!transparency.empty()) appendChunk(out, "tRNS", transparency);

    // Zero height must not divide. Otherwise rows is split evenly, so its size should be a
    // multiple of height.
    const std::size_t rowBytes = height == 0 ? 0 : rows.size() / height;
    std::vector<std::uint8_t> filtered;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Every scanline is preceded by its filter type; 0 means unfiltered.
        filtered.push_back(0);
        filtered.insert(filtered.end(), rows.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                        rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()));
    // compress has replaced the upper bound in packedSize with the real length.
    packed.resize(packedSize);
    appendChunk(out, "IDAT", packed);
    appendChunk(out, "IEND", {});
    return out;
}

}  // namespace engine::test
