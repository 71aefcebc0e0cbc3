/*
 * Opens an SDL window with an OpenGL context, shows finished frames in it and takes it all down
 * again. open() works in a fixed order: video driver, window, context, GL functions, then the
 * optional partial copy, each step relying on the one before. A failure after the video start goes
 * through close(), which releases whatever exists so far. A frame is then shown either by swap()
 * or, for changed parts, by showParts().
 */
#include "engine/window/gl_window.h"

#include <chrono>
#include <thread>

#include "engine/io/log.h"
#include "engine/window/gl_api.h"
#include "engine/window/window_options.h"

namespace engine {

namespace {
// SDL can start these drivers successfully although no display is behind them, so a successful
// start alone is not enough.
bool showsOnScreen(const std::string& driver) { return !driver.empty() && driver != "offscreen" && driver != "dummy" && driver != "evdev"; }
}  // namespace

// Tries at least once, even with a wait of 0, then about every 100 ms until the time is up. On
// failure `driver` describes the last attempt: empty when SDL did not start, otherwise the name of
// the driver that shows nothing. On success the subsystems stay started and the caller must quit
// them with the same flags.
bool startVideoOnScreen(Uint32 flags, double waitSeconds, std::string& driver) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(waitSeconds));
    while (true) {
        driver.clear();
        if (SDL_InitSubSystem(flags) == 0) {
            if (const char* name = SDL_GetCurrentVideoDriver()) driver = name;
            if (showsOnScreen(driver)) return true;
            // Balances the successful start; without it the video subsystem would stay up and the
            // next attempt would find the same driver again.
            SDL_QuitSubSystem(flags);
        }
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

GlWindow::~GlWindow() { close(); }

bool GlWindow::open(const WindowOptions& o) {
    std::string driver;
    if (!startVideoOnScreen(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER, o.displayWaitSeconds, driver)) {
        if (driver.empty()) Log::error(std::string("Window: SDL video could not start: ") + SDL_GetError());
        else Log::error("Window: SDL's video driver '" + driver + "' shows nothing; no window is opened");
        return false;
    }
    // Set before anything else can fail, so that close() also gives the subsystems back on the
    // error paths below.
    ownsVideo_ = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK);
    window_ = SDL_CreateWindow(o.title.c_str(), centred, centred, o.width, o.height, flags);
    if (!window_) {
        Log::error(std::string("Window: could not be created: ") + SDL_GetError());
        close();
        return false;
    }
    fullscreen_ = o.fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::error(std::string("Window: no OpenGL 3.3 core context: ") + SDL_GetError());
        close();
        return false;
    }
    std::string missing;
    // Creating the context also made it current, which the function lookup, the swap interval and
    // frontCopy_.init() depend on.
    if (!gl::load(missing)) {
        Log::error("Window: the OpenGL driver lacks " + missing);
        close();
        return false;
    }
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    if (frontCopy_.init()) Log::info("Window: a frame shows only the parts that changed (GLX_MESA_copy_sub_buffer)");
    const GLubyte* name = gl::api().GetString(GL_RENDERER);
    const GLubyte* version = gl::api().GetString(GL_VERSION);
    renderer_ = name ? reinterpret_cast<const char*>(name) : "unknown";
    Log::info("Window: OpenGL " + std::string(version ? reinterpret_cast<const char*>(version) : "?") + " on " + renderer_);
    return true;
}

// The context goes before its window, and the video subsystem last. Clearing the members lets the
// destructor run after a failed open() or an earlier close() without releasing anything twice.
void GlWindow::close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    ownsVideo_ = false;
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

// Without the copy extension the whole back buffer is swapped. With it, an empty list shows
// nothing, so a whole frame has to go through swap().
void GlWindow::showParts(std::span<const PixelRect> rects) {
    if (!frontCopy_.available()) {
        swap();
        return;
    }
    int w = 0, h = 0;
    // The flip in copy() needs the height in pixels, which on a high-DPI display can differ from
    // the window's own size.
    drawableSize(w, h);
    frontCopy_.copy(rects, h);
}

void GlWindow::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlWindow::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void GlWindow::windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

}  // namespace engine
