#pragma once
// An offscreen colour and depth target the size of the window that keeps the last frame drawn,
// so a frame can redraw only the parts that changed: the window's own back buffer holds nothing
// reliable after a swap. Each drawn frame is copied whole to the back buffer before the swap.
// Where the driver offers no such target, frames are drawn straight to the back buffer, whole.
#include "engine/window/gl_api.h"

namespace engine {

class RetainedFrame {
public:
    RetainedFrame() = default;
    RetainedFrame(const RetainedFrame&) = delete;
    RetainedFrame& operator=(const RetainedFrame&) = delete;
    ~RetainedFrame();

    // True when it holds the last frame drawn at this size; otherwise draw the next one whole.
    bool holds(int width, int height) const { return framebuffer_ && width == width_ && height == height_; }
    // Binds the target for drawing, made anew when the size changed; where the driver offers
    // none, the back buffer.
    void bind(int width, int height);
    // Copies the kept frame to the back buffer and leaves the window's framebuffer bound.
    void present();

private:
    void release();
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool failed_ = false;
};

}  // namespace engine
