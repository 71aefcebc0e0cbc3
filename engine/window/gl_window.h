#pragma once
// An SDL window with an OpenGL 3.3 core context.
#include <SDL2/SDL.h>

#include <span>
#include <string>

#include "engine/window/front_buffer_copy.h"

namespace engine {

struct WindowOptions;

// Starts the SDL subsystems in `flags` (video among them) on a video driver that shows its
// windows, trying again for up to `waitSeconds`. When the display server does not answer (a
// virtual one still starting, or resetting after its last client left) SDL falls back to an
// off-screen driver, where frames are never shown and pile up in the GL driver's memory. False,
// with the subsystems stopped and `driver` naming the last driver offered, when none would do.
bool startVideoOnScreen(Uint32 flags, double waitSeconds, std::string& driver);

class GlWindow {
public:
    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow();

    // False, with a log line saying what failed, when there is no window or no 3.3 core context.
    bool open(const WindowOptions& options);
    void close();
    void swap();
    // Shows `rects` of the back buffer (pixels, y down) without a swap, where the driver can.
    bool canShowParts() const { return frontCopy_.available(); }
    void showParts(std::span<const PixelRect> rects);
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    void drawableSize(int& w, int& h) const;
    void windowSize(int& w, int& h) const;
    SDL_Window* handle() const { return window_; }
    const std::string& rendererName() const { return renderer_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    bool ownsVideo_ = false;
    std::string renderer_;
    FrontBufferCopy frontCopy_;
};

}  // namespace engine
