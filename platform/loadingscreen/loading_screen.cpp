/*
 * Lets one loading overlay run at a time and hands it the scene load. load() turns away requests
 * that cannot start, then keeps the overlay in a shared reference that isLoading() and overlay()
 * consult. Once the overlay reports itself finished, a new load may begin.
 */
#include "platform/loadingscreen/loading_screen.h"

#include "engine/core/engine.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/io/log.h"
#include "platform/loadingscreen/loading_screen_overlay.h"

namespace platform {

namespace {
engine::Ref<LoadingScreenOverlay>& current() {
    static engine::Ref<LoadingScreenOverlay> overlay;
    return overlay;
}
float& minimumSeconds() {
    static float seconds = LoadingScreen::kDefaultMinimumDisplaySeconds;
    return seconds;
}
// Calling the accessors here builds their function-local statics on demand, so both exist before
// they are used.
const engine::KeepsInitialValues kLoadingScreenAtStart{current(), minimumSeconds()};
}  // namespace

bool LoadingScreen::load(const std::string& sceneName) {
    if (!engine::Engine::booted()) {
        engine::Log::error("LoadingScreen: the engine is not running; cannot load \"" + sceneName + "\"");
        return false;
    }
    if (engine::Scenes::buildIndexOf(sceneName) < 0) {
        engine::Log::error("LoadingScreen: no scene named \"" + sceneName + "\" in the build list");
        return false;
    }
    if (isLoading()) {
        engine::Log::warning("LoadingScreen: already loading \"" + current()->sceneName() + "\"; \"" + sceneName +
                             "\" ignored");
        return false;
    }
    // The minimum is passed by value, so a later change affects only the next load.
    current() = LoadingScreenOverlay::show(sceneName, minimumSeconds());
    return static_cast<bool>(current());
}

bool LoadingScreen::isLoading() {
    LoadingScreenOverlay* overlay = current().get();
    return overlay && !overlay->finished();
}

LoadingScreenOverlay* LoadingScreen::overlay() { return isLoading() ? current().get() : nullptr; }

// NaN fails the comparison and is stored as 0 too.
void LoadingScreen::setMinimumDisplaySeconds(float seconds) { minimumSeconds() = seconds > 0 ? seconds : 0; }

float LoadingScreen::minimumDisplaySeconds() { return minimumSeconds(); }

}  // namespace platform
