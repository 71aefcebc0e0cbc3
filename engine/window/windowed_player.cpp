/*
 * Runs the engine in an SDL window. open() builds window, renderer, input and audio and registers
 * frame hooks with the engine; run() then repeats step() until a limit, the last screenshot or a
 * quit request ends it, and close() tears everything down. Each step handles events, runs one
 * engine frame, in which the render hook draws, saves due screenshots and then shows the result.
 * The hooks outlive the player, so they share a flag that close() clears.
 */
#include "engine/window/windowed_player.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/audio_mixer.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/io/log.h"
#include "engine/window/audio_output.h"
#include "engine/window/frame_renderer.h"
#include "engine/window/gl_window.h"
#include "engine/window/screenshot.h"
#include "engine/window/sdl_input_bridge.h"

namespace engine {

namespace {

constexpr double kTargetFrame = 1.0 / 60.0;

// A steady clock does not jump when the system time is changed. Its epoch is arbitrary, so only
// differences between two readings mean anything.
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The physics-step hook that records poses; it must run after whatever moves the bodies.
struct PoseCapture {
    // Checked before smoother is touched, because the renderer that owns the smoother is gone once
    // the flag is false.
    std::shared_ptr<bool> live;
    MotionSmoother* smoother;
    void operator()(float) const {
        if (*live) smoother->capture();
    }
};

// Hooks added after open() would run behind the capture, which would then record poses before
// those hooks move the bodies. PoseCapture is a named type so that target() can recognize it among
// the stored functions.
void keepPoseCaptureLast() {
    auto& hooks = Engine::hooks().physicsStep;
    if (hooks.empty() || hooks.back().target<PoseCapture>()) return;
    auto mine = std::find_if(hooks.begin(), hooks.end(), [](const auto& h) { return h.template target<PoseCapture>() != nullptr; });
    if (mine == hooks.end()) return;
    auto hook = std::move(*mine);
    hooks.erase(mine);
    hooks.push_back(std::move(hook));
}

}  // namespace

bool hasDisplay(double waitSeconds) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display, and SDL is not started at all in that
    // case.
    if ((!x || !*x) && (!wayland || !*wayland)) return false;
    std::string driver;
    if (!startVideoOnScreen(SDL_INIT_VIDEO, waitSeconds, driver)) {
        Log::warning("Window: no display answered" + (driver.empty() ? std::string() : " (SDL offered only its '" + driver + "' driver, which shows nothing)"));
        return false;
    }
    // This was only a probe; quitting balances the start above, and the real window starts video
    // again for itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// The result is 1 when the player cannot open, 2 when a screenshot could not be saved, and 0
// otherwise.
int runWindowed(const WindowOptions& options) {
    WindowedPlayer player;
    if (!player.open(options)) return 1;
    return player.run();
}

WindowedPlayer::WindowedPlayer() = default;
WindowedPlayer::~WindowedPlayer() { close(); }

bool WindowedPlayer::open(const WindowOptions& options) {
    if (!Engine::booted()) {
        Log::error("Window: the engine must be booted first");
        return false;
    }
    options_ = options;
    // nextShot_ only moves forward through this list, so it must be in time order; the stable sort
    // keeps requests for the same time in the order given.
    std::stable_sort(options_.screenshots.begin(), options_.screenshots.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.time < b.time; });
    window_ = std::make_unique<GlWindow>();
    if (!window_->open(options_)) {
        window_.reset();
        return false;
    }
    // The window comes first because the renderer's GL objects need its context. If init() fails,
    // close() copes with the parts that do not exist yet.
    renderer_ = std::make_unique<FrameRenderer>();
    if (!renderer_->init()) {
        close();
        return false;
    }
    renderer_->overlay().visible = options_.showFps;
    renderer_->showChangesByCopy(window_->canShowParts());
    input_ = std::make_unique<SdlInputBridge>();
    audio_ = std::make_unique<AudioOutput>();
    audio_->open();
    Input::install();
    updateSizes();

    // step() relies on this check for its static_cast to ManualClock.
    manualClock_ = dynamic_cast<ManualClock*>(&Engine::clock()) != nullptr;
    if (options_.fixedDt > 0 && !manualClock_)
        Log::warning("Window: a fixed frame step needs the engine booted with a manual clock; running on its clock");

    hooksLive_ = std::make_shared<bool>(true);
    auto live = hooksLive_;
    FrameRenderer* r = renderer_.get();
    FrameHooks& hooks = Engine::hooks();
    hooks.beginFrame.push_back([live, r] {
        if (*live) r->motion().beginFrame();
    });
    hooks.physicsStep.push_back(PoseCapture{live, &r->motion()});
    // Captures this as well as the renderer, so the flag has to be tested before either is used.
    hooks.render.push_back([live, r, this] {
        if (!*live) return;
        // Without the request an unchanged frame may not be drawn, and the screenshot is read
        // after this hook, once the engine frame has ended.
        if (screenshotDue()) r->requestRedraw();  // the back buffer must hold this frame
        r->render(width_, height_);
    });
    lastFrameStart_ = wallSeconds();
    return true;
}

// Needs window_ and input_ to exist. Drawable size is in pixels and can differ from the window
// size on high-density screens, so input gets both. An empty drawable keeps the last usable size.
void WindowedPlayer::updateSizes() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    window_->drawableSize(dw, dh);
    window_->windowSize(ww, wh);
    if (dw <= 0 || dh <= 0) return;
    width_ = dw;
    height_ = dh;
    Application::setScreenSize(dw, dh);
    input_->setSizes(dw, dh, ww, wh);
}

void WindowedPlayer::handleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            Application::quit();
        } else if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) updateSizes();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                renderer_->requestRedraw();
            // Key releases go to another window once focus is lost, so held keys would otherwise
            // stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::releaseAll();
        } else {
            // Ignoring repeats keeps a held F11 or F3 from toggling over and over. The event still
            // goes on to the input bridge.
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                if (e.key.keysym.sym == SDLK_F11) window_->toggleFullscreen();
                if (e.key.keysym.sym == SDLK_F3) renderer_->overlay().visible = !renderer_->overlay().visible;
            }
            input_->handle(e);
        }
    }
    input_->update();
}

bool WindowedPlayer::step() {
    const double start = wallSeconds();
    // The time runs from start to start, so it includes the previous step's pacing sleep.
    renderer_->overlay().recordFrame(start, start - lastFrameStart_);
    lastFrameStart_ = start;
    handleEvents();
    if (Application::quitRequested()) return false;
    // The clock moves before the engine frame, so that frame already sees the new time.
    if (manualClock_ && options_.fixedDt > 0) static_cast<ManualClock&>(Engine::clock()).advance(options_.fixedDt);
    keepPoseCaptureLast();
    renderer_->beginFrame();
    Engine::runFrame();
    // Must come before the swap, after which the back buffer's contents are undefined.
    takeDueScreenshots();
    if (renderer_->drewFrame()) {  // an unchanged frame leaves the shown one
        const auto parts = renderer_->rectsToShow();
        if (parts.empty()) window_->swap();
        else window_->showParts(parts);
    }
    // Without vsync (or where swaps do not wait, as under a virtual display) pace to 60 fps;
    // deterministic manual-clock runs go as fast as they can.
    if (!(manualClock_ && options_.fixedDt > 0)) {
        const double spent = wallSeconds() - start;
        // With 5 ms spent it sleeps about 11.7 ms; from about 16.2 ms on it does not sleep, as the
        // rest is too short to be worth it.
        if (spent < kTargetFrame - 0.0005) std::this_thread::sleep_for(std::chrono::duration<double>(kTargetFrame - spent));
    }
    return !Application::quitRequested();
}

bool WindowedPlayer::screenshotDue() const {
    // The tolerance absorbs rounding in summed steps: ten steps of 0.1 add up to slightly less
    // than 1.0, yet a request for 1.0 must fire on that frame.
    return nextShot_ < options_.screenshots.size() && Time::time() + 1e-9 >= options_.screenshots[nextShot_].time;
}

void WindowedPlayer::takeDueScreenshots() {
    const auto& shots = options_.screenshots;
    // Several requests can fall due in one frame, and each then saves the same picture. The index
    // advances before saving, so a failed one is not tried again.
    while (screenshotDue()) {
        const ScreenshotRequest& s = shots[nextShot_++];
        if (Screenshot::save(s.file, width_, height_))
            Log::info("Screenshot at t=" + std::to_string(Time::time()) + " (frame " + std::to_string(Time::frameCount()) + "): " + s.file);
        else
            screenshotFailed_ = true;
    }
}

int WindowedPlayer::run() {
    const double start = Time::unscaledTime();
    long frames = 0;
    // Limits are checked before each step, so maxFrames 3 runs exactly three frames unless
    // something else stops it sooner. quitAfterScreenshots has no effect when no screenshots were
    // requested.
    while (true) {
        if (options_.maxFrames > 0 && frames >= options_.maxFrames) break;
        if (options_.maxSeconds > 0 && Time::unscaledTime() - start >= options_.maxSeconds - 1e-9) break;
        if (options_.quitAfterScreenshots && !options_.screenshots.empty() && nextShot_ >= options_.screenshots.size()) break;
        if (!step()) break;
        ++frames;
    }
    if (nextShot_ < options_.screenshots.size())
        Log::warning("Window: the run ended before " + std::to_string(options_.screenshots.size() - nextShot_) + " screenshot(s) were due");
    const bool failed = screenshotFailed_;
    close();
    return failed ? 2 : 0;
}

// Can be called repeatedly and on a half-opened player, as the destructor and open() do. The flag
// is cleared first so that no hook can reach the objects destroyed below.
void WindowedPlayer::close() {
    if (hooksLive_) *hooksLive_ = false;  // the hooks stay registered but do nothing from now on
    hooksLive_.reset();
    if (audio_) audio_->close();
    audio_.reset();
    input_.reset();
    renderer_.reset();  // GL objects go before their context
    if (window_) window_->close();
    window_.reset();
}

}  // namespace engine
