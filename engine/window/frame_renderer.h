#pragma once
// Everything drawn in one frame, in order: the 3D cameras, the canvases, the debug overlay.
// Owns the GPU caches; needs a current GL context for its whole life.
#include "engine/window/debug_overlay.h"
#include "engine/window/font_atlas.h"
#include "engine/window/frame_signature.h"
#include "engine/window/motion_smoother.h"
#include "engine/window/scene_renderer.h"
#include "engine/window/texture_cache.h"
#include "engine/window/ui_renderer.h"

namespace engine {

class FrameRenderer {
public:
    FrameRenderer();
    ~FrameRenderer();
    // False (logged) when a shader does not build: nothing can be drawn.
    bool init();
    // Draws the frame, unless it would show exactly what the last drawn one shows (nothing on
    // screen changed or moves): then it draws nothing and drewFrame() is false, so the window
    // keeps showing the last frame.
    void render(int width, int height);
    bool drewFrame() const { return drewFrame_; }
    // The next render() draws whatever it finds (the window was uncovered, a screenshot is due).
    void requestRedraw() { redrawRequested_ = true; }
    long framesDrawn() const { return framesDrawn_; }
    // render() without its draw calls: batching, instance upload, UI collection and text layout.
    void prepareOnly(int width, int height);
    // Called before each frame: clears per-frame counters, drops GPU copies of dead textures.
    void beginFrame();

    MotionSmoother& motion() { return motion_; }
    DebugOverlay& overlay() { return overlay_; }
    FontAtlas& fonts() { return fonts_; }
    int drawCalls() const { return drawCalls_; }
    int sceneDrawCalls() const { return scene_.drawCalls(); }

private:
    gl::TextureCache textures_;
    FontAtlas fonts_;
    SceneRenderer scene_;
    UiRenderer ui_;
    MotionSmoother motion_;
    DebugOverlay overlay_;
    int drawCalls_ = 0;
    long frames_ = 0;
    FrameSignature signature_, lastSignature_;
    bool redrawRequested_ = true;
    bool drewFrame_ = false;
    long framesDrawn_ = 0;
};

}  // namespace engine
