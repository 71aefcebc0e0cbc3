#pragma once
// Glyphs rendered by FreeType on first use into one RGBA atlas texture (white, coverage in alpha),
// for a regular and a bold face at any pixel size.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/image/texture.h"

namespace engine {

enum class FontStyle { Regular, Bold };

struct Glyph {
    Rect atlas;           // pixels in the atlas; empty for blanks
    float bearingX = 0;   // pen to the bitmap's left edge
    float bearingY = 0;   // baseline up to the bitmap's top edge
    float advance = 0;
};

struct FontMetrics {
    float ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender is negative
};

class FontAtlas {
public:
    static constexpr int kAtlasSize = 1024;
    // Default faces: the setting "font_path" (and "font_bold_path") or DejaVu Sans.
    static std::string regularPath();
    static std::string boldPath();

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // False, with a log line, when the face cannot be used; text in that style is then skipped.
    bool load(FontStyle style, const std::string& path);
    bool has(FontStyle style) const;
    const Glyph* glyph(FontStyle style, int pixelSize, char32_t codepoint);
    FontMetrics metrics(FontStyle style, int pixelSize);
    const Texture& texture() const { return texture_; }
    // Bumped when the atlas filled up and was started again: cached glyph rects are stale.
    std::uint64_t generation() const { return generation_; }

private:
    struct Face;
    bool place(int w, int h, int& x, int& y);
    void reset();
    Face* face(FontStyle style, int pixelSize);

    struct Library;
    std::unique_ptr<Library> library_;
    std::unique_ptr<Face> faces_[2];
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    Texture texture_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
