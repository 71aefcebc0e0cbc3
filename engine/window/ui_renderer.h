#pragma once
// Draws every canvas over the 3D view: images (sprite sub-rects, fills), raw images and text, in
// the UI draw list's order, clipped to scroll viewports.
#include <vector>

#include "engine/image/texture.h"
#include "engine/window/font_atlas.h"
#include "engine/window/quad_batch.h"
#include "engine/window/text_layout.h"
#include "engine/window/texture_cache.h"

namespace engine {

struct UiDrawItem;
class Text;

class UiRenderer {
public:
    UiRenderer(gl::TextureCache& textures, FontAtlas& fonts) : textures_(textures), fonts_(fonts) {}

    bool init() { return batch_.init(); }
    // How a Text is laid out at `scale` screen pixels per canvas unit.
    static TextStyle styleOf(const Text& text, float scale);
    // Makes Text::measure use `fonts` (as drawn at the text's canvas scale) while `fonts` lives;
    // measureWith(nullptr) goes back to the estimate.
    static void measureWith(FontAtlas* fonts);
    // Queues the UI into the batch; flush() draws it. Split so the debug overlay can add on top.
    void queue(int screenWidth, int screenHeight);
    void begin(int screenWidth, int screenHeight);
    // An opaque plain fill over the whole screen was queued: what lies under it (the 3D view and
    // the quads before it, which are dropped) cannot be seen this frame.
    bool coversScreen() const { return coversScreen_; }
    // Draws the queued quads (only inside `clips` when given); returns the draw calls.
    int flush(std::span<const PixelRect> clips = {});
    gl::QuadBatch& batch() { return batch_; }
    GLuint whiteTexture() { return textures_.white(); }

    // A rect in pixels with y down, optionally cut to `clip` (same space), uv cut along with it.
    void addQuad(GLuint texture, Rect screen, Rect uv, const Color& color, const Rect* clip = nullptr);
    // Text in pixels with y down.
    void addText(std::string_view text, const TextStyle& style, const Rect& box, const Color& color, const Rect* clip = nullptr);

private:
    void queueItem(const UiDrawItem& item);
    Rect toPixels(const UiDrawItem& item, const Rect& canvasRect) const;

    gl::TextureCache& textures_;
    FontAtlas& fonts_;
    gl::QuadBatch batch_;
    std::vector<GlyphQuad> glyphs_;
    int width_ = 0, height_ = 0;
    bool coversScreen_ = false;
};

}  // namespace engine
