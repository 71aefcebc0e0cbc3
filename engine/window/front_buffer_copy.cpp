/*
 * Looks up the GLX calls at run time and uses them to copy rectangles of the back buffer to the
 * window. init() needs a current GL context and must succeed before copy() is called, because
 * copy() calls the stored pointers unchecked. copy_ doubles as the availability flag, so it is set
 * last, after every test has passed.
 */
#include "engine/window/front_buffer_copy.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string_view>

namespace engine {

namespace {
constexpr int kGlxScreen = 0x800C;
using CurrentContext = void* (*)();
using QueryContext = int (*)(void* display, void* context, int attribute, int* value);
using QueryExtensions = const char* (*)(void* display, int screen);

template <class F>
F resolve(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// Compares whole space-separated words, since a plain substring search would also accept a longer
// extension name that contains this one. A null list counts as empty.
bool listed(const char* extensions, std::string_view name) {
    for (std::string_view rest = extensions ? extensions : ""; !rest.empty();) {
        const std::size_t end = rest.find(' ');
        if (rest.substr(0, end) == name) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}
}  // namespace

bool FrontBufferCopy::init() {
    copy_ = nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    auto currentContext = resolve<CurrentContext>("glXGetCurrentContext");
    auto queryContext = resolve<QueryContext>("glXQueryContext");
    auto queryExtensions = resolve<QueryExtensions>("glXQueryExtensionsString");
    currentDisplay_ = resolve<CurrentDisplay>("glXGetCurrentDisplay");
    currentDrawable_ = resolve<CurrentDrawable>("glXGetCurrentDrawable");
    auto copy = resolve<CopySubBuffer>("glXCopySubBufferMESA");
    if (!currentContext || !queryContext || !queryExtensions || !currentDisplay_ || !currentDrawable_ || !copy) return false;
    void* display = currentDisplay_();
    void* context = currentContext();
    int screen = 0;
    // glXQueryContext returns 0 on success.
    if (!display || !context || queryContext(display, context, kGlxScreen, &screen) != 0) return false;
    // A non-null address does not prove support, as GLX may hand out a stub, so the extension list
    // decides.
    if (!listed(queryExtensions(display, screen), "GLX_MESA_copy_sub_buffer")) return false;
    copy_ = copy;
    return true;
}

void FrontBufferCopy::copy(std::span<const PixelRect> rects, int height) const {
    void* display = currentDisplay_();
    const unsigned long drawable = currentDrawable_();
    // GLX counts y from the bottom: in a drawable 600 tall, a rectangle at y 10 with height 20 is
    // copied from 600 - 10 - 20 = 570.
    for (const PixelRect& r : rects) copy_(display, drawable, r.x, height - r.y - r.height, r.width, r.height);
}

}  // namespace engine
