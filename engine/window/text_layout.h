#pragma once
// Lays UTF-8 text out in a box: explicit and word-wrapped lines, horizontal and vertical
// alignment. Produces one quad per visible glyph, in pixels with y down.
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/image/texture.h"
#include "engine/window/font_atlas.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    FontStyle font = FontStyle::Regular;
    int pixelSize = 16;
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    bool wrap = true;
    float lineHeight = 0;  // pixels from one baseline to the next; 0 = the font's own
};

struct GlyphQuad {
    Rect screen;  // pixels, y down
    Rect atlas;   // atlas pixels
};

class TextLayout {
public:
    // Appends the quads of `text` inside `box` to `out`; returns the laid-out text's size.
    static Vec2 layout(FontAtlas& atlas, std::string_view text, const TextStyle& style, const Rect& box, std::vector<GlyphQuad>& out);
    static char32_t nextCodepoint(std::string_view text, std::size_t& i);
};

}  // namespace engine
