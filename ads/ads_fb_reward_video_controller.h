#pragma once
// Owns the Audience Network rewarded video: loads it through a waterfall of three placement ids
// (custom, plain, all), reports readiness in `isLoaded`, shows it when asked, and passes a video
// watched to the end on to the in-game ad manager's reward step.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"

namespace platform {
class AudienceNetworkRewardedVideo;
}

class AdsFB_RewardVideoController : public engine::Component {
public:
    static inline engine::Ref<AdsFB_RewardVideoController> instance;
    static inline const engine::KeepsInitialValues initialValues_{instance};

    std::shared_ptr<platform::AudienceNetworkRewardedVideo> rewardedVideoAd;
    bool isLoaded = false;

    void LoadRewardedVideo();  // a fresh waterfall from the custom id
    // True when the video reached the screen; a refused show keeps the loaded video.
    bool ShowRewardedVideo();

    const std::string& currentPlacement() const { return interID; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void loadrewardedvideo();

    bool check1 = false, check2 = false;
    std::string interID;
};
