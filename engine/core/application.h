#pragma once
// Application services: the platform kind, identifiers, opening addresses, quitting, the screen.
#include <string>
#include <vector>

#include "engine/core/process_state.h"
#include "engine/net/reachability.h"

namespace engine {

enum class Platform { Android, IPhonePlayer, LinuxPlayer, WindowsEditor };

class Application {
public:
    static Platform platform() { return platform_; }
    static void setPlatform(Platform p) { platform_ = p; }
    static bool isAndroid() { return platform_ == Platform::Android; }
    static std::string platformName();
    static bool parsePlatform(const std::string& text, Platform& out);

    // From the player settings ("package_identifier", "product_name").
    static std::string identifier();
    static std::string productName();
    static std::string version();

    // Always logged and recorded; handed to the desktop's opener only when the setting
    // "open_urls_on_desktop" allows it, and only for http, https and market addresses.
    static void openURL(const std::string& url);
    static const std::vector<std::string>& openedURLs();

    static void quit();
    static bool quitRequested() { return quitRequested_; }
    static void clearQuitRequest() { quitRequested_ = false; }

    static int screenWidth() { return screenWidth_; }
    static int screenHeight() { return screenHeight_; }
    static void setScreenSize(int w, int h) { screenWidth_ = w; screenHeight_ = h; }
    // The device's "never sleep" setting (the screen stays on while the game runs).
    static void setNeverSleep(bool on) { neverSleep_ = on; }
    static bool neverSleep() { return neverSleep_; }

    static NetworkReachability internetReachability() { return Reachability::current(); }

private:
    static inline Platform platform_ = Platform::Android;
    static inline bool quitRequested_ = false;
    static inline int screenWidth_ = 1280;
    static inline int screenHeight_ = 720;
    static inline bool neverSleep_ = false;
    static inline const KeepsInitialValues initialValues_{platform_, quitRequested_, screenWidth_, screenHeight_,
                                                          neverSleep_};
};

}  // namespace engine
