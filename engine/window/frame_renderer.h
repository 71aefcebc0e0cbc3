#pragma once
// Everything drawn in one frame, in order: the 3D cameras, the canvases, the debug overlay.
// Owns the GPU caches; needs a current GL context for its whole life.
#include "engine/window/damage_region.h"
#include "engine/window/debug_overlay.h"
#include "engine/window/font_atlas.h"
#include "engine/window/frame_signature.h"
#include "engine/window/motion_smoother.h"
#include "engine/window/retained_frame.h"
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
    // keeps showing the last frame. A drawn frame redraws only the parts of the screen that
    // changed (widgets, objects of the 3D view); the rest is kept from the last frame.
    void render(int width, int height);
    bool drewFrame() const { return drewFrame_; }
    // The next render() draws whatever it finds (the window was uncovered, a screenshot is due).
    void requestRedraw() { redrawRequested_ = true; }
    long framesDrawn() const { return framesDrawn_; }
    // Pixels the last drawn frame drew again (the whole screen, or its changed parts).
    long pixelsDrawn() const { return pixelsDrawn_; }
    // Where the window can show parts of the back buffer without a swap (which leaves the back
    // buffer as it is), frames are drawn there and only their changed parts shown; otherwise into
    // an offscreen frame copied whole to the back buffer, then swapped.
    void showChangesByCopy(bool enabled);
    // After a drawn frame: the parts of the screen to copy to the window instead of swapping,
    // or none (swap).
    std::span<const PixelRect> rectsToShow() const;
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
    // What the frame must draw again, into damage_: `kept` says the target holds the frame on show.
    void findDamage(int width, int height, bool sceneShown, bool sceneChanged, bool kept);
    void draw(int width, int height, bool sceneShown, bool whole);

    gl::TextureCache textures_;
    FontAtlas fonts_;
    SceneRenderer scene_;
    UiRenderer ui_;
    MotionSmoother motion_;
    DebugOverlay overlay_;
    int drawCalls_ = 0;
    long frames_ = 0;
    RetainedFrame target_;
    DamageRegion damage_;
    FrameSignature sceneSignature_, lastSceneSignature_, uiSignature_, lastUiSignature_;
    std::uint64_t shownFontGeneration_ = 0;
    bool redrawRequested_ = true;
    bool drewFrame_ = false;
    long framesDrawn_ = 0;
    long pixelsDrawn_ = 0;
    bool byCopy_ = false;
    bool backHoldsShown_ = false;  // by copy: the back buffer holds the frame on show
    bool sceneWasShown_ = false;
    int shownWidth_ = 0, shownHeight_ = 0;
};

}  // namespace engine
