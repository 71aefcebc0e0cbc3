/*
 * Draws go into an offscreen framebuffer between bind() and present(), which copies its colour to
 * the window. Ask holds() before bind(): bind() sets the new size at once, so afterwards holds()
 * is true even for a target that has no frame in it yet. If the target cannot be made, bind()
 * selects the window's framebuffer and present() does nothing.
 */
#include "engine/window/retained_frame.h"

#include <string>

#include "engine/io/log.h"

namespace engine {

RetainedFrame::~RetainedFrame() { release(); }

void RetainedFrame::release() {
    const gl::Api& g = gl::api();
    if (!g.DeleteFramebuffers) return;
    if (framebuffer_) g.DeleteFramebuffers(1, &framebuffer_);
    if (colour_) g.DeleteRenderbuffers(1, &colour_);
    if (depth_) g.DeleteRenderbuffers(1, &depth_);
    // Zeroed names and sizes make holds() false and let release() run again harmlessly.
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

void RetainedFrame::bind(int width, int height) {
    const gl::Api& g = gl::api();
    // Nothing resets this flag, so a failed setup is neither retried nor logged again on later
    // frames.
    if (failed_) {
        g.BindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    if (holds(width, height)) {
        g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return;
    }
    release();
    g.GenFramebuffers(1, &framebuffer_);
    g.GenRenderbuffers(1, &colour_);
    g.GenRenderbuffers(1, &depth_);
    g.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    g.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    g.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    g.BindRenderbuffer(GL_RENDERBUFFER, 0);
    g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = g.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::warning("Renderer: no offscreen frame of " + std::to_string(width) + "x" + std::to_string(height) +
                     " (status " + std::to_string(status) + "); every frame is drawn whole");
        g.BindFramebuffer(GL_FRAMEBUFFER, 0);
        release();
        failed_ = true;
        return;
    }
    // The size is stored only once the target is complete.
    width_ = width;
    height_ = height;
}

void RetainedFrame::present() {
    const gl::Api& g = gl::api();
    if (!framebuffer_) return;
    g.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles have the same size, so pixels are copied one to one; depth stays behind.
    g.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
