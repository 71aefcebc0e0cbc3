/*
 * Renders glyphs with FreeType on demand and packs them in rows into one texture. glyph() looks in
 * the cache first; on a miss it sizes the face, renders the character, finds room with place() and
 * copies the coverage in. When no room is left, reset() empties the cache and raises the
 * generation, so glyph pointers and atlas rectangles obtained before are no longer valid. A style
 * without a loaded face yields no glyphs but still gets estimated metrics.
 */
#include "engine/window/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/io/log.h"
#include "engine/io/player_settings.h"

namespace engine {

namespace {
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Bit 63 holds bold, bits 32 to 47 the size and the low 32 bits the character, so the fields
// cannot overlap. Callers clamp the size to 1..512, which fits its 16 bits.
std::uint64_t glyphKey(FontStyle style, int size, char32_t c) {
    return (static_cast<std::uint64_t>(style == FontStyle::Bold) << 63) | (static_cast<std::uint64_t>(size & 0xFFFF) << 32) | c;
}
}  // namespace

// FT_Done_FreeType also frees the faces made from the library. The library must therefore outlive
// every Face, which the member order in FontAtlas ensures: faces_ is declared after library_ and
// destroyed before it.
struct FontAtlas::Library {
    FT_Library handle = nullptr;
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
};

struct FontAtlas::Face {
    FT_Face handle = nullptr;
    std::string path;
    int size = 0;
    ~Face() {
        if (handle) FT_Done_Face(handle);
    }
};

std::string FontAtlas::regularPath() { return PlayerSettings::get("font_path", kDejaVu); }
// With only "font_path" set, bold uses that same file, so a custom font is not mixed with DejaVu
// Sans Bold.
std::string FontAtlas::boldPath() {
    if (PlayerSettings::has("font_bold_path")) return PlayerSettings::get("font_bold_path");
    return PlayerSettings::has("font_path") ? regularPath() : kDejaVuBold;
}

FontAtlas::FontAtlas() : library_(std::make_unique<Library>()), texture_(kAtlasSize, kAtlasSize) {
    if (FT_Init_FreeType(&library_->handle) != 0) {
        library_->handle = nullptr;
        Log::error("Font: FreeType failed to start; text is not drawn");
    }
    texture_.name = "glyph atlas";
}

// Defined here because Library and Face are incomplete types in the header, and unique_ptr needs
// them complete to delete them.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::load(FontStyle style, const std::string& path) {
    auto& slot = faces_[style == FontStyle::Bold ? 1 : 0];
    // The old face goes first, so a failed load leaves the style without a face.
    slot.reset();
    if (!library_->handle) return false;
    auto f = std::make_unique<Face>();
    f->path = path;
    if (FT_New_Face(library_->handle, path.c_str(), 0, &f->handle) != 0) {
        f->handle = nullptr;
        Log::error("Font: cannot load '" + path + "'; " + (style == FontStyle::Bold ? "bold" : "regular") + " text is not drawn");
        return false;
    }
    slot = std::move(f);
    return true;
}

bool FontAtlas::has(FontStyle style) const { return faces_[style == FontStyle::Bold ? 1 : 0] != nullptr; }

// One FreeType face serves all sizes of a style. The size set last is remembered, so runs of text
// in one size skip the call.
FontAtlas::Face* FontAtlas::face(FontStyle style, int pixelSize) {
    Face* f = faces_[style == FontStyle::Bold ? 1 : 0].get();
    if (!f) return nullptr;
    if (f->size != pixelSize) {
        if (FT_Set_Pixel_Sizes(f->handle, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
        f->size = pixelSize;
    }
    return f;
}

FontMetrics FontAtlas::metrics(FontStyle style, int pixelSize) {
    Face* f = face(style, std::clamp(pixelSize, 1, 512));
    // Without a face, layout still gets plausible numbers: size 20 gives ascender 16, descender -4
    // and line height 24.
    if (!f) return {static_cast<float>(pixelSize) * 0.8f, static_cast<float>(pixelSize) * -0.2f, static_cast<float>(pixelSize) * 1.2f};
    const FT_Size_Metrics& m = f->handle->size->metrics;
    // FreeType gives these in 1/64 pixel units, so 960 means 15 pixels.
    return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f, static_cast<float>(m.height) / 64.0f};
}

void FontAtlas::reset() {
    glyphs_.clear();
    texture_.resize(kAtlasSize, kAtlasSize);
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    ++generation_;
}

// Fills rows from left to right, leaving one pixel between glyphs and at the edges. With penX_ at
// 1000, a glyph 30 wide needs 1031 pixels, so it starts a new row below the tallest glyph of the
// current one. x and y are set only on success.
bool FontAtlas::place(int w, int h, int& x, int& y) {
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kAtlasSize) return false;
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

const Glyph* FontAtlas::glyph(FontStyle style, int pixelSize, char32_t codepoint) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::uint64_t key = glyphKey(style, pixelSize, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Face* f = face(style, pixelSize);
    if (!f) return nullptr;
    FT_UInt index = FT_Get_Char_Index(f->handle, codepoint);
    // A character the face lacks is shown as a question mark. If that is missing too, index 0, the
    // face's own missing-glyph shape, is used, which also ends the recursion.
    if (index == 0 && codepoint != U'?') return glyph(style, pixelSize, U'?');
    if (FT_Load_Glyph(f->handle, index, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_GlyphSlot slot = f->handle->glyph;
    const FT_Bitmap& bmp = slot->bitmap;
    Glyph g;
    g.bearingX = static_cast<float>(slot->bitmap_left);
    g.bearingY = static_cast<float>(slot->bitmap_top);
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const int w = static_cast<int>(bmp.width), h = static_cast<int>(bmp.rows);
    // Blanks such as the space have no bitmap. They take no atlas room but are still cached for
    // their advance.
    if (w > 0 && h > 0) {
        int x = 0, y = 0;
        if (!place(w, h, x, y)) {
            Log::warning("Font: glyph atlas full; starting it again");
            reset();
            if (!place(w, h, x, y)) return nullptr;
            if (face(style, pixelSize) == nullptr || FT_Load_Glyph(f->handle, index, FT_LOAD_RENDER) != 0) return nullptr;
        }
        auto& px = texture_.pixels();
        for (int row = 0; row < h; ++row) {
            const unsigned char* src = bmp.buffer + row * bmp.pitch;
            // Four bytes per pixel: a glyph at x 3, y 2 starts at byte (2 * 1024 + 3) * 4 = 8204.
            std::uint8_t* dst = &px[(static_cast<std::size_t>(y + row) * kAtlasSize + static_cast<std::size_t>(x)) * 4];
            for (int col = 0; col < w; ++col, dst += 4) {
                dst[0] = dst[1] = dst[2] = 255;
                dst[3] = src[col];
            }
        }
        texture_.touch();
        g.atlas = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    }
    // Elements of an unordered_map stay in place when it grows, so this pointer holds until
    // reset() clears the map.
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
