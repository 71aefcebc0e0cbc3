/*
 * Tests Texture through its public interface: pixel edits and revision counting, PNG and JPEG
 * round trips, and the refusal of broken or empty images. Source images come from patterned or
 * from flat colour blocks, and damaged files are made by cutting or altering valid encodings or by
 * building odd ones with PngFixture. The failure test also captures the log, because each failed
 * load must report exactly one error.
 */
#include "engine/image/texture.h"

#include "engine/io/log.h"
#include "png_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

// Gives the channels different patterns, alpha included, so swapped axes or channels show up. The
// casts wrap modulo 256: at x = 7, red is 259 and is stored as 3.
Texture patterned(int width, int height)
{
    Texture texture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture.setPixel(x, y, static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 53),
                             static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(255 - x * 11));
        }
    }
    return texture;
}

TEST(TextureTest, PixelEditsBumpTheRevision)
{
    Texture texture(3, 2);
    EXPECT_EQ(texture.pixel(2, 1), 0u);
    const auto start = texture.revision();
    texture.setPixel(2, 1, 0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(texture.pixel(2, 1), 0x11223344u);
    EXPECT_EQ(texture.pixels()[(1 * 3 + 2) * 4], 0x11);  // top row first
    texture.fill(1, 2, 3);
    EXPECT_EQ(texture.pixel(0, 0), 0x010203FFu);
    texture.resize(1, 1);
    EXPECT_EQ(texture.pixel(0, 0), 0u);
    // One bump each for setPixel, fill and resize; reading pixels adds none.
    EXPECT_EQ(texture.revision(), start + 3);
    EXPECT_EQ(texture.pixel(5, 5), 0u);  // outside reads nothing
}

TEST(TextureTest, PngRoundTripIsExact)
{
    const Texture source = patterned(7, 5);
    const std::vector<std::uint8_t> png = source.encodeToPNG();
    ASSERT_FALSE(png.empty());

    Texture loaded;
    const auto before = loaded.revision();
    ASSERT_TRUE(loaded.loadImage(png)) << loaded.lastError();
    EXPECT_EQ(loaded.width(), 7);
    EXPECT_EQ(loaded.height(), 5);
    // PNG is lossless, so the comparison is byte for byte and includes the varying alpha.
    EXPECT_EQ(loaded.pixels(), source.pixels());
    EXPECT_GT(loaded.revision(), before);
}

TEST(TextureTest, JpegRoundTripKeepsColoursApproximately)
{
    // Flat 16x16 blocks survive lossy compression nearly unchanged; alpha is always opaque.
    Texture source(32, 32);
    const std::uint8_t colours[4][3] = {{220, 30, 30}, {30, 200, 40}, {20, 40, 210}, {240, 240, 240}};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Picks the quadrant: x = 20, y = 5 gives 0 * 2 + 1, the second colour.
            const auto& c = colours[(y / 16) * 2 + x / 16];
            source.setPixel(x, y, c[0], c[1], c[2], 10);
        }
    }
    Texture loaded;
    ASSERT_TRUE(loaded.loadImage(source.encodeToJPG(95))) << loaded.lastError();
    ASSERT_EQ(loaded.width(), 32);
    ASSERT_EQ(loaded.height(), 32);
    for (int block = 0; block < 4; ++block) {
        // Samples block centres, away from the edges where compression blends neighbouring
        // colours. Block 3 is read at (24, 24).
        const int x = (block % 2) * 16 + 8;
        const int y = (block / 2) * 16 + 8;
        const std::uint32_t p = loaded.pixel(x, y);
        for (int channel = 0; channel < 3; ++channel) {
            const int actual = static_cast<int>((p >> (24 - 8 * channel)) & 0xFF);
            EXPECT_NEAR(actual, colours[block][channel], 8) << "block " << block << " channel " << channel;
        }
        // The source alpha was 10; JPEG has no alpha channel, so it returns as 255.
        EXPECT_EQ(p & 0xFF, 0xFFu);
    }
}

// count must not exceed the size of bytes.
std::vector<std::uint8_t> prefix(const std::vector<std::uint8_t>& bytes, std::size_t count)
{
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
}

TEST(TextureTest, BrokenImagesFailAndLeaveTheTextureUnchanged)
{
    const std::vector<std::uint8_t> png = patterned(40, 40).encodeToPNG();
    const std::vector<std::uint8_t> jpeg = patterned(40, 40).encodeToJPG();
    test::PngFixture huge;
    huge.width = 20000;
    // One complete row of 20000 RGBA pixels, so the excessive width is the only thing wrong with
    // this file.
    huge.rows.assign(20000 * 4, 0);
    test::PngFixture zeroWide;
    zeroWide.width = 0;
    std::vector<std::uint8_t> badCrc = patterned(2, 2).encodeToPNG();
    // Byte 20 follows the 8-byte signature, the chunk's length and type, and the 4-byte width. It
    // is the first byte of the height, and changing it breaks the stored checksum.
    badCrc[20] ^= 0xFF;  // inside IHDR
    std::vector<std::uint8_t> jpegGarbage = prefix(jpeg, 3);
    jpegGarbage.insert(jpegGarbage.end(), 100, 0x5A);

    // The signature-only case passes detection and fails in the decoder. Cutting 12 bytes removes
    // exactly the IEND chunk: length, type and CRC, with no data. The truncated JPEG matters
    // because libjpeg by default only warns about a premature end.
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases{
        {"empty", {}},
        {"garbage", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
        {"png_signature_only", prefix(png, 8)},
        {"truncated_png", prefix(png, png.size() / 2)},
        {"png_without_end", prefix(png, png.size() - 12)},
        {"png_bad_crc", badCrc},
        {"png_too_wide", huge.build()},
        {"png_zero_width", zeroWide.build()},
        {"truncated_jpeg", prefix(jpeg, jpeg.size() / 2)},
        {"jpeg_garbage_after_marker", jpegGarbage},
    };
    Log::startCapture();
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Texture texture(2, 2);
        texture.fill(255, 0, 0);
        const auto pixels = texture.pixels();
        const auto revision = texture.revision();
        // Drops earlier messages so that the count below belongs to this load alone.
        Log::clearCaptured();

        EXPECT_FALSE(texture.loadImage(bytes));
        EXPECT_FALSE(texture.lastError().empty());
        EXPECT_EQ(texture.width(), 2);
        EXPECT_EQ(texture.height(), 2);
        EXPECT_EQ(texture.pixels(), pixels);
        EXPECT_EQ(texture.revision(), revision);
        ASSERT_EQ(Log::captured().size(), 1u);
        EXPECT_EQ(Log::captured()[0].level, LogLevel::Error);
    }
}

TEST(TextureTest, EmptyTextureEncodesToNothing)
{
    Texture empty;
    EXPECT_TRUE(empty.encodeToPNG().empty());
    EXPECT_TRUE(empty.encodeToJPG().empty());
}

}  // namespace
}  // namespace engine
