#include "engine/window/frame_renderer.h"

#include "engine/io/log.h"

namespace engine {

FrameRenderer::FrameRenderer() : scene_(textures_), ui_(textures_, fonts_) {}

FrameRenderer::~FrameRenderer() { UiRenderer::measureWith(nullptr); }

bool FrameRenderer::init() {
    fonts_.load(FontStyle::Regular, FontAtlas::regularPath());
    fonts_.load(FontStyle::Bold, FontAtlas::boldPath());
    UiRenderer::measureWith(&fonts_);
    if (!scene_.init() || !ui_.init()) {
        Log::error("Renderer: shaders did not build; nothing can be drawn");
        return false;
    }
    return true;
}

void FrameRenderer::beginFrame() {
    textures_.beginFrame();
    if (++frames_ % 300 == 0) textures_.collect();
}

void FrameRenderer::render(int width, int height) {
    scene_.prepare(motion_);
    ui_.queue(width, height);
    overlay_.queue(ui_, drawCalls_);  // the previous frame's full count
    signature_.clear();
    signature_.add(width);
    signature_.add(height);
    scene_.sign(signature_);
    ui_.batch().sign(signature_);
    // A texture uploaded again has new pixels under its old GL name.
    const bool changed = !(signature_ == lastSignature_) || textures_.uploadsThisFrame() > 0;
    drewFrame_ = changed || redrawRequested_;
    if (!drewFrame_) {
        ui_.begin(width, height);  // drops the queued quads unsent
        return;
    }
    lastSignature_.swap(signature_);
    redrawRequested_ = false;
    ++framesDrawn_;
    const gl::Api& g = gl::api();
    g.Viewport(0, 0, width, height);
    g.DepthMask(GL_TRUE);
    g.ClearColor(0, 0, 0, 1);
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_.submit(width, height);
    drawCalls_ = scene_.drawCalls() + ui_.flush();
}

}  // namespace engine

namespace engine {

void FrameRenderer::prepareOnly(int width, int height) {
    scene_.prepare(motion_);
    ui_.queue(width, height);
    ui_.begin(width, height);  // drops the queued quads unsent
}

}  // namespace engine
