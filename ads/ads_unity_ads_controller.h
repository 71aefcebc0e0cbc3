#pragma once
// Talks to Unity Ads for the in-game ad manager: interstitials on the "video" placement and
// rewarded videos on "rewardedVideo", each shown by a routine that waits until its placement is
// ready; a rewarded video watched to the end runs the manager's reward step.
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace platform {
enum class UnityShowResult;
}

class AdsUnityAdsController : public engine::Component {
public:
    static inline engine::Ref<AdsUnityAdsController> instance;
    static inline const engine::KeepsInitialValues initialValues_{instance};

    static constexpr const char* kVideoPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    bool is_unityadready();
    void show_interestAd();
    bool is_unityrewardvideo_Available();
    void ShowRewardedAd();

    void HandleInterstitialResult(platform::UnityShowResult result);
    void HandleRewardResult(platform::UnityShowResult result);

protected:
    void onCreate() override;
    void onStart() override;

private:
    engine::Routine showWhenReady(const char* placement, float retrySeconds, bool rewarded);
};
