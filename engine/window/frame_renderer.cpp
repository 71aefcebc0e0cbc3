#include "engine/window/frame_renderer.h"

#include "engine/io/log.h"

namespace engine {

namespace {
// Scissored passes over the UI batch a frame may take; more changed places are merged.
constexpr int kMaxDamageRects = 8;
constexpr int kMaxSceneDamageRects = 4;
}  // namespace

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
    sceneSignature_.clear();
    sceneSignature_.add(width);
    sceneSignature_.add(height);
    sceneSignature_.add(sceneShown);
    if (sceneShown) scene_.sign(sceneSignature_);
    uiSignature_.clear();
    ui_.batch().sign(uiSignature_);
    const bool sceneChanged = !(sceneSignature_ == lastSceneSignature_);
    // A texture uploaded again has new pixels under its old GL name.
    const bool changed = sceneChanged || !(uiSignature_ == lastUiSignature_) || textures_.uploadsThisFrame() > 0;
    drewFrame_ = changed || redrawRequested_;
    if (!drewFrame_) {
        ui_.begin(width, height);  // drops the queued quads unsent
        return;
    }
    const bool kept = byCopy_ ? backHoldsShown_ && width == shownWidth_ && height == shownHeight_ : target_.holds(width, height);
    findDamage(width, height, sceneShown, sceneChanged, kept);
    lastSceneSignature_.swap(sceneSignature_);
    lastUiSignature_.swap(uiSignature_);
    redrawRequested_ = false;
    if (damage_.empty()) {  // only what nothing on screen uses changed
        drewFrame_ = false;
        ui_.begin(width, height);
        return;
    }
    // By copy, a whole frame is swapped (in step with the display) and the back buffer is then
    // undefined: the next frame draws whole, though it shows only its changes.
    backHoldsShown_ = byCopy_ && !damage_.whole();
    shownWidth_ = width;
    shownHeight_ = height;
    shownFontGeneration_ = fonts_.generation();
    ui_.batch().keepAsShown();
    if (sceneShown) scene_.keepAsShown();
    sceneWasShown_ = sceneShown;
    ++framesDrawn_;
    draw(width, height, sceneShown, damage_.whole() || !kept);
}

void FrameRenderer::findDamage(int width, int height, bool sceneShown, bool sceneChanged, bool kept) {
    damage_.reset(width, height);
    // The atlas starting over puts other glyphs under old texture coordinates.
    const bool resized = width != shownWidth_ || height != shownHeight_;
    if (redrawRequested_ || resized || fonts_.generation() != shownFontGeneration_ || (!byCopy_ && !kept) ||
        (sceneChanged && !(sceneShown && sceneWasShown_ && scene_.addDamage(damage_, width, height))))
        damage_.addWhole();
    else
        ui_.batch().addDamage(damage_, textures_.uploadedThisFrame());
    // The 3D view is drawn once per rectangle, every batch of it each time: there a few
    // more pixels cost less than another pass.
    if (sceneShown) damage_.finish(kMaxSceneDamageRects, static_cast<long>(width) * height / 8);
    else damage_.finish(kMaxDamageRects);
}

void FrameRenderer::draw(int width, int height, bool sceneShown, bool whole) {
    pixelsDrawn_ = whole ? static_cast<long>(width) * height : damage_.pixels();
    if (!byCopy_) target_.bind(width, height);
    const gl::Api& g = gl::api();
    g.Viewport(0, 0, width, height);
    g.DepthMask(GL_TRUE);
    g.ClearColor(0, 0, 0, 1);
    std::span<const PixelRect> clips;
    if (whole) {
        g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The rectangles are disjoint: no pixel is blended twice.
        clips = damage_.rects();
        g.Enable(GL_SCISSOR_TEST);
        for (const PixelRect& c : clips) {
            g.Scissor(c.x, height - c.y - c.height, c.width, c.height);
            g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        g.Disable(GL_SCISSOR_TEST);
    }
    int sceneCalls = 0;
    if (sceneShown && whole) {
        scene_.submit(width, height);
        sceneCalls = scene_.drawCalls();
    } else if (sceneShown) {  // the view in each rectangle, then the UI over all of them
        for (const PixelRect& c : clips) {
            scene_.submit(width, height, &c);
            sceneCalls += scene_.drawCalls();
        }
    }
    drawCalls_ = sceneCalls + ui_.flush(clips);
    if (!byCopy_) target_.present();
}

}  // namespace engine

namespace engine {

void FrameRenderer::showChangesByCopy(bool enabled) {
    byCopy_ = enabled;
    backHoldsShown_ = false;
    requestRedraw();
}

std::span<const PixelRect> FrameRenderer::rectsToShow() const {
    if (!byCopy_ || !drewFrame_ || damage_.whole()) return {};
    return damage_.rects();
}

void FrameRenderer::prepareOnly(int width, int height) {
    ui_.queue(width, height);
    if (!ui_.coversScreen()) scene_.prepare(motion_);
    ui_.begin(width, height);  // drops the queued quads unsent
}

}  // namespace engine
