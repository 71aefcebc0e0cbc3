#pragma once
// Stand-in for the Unity Ads client library. After initialize() the library fills its placements
// by itself ("video", "rewardedVideo" and any other asked about), each becoming ready after a
// load, and loads a placement again after it was shown or failed to fill. show() reports
// Failed, Skipped or Finished through its handler when the ad leaves the screen. Banners are
// loaded, shown and hidden by placement name.
#include <functional>
#include <string>

namespace platform {

enum class UnityShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class UnityAds {
public:
    static bool isSupported();  // on the Android and iOS platform kinds
    static void initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static bool isReady(const std::string& placementId);
    // Shows a ready placement; a placement that is not ready reports Failed on a later frame.
    static void show(const std::string& placementId, std::function<void(UnityShowResult)> onFinish);
    // Whether the placement's content can be shown (it is ready and nothing else is on screen).
    static bool isShowable(const std::string& placementId);
};

class UnityAdsBanner {
public:
    static void load(const std::string& placementId, std::function<void()> onLoaded,
                     std::function<void(const std::string& message)> onError);
    static bool isLoaded(const std::string& placementId);
    // Shows a loaded banner at the bottom of the screen.
    static void show(const std::string& placementId, std::function<void()> onShow, std::function<void()> onHide);
    static void hide(bool destroy = false);
    static bool onScreen();
};

}  // namespace platform
