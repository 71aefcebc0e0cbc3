/*
 * Checks that PNGs of different colour types and bit depths load into a Texture as the expected
 * RGBA8 pixels. decodeCases describes each file as a PngFixture next to its expected pixels; the
 * test builds the bytes, loads them through Texture::loadImage and compares every pixel. Fields a
 * case does not set keep the fixture's defaults of 1x1 and 8 bits.
 */
#include "engine/image/texture.h"

#include "png_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// One input file and its pixels; the name appears in failure messages through SCOPED_TRACE.
struct DecodeCase {
    std::string name;
    test::PngFixture png;
    std::vector<std::uint32_t> expected;  // 0xRRGGBBAA, row by row
};

std::vector<DecodeCase> decodeCases()
{
    std::vector<DecodeCase> cases;
    {
        // 2-bit palette with partial transparency: indices 0,1,2,3 packed in one byte.
        test::PngFixture png;
        png.width = 4;
        png.bitDepth = 2;
        png.colorType = 3;
        png.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
        // Three alphas for four palette entries: the last entry has none and is therefore opaque,
        // as the PNG standard says.
        png.transparency = {255, 128, 0};
        png.rows = {0b00011011};
        cases.push_back({"palette_trns", png, {0xFF0000FF, 0x00FF0080, 0x0000FF00, 0xFFFFFFFF}});
    }
    {
        test::PngFixture png;
        png.width = 3;
        png.colorType = 0;
        png.rows = {0, 128, 255};
        cases.push_back({"gray8", png, {0x000000FF, 0x808080FF, 0xFFFFFFFF}});
    }
    {
        test::PngFixture png;
        png.width = 2;
        png.height = 2;
        png.bitDepth = 1;
        png.colorType = 0;
        // Each scanline starts on a new byte, so two 1-bit pixels take a whole byte. The rows read
        // 1,0 and 0,1, giving white, black, then black, white.
        png.rows = {0b10000000, 0b01000000};
        cases.push_back({"gray1_two_rows", png, {0xFFFFFFFF, 0x000000FF, 0x000000FF, 0xFFFFFFFF}});
    }
    {
        test::PngFixture png;
        png.width = 2;
        png.colorType = 0;
        png.transparency = {0, 50};  // 16-bit gray sample that becomes transparent
        png.rows = {50, 51};
        cases.push_back({"gray_trns", png, {0x32323200, 0x333333FF}});
    }
    {
        test::PngFixture png;
        png.width = 1;
        png.colorType = 4;
        // Gray 200 is 0xC8, repeated into red, green and blue; alpha 100 is 0x64.
        png.rows = {200, 100};
        cases.push_back({"gray_alpha", png, {0xC8C8C864}});
    }
    {
        test::PngFixture png;
        png.width = 2;
        png.bitDepth = 16;
        png.colorType = 2;
        // Samples are big-endian pairs. The last one, 0x00FF, tells scaling from cutting off the
        // low byte: 255 of 65535 rounds to 1, while truncation would give 0.
        png.rows = {0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00, 0x12, 0x34, 0xAB, 0xCD, 0x00, 0xFF};
        cases.push_back({"rgb16", png, {0xFF8000FF, 0x12AB01FF}});
    }
    {
        test::PngFixture png;
        png.width = 1;
        png.height = 2;
        png.colorType = 2;
        png.rows = {10, 20, 30, 40, 50, 60};
        cases.push_back({"rgb8_top_row_first", png, {0x0A141EFF, 0x28323CFF}});
    }
    return cases;
}

TEST(PngDecodeTest, ConvertsEveryColourTypeToRgba8)
{
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        Texture texture;
        // A failed load or wrong size ends the whole test, whereas a pixel mismatch below lets the
        // remaining cases run.
        ASSERT_TRUE(texture.loadImage(c.png.build())) << texture.lastError();
        ASSERT_EQ(texture.width(), static_cast<int>(c.png.width));
        ASSERT_EQ(texture.height(), static_cast<int>(c.png.height));
        std::vector<std::uint32_t> actual;
        for (int y = 0; y < texture.height(); ++y) {
            for (int x = 0; x < texture.width(); ++x) {
                actual.push_back(texture.pixel(x, y));
            }
        }
        EXPECT_EQ(actual, c.expected);
    }
}

}  // namespace
}  // namespace engine
