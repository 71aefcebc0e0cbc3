#pragma once
// Shows parts of the back buffer in the window without a swap (GLX_MESA_copy_sub_buffer on X11):
// the back buffer keeps its contents, so the next frame can draw only what changed into it and
// show just that. A swap would leave the back buffer's contents undefined.
#include <span>

#include "engine/window/damage_region.h"

namespace engine {

class FrontBufferCopy {
public:
    // False when the driver cannot do it (another video driver, no such extension).
    bool init();
    bool available() const { return copy_ != nullptr; }
    // Copies `rects` (pixels, y down) of a drawable `height` pixels tall to the window.
    void copy(std::span<const PixelRect> rects, int height) const;

private:
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    CurrentDisplay currentDisplay_ = nullptr;
    CurrentDrawable currentDrawable_ = nullptr;
    CopySubBuffer copy_ = nullptr;
};

}  // namespace engine
