// Pictures decoded against the pixel budgets and scaled down as their rows arrive: real PNG and
// JPEG bytes, and PNGs whose header lies about their size (built here: a header and one row).
#include "engine/image/texture.h"

#include "png_fixture.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// Peak resident size of the process so far, in MiB.
double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A valid PNG of one row whose header then claims `width` x `height`: about 70 bytes that ask for
// gigabytes.
std::vector<std::uint8_t> lyingPng(std::uint32_t width, std::uint32_t height)
{
    test::PngFixture png;
    png.rows = {1, 2, 3, 4};
    std::vector<std::uint8_t> bytes = png.build();
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    // IHDR: type at 12, width at 16, height at 20, its CRC (over type and data) at 29.
    put(16, width);
    put(20, height);
    put(29, static_cast<std::uint32_t>(crc32(0, bytes.data() + 12, 17)));
    return bytes;
}

TEST(ScaledDecodeTest, AHeaderThatLiesAboutItsSizeCostsNoPixelMemory)
{
    struct Case {
        std::uint32_t width, height;
        DecodeFit fit;
        const char* error;  // part of the reason
    };
    const Case cases[] = {
        {16000, 16000, {}, "over the budget"},            // 1 GB at full size
        {16000, 16000, {256, 256}, "over the budget"},    // too much work even streamed
        {12000, 12000, {}, "over the budget"},            // 576 MB at full size
        {12000, 12000, {256, 256}, "Not enough image data"},  // streamed: found short at once
        {12000, 12000, {1280, 720}, "Not enough image data"},
    };
    const double before = peakMiB();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " fit " + std::to_string(c.fit.width));
        const std::vector<std::uint8_t> bytes = lyingPng(c.width, c.height);
        EXPECT_LT(bytes.size(), 150u);
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(Texture::decodePicture(bytes.data(), bytes.size(), image, error, c.fit));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(image.rgba.empty());
    }
    EXPECT_LT(peakMiB() - before, 40.0) << "pixel memory was taken for a picture that is not there";
}

// 2 x 2 blocks of one colour each; the top-left block half transparent red, half opaque blue.
Texture blocks(int width, int height)
{
    Texture t(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int bx = x / 2, by = y / 2;
            if (bx == 0 && by == 0) {
                if (x == 0) t.setPixel(x, y, 255, 0, 0, 0);
                else t.setPixel(x, y, 0, 0, 255, 255);
            } else {
                t.setPixel(x, y, static_cast<std::uint8_t>(bx * 20), static_cast<std::uint8_t>(by * 30), 77, 255);
            }
        }
    return t;
}

TEST(ScaledDecodeTest, APictureIsScaledToCoverItsFitAveragingByAlphaAndNeverUp)
{
    const std::vector<std::uint8_t> png = blocks(16, 8).encodeToPNG();
    struct Case {
        DecodeFit fit;
        int width, height;
    };
    for (const Case c : {Case{{8, 2}, 8, 4}, Case{{2, 4}, 8, 4}, Case{{}, 16, 8}, Case{{64, 64}, 16, 8}}) {
        SCOPED_TRACE(std::to_string(c.fit.width) + "x" + std::to_string(c.fit.height));
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(Texture::decodePicture(png.data(), png.size(), image, error, c.fit)) << error;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.scaledDown, c.width != 16);
        if (c.width != 8) continue;
        Texture scaled(image.width, image.height, image.rgba);
        // Each output pixel is one block: the transparent red lends no colour, only alpha.
        EXPECT_EQ(scaled.pixel(0, 0), 0x0000FF80u);
        EXPECT_EQ(scaled.pixel(3, 2), 0x3C3C4DFFu);
        EXPECT_EQ(scaled.pixel(7, 3), 0x8C5A4DFFu);
    }
}

TEST(ScaledDecodeTest, AJpegPhotographIsDecodedSmallByTheDecodersOwnScaling)
{
    Texture photo(1600, 1200);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x)
            photo.setPixel(x, y, static_cast<std::uint8_t>(x / 7), static_cast<std::uint8_t>(y / 5), 128);
    const std::vector<std::uint8_t> jpeg = photo.encodeToJPG(90);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(Texture::decodePicture(jpeg.data(), jpeg.size(), image, error, {300, 100})) << error;
    EXPECT_EQ(image.width, 300);  // covers 300 x 100 with the 4:3 aspect kept
    EXPECT_EQ(image.height, 225);
    EXPECT_TRUE(image.scaledDown);
    Texture scaled(image.width, image.height, image.rgba);
    const std::uint32_t middle = scaled.pixel(150, 112);
    EXPECT_NEAR(static_cast<int>(middle >> 24), 800 / 7, 4);
    EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFF), 600 / 5, 4);
}

}  // namespace
}  // namespace engine
