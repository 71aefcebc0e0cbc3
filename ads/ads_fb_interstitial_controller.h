#pragma once
// Owns the one Audience Network interstitial: loads it ahead through a waterfall of three
// placement ids of the family picked by `fb_idSelector` (custom, plain, all), reports readiness
// in `isLoaded` and shows it when the in-game ad manager asks, starting the next load at once.
#include <memory>
#include <string>

#include "ads/ads_fb_full_screen_controller.h"

namespace platform {
class AudienceNetworkInterstitial;
}

class AdsFBInterstitialController : public AdsFBFullScreenController<AdsFBInterstitialController> {
public:
    std::shared_ptr<platform::AudienceNetworkInterstitial> interstitialAd;
    int fb_idSelector = 0;  // 0 normal, 1 exit, 2 panel; any other value: normal

    void LoadInterstitial();   // a fresh waterfall from the custom id
    void loadinterstitial();   // loads the id the waterfall points at
    // True when the ad reached the screen; a refused show keeps the loaded ad.
    bool ShowInterstitial();

protected:
    void onStart() override;
    void onDestroy() override;
};
