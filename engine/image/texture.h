#pragma once
// RGBA8 textures and sprites. Rows are stored top row first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/png_codec.h"

namespace engine {

// How a renderer samples a texture: blended between texels or the nearest one; tiled or with
// its edge texels repeated outward.
enum class FilterMode { Bilinear, Point };
enum class WrapMode { Repeat, Clamp };

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

class Texture {
public:
    Texture() = default;
    Texture(int width, int height);
    // Takes `pixels` (RGBA8, width x height x 4 bytes, else the texture is cleared to that size).
    Texture(int width, int height, std::vector<std::uint8_t> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    void resize(int width, int height);  // content becomes transparent black
    void setPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
    std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA
    void fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

    // Decodes PNG or JPEG bytes (detected by signature) and takes their size and content.
    // On failure returns false, sets `lastError()` and leaves the texture unchanged.
    bool loadImage(const std::vector<std::uint8_t>& bytes);
    bool loadImage(const std::uint8_t* data, std::size_t size);
    // PNG or JPEG bytes (detected by signature) to pixels, scaled down to `fit`; logs nothing, so
    // that worker threads can use it.
    static bool decodePicture(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
                              const DecodeFit& fit = {});
    std::vector<std::uint8_t> encodeToPNG(const PngEncodeOptions& options = {}) const;
    std::vector<std::uint8_t> encodeToJPG(int quality = 90) const;
    const std::string& lastError() const { return lastError_; }
    // Bumped on every content change, so a renderer knows when to upload again.
    std::uint64_t revision() const { return revision_; }
    void touch() { ++revision_; }
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::string lastError_;
    std::uint64_t revision_ = 0;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const Rect&) const = default;
};

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;                       // in texture pixels
    float pivotX = 0.5f, pivotY = 0.5f;
    float pixelsPerUnit = 100.0f;
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect, float pivotX, float pivotY, float pixelsPerUnit);
};

}  // namespace engine
