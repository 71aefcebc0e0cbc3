#pragma once
// The desktop front end: a window showing the running engine, with keyboard, mouse, touch and
// controller input and sound. Call after Engine::boot:
//
//   if (engine::hasDisplay()) return engine::runWindowed(options);
//   engine::Log::info("No display: running headless");
#include <memory>

#include "engine/window/window_options.h"

namespace engine {

// DISPLAY or WAYLAND_DISPLAY is set and SDL video starts on a driver that shows its windows
// within `waitSeconds` (see startVideoOnScreen).
bool hasDisplay(double waitSeconds = 5);
// Runs frames until the player quits or a limit in `options` is reached. 0 on a normal end,
// 1 when no window or GL 3.3 core context could be made, 2 when a screenshot could not be saved.
int runWindowed(const WindowOptions& options);

class GlWindow;
class FrameRenderer;
class SdlInputBridge;
class AudioOutput;

class WindowedPlayer {
public:
    WindowedPlayer();
    ~WindowedPlayer();
    WindowedPlayer(const WindowedPlayer&) = delete;
    WindowedPlayer& operator=(const WindowedPlayer&) = delete;

    // Window, GL, renderer, audio and the engine hooks. False (logged) when there is no window/GL.
    bool open(const WindowOptions& options);
    // One iteration: events, input, Engine::runFrame (drawing happens in its render hook),
    // due screenshots, swap. False once the player asked to quit.
    bool step();
    int run();
    void close();

    FrameRenderer* renderer() { return renderer_.get(); }
    GlWindow* window() { return window_.get(); }
    bool screenshotFailed() const { return screenshotFailed_; }

private:
    void handleEvents();
    bool screenshotDue() const;
    void takeDueScreenshots();
    void updateSizes();

    WindowOptions options_;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::unique_ptr<SdlInputBridge> input_;
    std::unique_ptr<AudioOutput> audio_;
    std::shared_ptr<bool> hooksLive_;
    std::size_t nextShot_ = 0;
    bool screenshotFailed_ = false;
    bool manualClock_ = false;
    int width_ = 0, height_ = 0;
    double lastFrameStart_ = 0;
};

}  // namespace engine
