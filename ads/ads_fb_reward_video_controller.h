#pragma once
// Owns the Audience Network rewarded video: loads it through a waterfall of three placement ids
// (custom, plain, all), reports readiness in `isLoaded`, shows it when asked, and passes a video
// watched to the end on to the in-game ad manager's reward step.
#include <memory>
#include <string>

#include "ads/ads_fb_full_screen_controller.h"

namespace platform {
class AudienceNetworkRewardedVideo;
}

class AdsFB_RewardVideoController : public AdsFBFullScreenController<AdsFB_RewardVideoController> {
public:
    std::shared_ptr<platform::AudienceNetworkRewardedVideo> rewardedVideoAd;

    void LoadRewardedVideo();  // a fresh waterfall from the custom id
    // True when the video reached the screen; a refused show keeps the loaded video.
    bool ShowRewardedVideo();

protected:
    void onStart() override;
    void onDestroy() override;

private:
    void loadrewardedvideo();
};
