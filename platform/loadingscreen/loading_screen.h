#pragma once
// Loads a scene by name behind a loading screen: a full-screen overlay (dark panel, "Loading..."
// and a progress bar following the asynchronous load) on a persistent canvas drawn above every
// other canvas. The scene replaces the loaded ones; the overlay stays up until the load is done and
// it has been shown for at least the minimum display time (unscaled seconds, so a time scale of 0
// does not hold it), then it removes itself.
#include <string>

namespace platform {

class LoadingScreenOverlay;

class LoadingScreen {
public:
    // Starts the load. False, with an error log line and nothing shown, when the scene is not in
    // the build list, the engine is not running, or a load through the loading screen is already
    // under way (a warning in that case).
    static bool load(const std::string& sceneName);
    // True from a successful load() until the overlay is removed.
    static bool isLoading();
    // The overlay shown now, or nullptr.
    static LoadingScreenOverlay* overlay();

    static constexpr float kDefaultMinimumDisplaySeconds = 0.5f;
    static void setMinimumDisplaySeconds(float seconds);  // negative values count as 0
    static float minimumDisplaySeconds();
};

}  // namespace platform
