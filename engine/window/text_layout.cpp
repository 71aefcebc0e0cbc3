/*
 * Turns UTF-8 text into glyph quads in two passes. The first decodes the text, fetches glyphs from
 * the atlas and gives each a pen position within its line, wrapping where needed. The second
 * measures the block, aligns each line and appends the quads. Lines are ranges in one glyph list,
 * so wrapping only starts a new range and shifts the glyphs that move down.
 */
#include "engine/window/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The caller must make sure i is inside the text. At least one byte is consumed even for bad
// input, which yields U+FFFD, so a loop over the text always ends.
char32_t TextLayout::nextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return U'\uFFFD';
    // Keeps the payload bits of the lead byte: 5, 4 or 3 for one, two or three following bytes. E2
    // 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed but decoded next: C3 41 gives U+FFFD and then 'A'.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return U'\uFFFD';
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

namespace {

struct Line {
    std::size_t firstGlyph = 0, glyphCount = 0;
    float width = 0;
};

struct Placed {
    // Must stay valid until the second pass, while later characters are still being fetched from
    // the atlas.
    const Glyph* glyph;
    float x;  // pen position within the line
};

}  // namespace

Vec2 TextLayout::layout(FontAtlas& atlas, std::string_view text, const TextStyle& style, const Rect& box, std::vector<GlyphQuad>& out) {
    if (!atlas.has(style.font) || text.empty()) return {};
    const FontMetrics metrics = atlas.metrics(style.font, style.pixelSize);
    const float lineHeight = style.lineHeight > 0 ? style.lineHeight : metrics.lineHeight;
    // Kept between calls to reuse their memory, one pair per thread, hence the clearing.
    thread_local std::vector<Placed> placed;
    thread_local std::vector<Line> lines;
    placed.clear();
    lines.clear();
    lines.push_back({});
    float pen = 0;
    std::size_t lastBreak = 0;  // glyph index after the last space of the current line, 0 = none
    const float maxWidth = style.wrap && box.width > 0 ? box.width : 1e30f;

    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = nextCodepoint(text, i);
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            lines.back().width = pen;
            lines.push_back({placed.size(), 0, 0});
            pen = 0;
            lastBreak = 0;
            continue;
        }
        const Glyph* g = atlas.glyph(style.font, style.pixelSize, cp);
        if (!g) continue;
        Line& line = lines.back();
        // Spaces never start a wrap and may hang over the edge. A line keeps at least one glyph,
        // so one wider than the box still gets placed.
        if (cp != U' ' && pen + g->advance > maxWidth && placed.size() > line.firstGlyph) {
            // Wrap at the last space when there is one, else break the word here.
            std::size_t cut = lastBreak > line.firstGlyph ? lastBreak : placed.size();
            // With width 50 and advances of 10, "ab cdef" overflows at 'e': cut is 3 and shift 30,
            // the first line ends at 20, 'c' and 'd' move to 0 and 10, and 'e' follows at 20. If
            // the space was the last glyph placed, shift is the pen itself and the new line starts
            // at 0.
            float shift = cut < placed.size() ? placed[cut].x : pen;
            line.width = lastBreak > line.firstGlyph ? placed[cut - 1].x : pen;  // drop the space's width
            lines.push_back({cut, 0, 0});
            for (std::size_t k = cut; k < placed.size(); ++k) placed[k].x -= shift;
            pen -= shift;
            lastBreak = 0;
        }
        placed.push_back({g, pen});
        pen += g->advance;
        if (cp == U' ') lastBreak = placed.size();
    }
    lines.back().width = pen;
    for (std::size_t l = 0; l < lines.size(); ++l)
        lines[l].glyphCount = (l + 1 < lines.size() ? lines[l + 1].firstGlyph : placed.size()) - lines[l].firstGlyph;

    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    // The last line adds only its own glyph height: three lines with line height 20, ascender 15
    // and descender -4 give 40 + 19 = 59.
    const float height = lineHeight * static_cast<float>(lines.size() - 1) + (metrics.ascender - metrics.descender);
    float top = box.y;
    if (style.vertical == VAlign::Middle) top = box.y + (box.height - height) * 0.5f;
    else if (style.vertical == VAlign::Bottom) top = box.y + box.height - height;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float left = box.x;
        if (style.horizontal == HAlign::Center) left = box.x + (box.width - line.width) * 0.5f;
        else if (style.horizontal == HAlign::Right) left = box.x + box.width - line.width;
        // Snap the pen to whole pixels so glyphs stay crisp.
        const float baseline = std::round(top + metrics.ascender + lineHeight * static_cast<float>(l));
        left = std::round(left);
        for (std::size_t k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
            const Glyph& g = *placed[k].glyph;
            // Nothing to draw, as for a space; its advance is already in the positions of the
            // glyphs after it.
            if (g.atlas.width <= 0) continue;
            out.push_back({{left + placed[k].x + g.bearingX, baseline - g.bearingY, g.atlas.width, g.atlas.height}, g.atlas});
        }
    }
    return {widest, height};
}

}  // namespace engine
