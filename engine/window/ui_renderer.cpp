/*
 * Turns the UI draw list into textured quads in screen pixels. A frame runs begin(), then
 * queueItem() for each item, then flush(); images and text both end in addQuad(), which clips and
 * hands quads to the batch. Canvas rects have y up and are flipped by toPixels(), which relies on
 * the height stored by begin(). The same style and layout code also serves Text::measurer, so
 * measured and drawn text wrap alike.
 */
#include "engine/window/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

namespace {
constexpr HAlign kHorizontal[] = {HAlign::Left, HAlign::Center, HAlign::Right};
constexpr VAlign kVertical[] = {VAlign::Top, VAlign::Middle, VAlign::Bottom};
}  // namespace

// The glyph size is rounded to whole pixels and kept at 1 or more, while the line pitch stays
// fractional: font size 15 at scale 1.5 gives pixelSize 23 and lineHeight 22.5. Alignments outside
// 0 to 2 are clamped to the nearest table entry.
TextStyle UiRenderer::styleOf(const Text& text, float scale) {
    TextStyle style;
    style.font = text.bold ? FontStyle::Bold : FontStyle::Regular;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    style.lineHeight = static_cast<float>(text.fontSize) * scale;
    style.horizontal = kHorizontal[std::clamp(text.horizontalAlignment(), 0, 2)];
    style.vertical = kVertical[std::clamp(text.verticalAlignment(), 0, 2)];
    style.wrap = text.wrap;
    return style;
}

void UiRenderer::measureWith(FontAtlas* fonts) {
    if (!fonts) {
        Text::measurer = {};
        return;
    }
    // The lambda holds the bare pointer, so measureWith(nullptr) has to be called before the atlas
    // is destroyed. Width comes in and the size goes out in canvas units; the layout between works
    // in pixels, and its quads are thrown away.
    Text::measurer = [fonts](const Text& text, float width) {
        const Canvas* canvas = text.canvas();
        const float scale = canvas ? canvas->scaleFactor() : Canvas::standardScaleFactor();
        thread_local std::vector<GlyphQuad> scratch;
        scratch.clear();
        const TextStyle style = styleOf(text, scale);
        const Vec2 px = TextLayout::layout(*fonts, text.text, style, {0, 0, width * scale, 0}, scratch);
        if (px.y <= 0) return Vec2{};
        // Lines times their pitch: the layout's own height adds the face's descender room below
        // the last line and accent room above the first, which no label is sized for.
        const FontMetrics m = fonts->metrics(style.font, style.pixelSize);
        // Removing one face height leaves the distance from first to last baseline. With ascender
        // 15, descender -4, pitch 16 and px.y 51, (51 - 19) / 16 = 2, so there are 3 lines and the
        // height is 48 pixels.
        const float lines = 1 + std::round((px.y - (m.ascender - m.descender)) / style.lineHeight);
        return Vec2{px.x / scale, lines * style.lineHeight / scale};
    };
}

void UiRenderer::queue(int screenWidth, int screenHeight) {
    begin(screenWidth, screenHeight);
    for (const UiDrawItem& item : UiDrawList::collect()) queueItem(item);
}

void UiRenderer::begin(int screenWidth, int screenHeight) {
    batch_.begin(screenWidth, screenHeight);
    width_ = screenWidth;
    height_ = screenHeight;
    coversScreen_ = false;
}

int UiRenderer::flush(std::span<const PixelRect> clips) {
    if (batch_.quadCount() == 0) return 0;
    // The atlas is looked up only now, after all layouts have run, so glyphs they added to it are
    // part of the upload.
    return batch_.flush(textures_.get(fonts_.texture()), clips);
}

// A canvas rect's y is its bottom edge: on a 720 pixel high screen, y 100 with height 50 becomes a
// top edge at 720 - 100 - 50 = 570.
Rect UiRenderer::toPixels(const UiDrawItem& item, const Rect& canvasRect) const {
    Rect r = item.canvas->canvasToScreen(canvasRect);
    return {r.x, static_cast<float>(height_) - r.y - r.height, r.width, r.height};
}

void UiRenderer::queueItem(const UiDrawItem& item) {
    if (item.color.a <= 0.0f || !item.canvas) return;
    Rect clip;
    const Rect* clipPtr = nullptr;
    if (item.clipped) {
        clip = toPixels(item, item.clip);
        clipPtr = &clip;
    }
    Graphic* g = item.graphic;
    if (auto* text = dynamic_cast<Text*>(g)) {
        addText(text->text, styleOf(*text, item.canvas->scaleFactor()), toPixels(item, item.rect), item.color, clipPtr);
    } else if (auto* image = dynamic_cast<Image*>(g)) {
        // Without a sprite the white texture makes the item a plain fill in its own color, which
        // addQuad() can recognize as covering the screen.
        GLuint tex = image->sprite ? textures_.get(image->sprite->texture) : textures_.white();
        Rect uv = image->sprite ? image->contentUv() : Rect{0, 0, 1, 1};
        addQuad(tex, toPixels(item, image->contentRect(item.rect)), uv, item.color, clipPtr);
    } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
        addQuad(textures_.get(raw->texture), toPixels(item, item.rect), raw->uvRect, item.color, clipPtr);
    }
}

void UiRenderer::addQuad(GLuint texture, Rect s, Rect uv, const Color& color, const Rect* clip) {
    if (clip) {
        const float x0 = std::max(s.x, clip->x), y0 = std::max(s.y, clip->y);
        const float x1 = std::min(s.x + s.width, clip->x + clip->width), y1 = std::min(s.y + s.height, clip->y + clip->height);
        // This also catches a quad of zero width or height, so the divisions below never divide by
        // zero.
        if (x1 <= x0 || y1 <= y0) return;
        const float su = uv.width / s.width, sv = uv.height / s.height;
        // For a quad 100 wide at x 0 with uv 0 to 1 and a clip starting at x 50, su is 0.01, so
        // uv.x becomes 0.5 and uv.width 0.5.
        uv = {uv.x + (x0 - s.x) * su, uv.y + (y0 - s.y) * sv, (x1 - x0) * su, (y1 - y0) * sv};
        s = {x0, y0, x1 - x0, y1 - y0};
    }
    // Within half a pixel: a layout's float edges may miss the screen's by a rounding error.
    const float w = static_cast<float>(width_) - 0.5f, h = static_cast<float>(height_) - 0.5f;
    // Only the white texture qualifies, since another texture may have transparent pixels. The
    // test comes after clipping, so a large fill cut down by a viewport does not count.
    const bool opaqueFill = texture == textures_.white() && color.a >= 1.0f;
    if (opaqueFill && s.x <= 0.5f && s.y <= 0.5f && s.x + s.width >= w && s.y + s.height >= h) {
        // Restarting the batch drops the hidden quads; the fill itself is added after that, so it
        // survives.
        batch_.begin(width_, height_);
        coversScreen_ = true;
    }
    batch_.add(texture, s, uv, color);
}

void UiRenderer::addText(std::string_view text, const TextStyle& style, const Rect& box, const Color& color, const Rect* clip) {
    glyphs_.clear();
    const std::uint64_t generation = fonts_.generation();
    TextLayout::layout(fonts_, text, style, box, glyphs_);
    // Quads made before the restart would point at places in the atlas that now hold other glyphs.
    if (fonts_.generation() != generation) {  // the atlas restarted mid-way: lay out again
        glyphs_.clear();
        TextLayout::layout(fonts_, text, style, box, glyphs_);
    }
    const GLuint atlas = gl::QuadBatch::kGlyphAtlas;
    // Converts atlas pixels to the 0 to 1 range that addQuad() expects.
    const float inv = 1.0f / static_cast<float>(FontAtlas::kAtlasSize);
    for (const GlyphQuad& q : glyphs_)
        addQuad(atlas, q.screen, {q.atlas.x * inv, q.atlas.y * inv, q.atlas.width * inv, q.atlas.height * inv}, color, clip);
}

}  // namespace engine
