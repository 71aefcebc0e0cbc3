#pragma once
// Owns the one Audience Network interstitial: loads it ahead through a waterfall of three
// placement ids of the family picked by `fb_idSelector` (custom, plain, all), reports readiness
// in `isLoaded` and shows it when the in-game ad manager asks, starting the next load at once.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"

namespace platform {
class AudienceNetworkInterstitial;
}

class AdsFBInterstitialController : public engine::Component {
public:
    static inline engine::Ref<AdsFBInterstitialController> instance;
    static inline const engine::KeepsInitialValues initialValues_{instance};

    std::shared_ptr<platform::AudienceNetworkInterstitial> interstitialAd;
    bool isLoaded = false;
    int fb_idSelector = 0;  // 0 normal, 1 exit, 2 panel; any other value: normal

    void LoadInterstitial();   // a fresh waterfall from the custom id
    void loadinterstitial();   // loads the id the waterfall points at
    // True when the ad reached the screen; a refused show keeps the loaded ad.
    bool ShowInterstitial();

    // The id of the current load, for tests.
    const std::string& currentPlacement() const { return interID; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:

    bool check1 = false, check2 = false;
    std::string interID;
};
