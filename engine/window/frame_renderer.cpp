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
    if (++frames_ % 300 == 0) {
        textures_.collect();
        scene_.collect();
    }
}

void FrameRenderer::render(int width, int height) {
    ui_.queue(width, height);
    // Under an opaque full-screen panel the 3D view is neither gathered nor drawn, so what moves
    // behind the panel (a turning showroom) does not make the frame differ.
    const bool sceneShown = !ui_.coversScreen();
    if (sceneShown) scene_.prepare(motion_);
    overlay_.queue(ui_, drawCalls_);  // the previous frame's full count
    signature_.clear();
    signature_.add(width);
    signature_.add(height);
    signature_.add(sceneShown);
    if (sceneShown) scene_.sign(signature_);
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
    if (sceneShown) scene_.submit(width, height);
    drawCalls_ = (sceneShown ? scene_.drawCalls() : 0) + ui_.flush();
}

}  // namespace engine

namespace engine {

void FrameRenderer::prepareOnly(int width, int height) {
    ui_.queue(width, height);
    if (!ui_.coversScreen()) scene_.prepare(motion_);
    ui_.begin(width, height);  // drops the queued quads unsent
}

}  // namespace engine
