/*
 * Keeps a texture's pixels as one block of four bytes each and converts it to and from PNG and
 * JPEG. The code that indexes the block relies on its length being width times height times four,
 * so size and pixels are set together. Loading picks the codec by signature, decodes into a local
 * image and takes that over only on success. Members here that change an existing texture's
 * content also call touch, which moves the revision on.
 */
#include "engine/image/texture.h"

#include "engine/image/jpeg_codec.h"
#include "engine/image/png_codec.h"
#include "engine/io/log.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Widens before multiplying: 30000 x 30000 x 4 is 3.6 billion, more than a 32-bit int holds. A
// negative side would become a huge count, so callers clamp to 0 first.
std::size_t byteCount(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

std::string described(const std::string& name)
{
    return name.empty() ? "texture" : "texture '" + name + "'";
}

}  // namespace

Texture::Texture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(byteCount(width_, height_), 0)
{
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> pixels)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(std::move(pixels))
{
    // A buffer of the wrong length is dropped whole, because pixel and setPixel check coordinates
    // only against the size: 12 bytes given for 2 x 2 become 16 zeros.
    if (pixels_.size() != byteCount(width_, height_)) pixels_.assign(byteCount(width_, height_), 0);
}

void Texture::resize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(byteCount(width_, height_), 0);
    touch();
}

void Texture::setPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    pixels_[at] = r;
    pixels_[at + 1] = g;
    pixels_[at + 2] = b;
    pixels_[at + 3] = a;
    touch();
}

std::uint32_t Texture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    // Each byte is widened before its shift, because 255 shifted by 24 does not fit a signed
    // 32-bit int. Bytes 60, 60, 77, 255 give 0x3C3C4DFF.
    return (std::uint32_t{pixels_[at]} << 24) | (std::uint32_t{pixels_[at + 1]} << 16) | (std::uint32_t{pixels_[at + 2]} << 8) |
           std::uint32_t{pixels_[at + 3]};
}

void Texture::fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    // Adding to the index, rather than subtracting from size(), keeps an empty buffer from
    // wrapping round to a huge limit.
    for (std::size_t at = 0; at + 3 < pixels_.size(); at += 4) {
        pixels_[at] = r;
        pixels_[at + 1] = g;
        pixels_[at + 2] = b;
        pixels_[at + 3] = a;
    }
    touch();
}

bool Texture::loadImage(const std::vector<std::uint8_t>& bytes)
{
    return loadImage(bytes.data(), bytes.size());
}

bool Texture::decodePicture(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
                            const DecodeFit& fit)
{
    if (data == nullptr || size == 0) {
        error = "no image data";
        return false;
    }
    if (PngCodec::isPng(data, size)) {
        return PngCodec::decode(data, size, out, error, fit);
    }
    if (JpegCodec::isJpeg(data, size)) {
        return JpegCodec::decode(data, size, out, error, fit);
    }
    error = "not a PNG or JPEG image";
    return false;
}

bool Texture::loadImage(const std::uint8_t* data, std::size_t size)
{
    // A decode that fails midway can leave partial data only in this local, not in the members.
    DecodedImage image;
    std::string error;
    if (!decodePicture(data, size, image, error)) {
        lastError_ = error;
        Log::error("Cannot load " + described(name) + ": " + error);
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    pixels_ = std::move(image.rgba);
    lastError_.clear();
    touch();
    return true;
}

std::vector<std::uint8_t> Texture::encodeToPNG(const PngEncodeOptions& options) const
{
    std::vector<std::uint8_t> bytes;
    // The error text doubles as a flag: when it is set, the codec is skipped. Failure gives an
    // empty vector and a log line, but leaves lastError as it was.
    std::string error = width_ == 0 || height_ == 0 ? "texture is empty" : "";
    if (error.empty() && PngCodec::encode(pixels_.data(), width_, height_, bytes, error, options)) {
        return bytes;
    }
    Log::error("Cannot encode " + described(name) + " as PNG: " + error);
    return {};
}

std::vector<std::uint8_t> Texture::encodeToJPG(int quality) const
{
    std::vector<std::uint8_t> bytes;
    std::string error = width_ == 0 || height_ == 0 ? "texture is empty" : "";
    if (error.empty() && JpegCodec::encode(pixels_.data(), width_, height_, quality, bytes, error)) {
        return bytes;
    }
    Log::error("Cannot encode " + described(name) + " as JPEG: " + error);
    return {};
}

}  // namespace engine
