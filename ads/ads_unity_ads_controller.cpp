/*
 * Announces a Unity Ads show to the full-screen gate, waits in a routine until the placement is
 * ready, shows it and sorts the outcome. Both show calls run the same showWhenReady, whose flag
 * decides which result handler the library's callback reaches. Interstitial results are only
 * logged, while a finished rewarded video goes on to the manager's give_Reward.
 */
#include "ads/full_screen_gate.h"
#include "ads/ads_unity_ads_controller.h"

#include <exception>

#include "ads/ad_guards.h"
#include "ads/ad_sources.h"
#include "ads/ad_peers.h"
#include "ads/ads_main_manager_controller.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "platform/adnetworks/ad_networks.h"
#include "platform/adnetworks/unity_ads.h"
#include "sdk/ad_ids.h"

using engine::Log;
using platform::UnityAds;
using platform::UnityShowResult;

void AdsUnityAdsController::onCreate() {
    instance = this;
    engine::SceneObject::dontDestroyOnLoad(&object());
    setTicks(0);
}

void AdsUnityAdsController::onStart() {
    guarded([] {
        if (!UnityAds::isSupported()) return;
        Log::info("******************initialize*********************");
        UnityAds::initialize(ZebAdSdk::AdIDs::UnityAdID.value_or(""), false);
    });
}

bool AdsUnityAdsController::is_unityadready() {
    // Starts out false, so a query that does not complete inside guarded reads as not ready.
    bool ready = false;
    guarded([&] { ready = UnityAds::isReady(kVideoPlacement); });
    return ready;
}

bool AdsUnityAdsController::is_unityrewardvideo_Available() {
    bool ready = false;
    guarded([&] { ready = UnityAds::isReady(kRewardedPlacement); });
    return ready;
}

void AdsUnityAdsController::show_interestAd() {
    guarded([&] {
        Log::info("show unity interestitial");
        // Announced before the routine starts, so whoever asks the gate meanwhile holds off. The
        // hold lasts five frames: announced at frame 100, it blocks through frame 105 and then
        // lapses, even if the placement is still loading.
        fullScreenSurfaceOpening("Unity Ads interstitial");
        startRoutine(showWhenReady(kVideoPlacement, 0.25f, false));
    });
}

void AdsUnityAdsController::ShowRewardedAd() {
    guarded([&] {
        fullScreenSurfaceOpening("Unity Ads rewarded video");
        startRoutine(showWhenReady(kRewardedPlacement, 0, true));
    });
}

// Each request waits on its own, with no limit: two requests made before the placement is ready
// each show it once it is (the second finds it showing and gives up).
engine::Routine AdsUnityAdsController::showWhenReady(const char* placement, float retrySeconds, bool rewarded) {
    while (!UnityAds::isReady(placement)) {
        // A retry time of 0 means checking again on the next frame, as rewarded videos do;
        // interstitials wait 0.25 seconds between checks.
        if (retrySeconds > 0)
            co_await engine::WaitSeconds(retrySeconds);
        else
            co_await engine::NextFrame{};
    }
    // The wait can outlast the gate's hold, so another ad may have come up since the announcement;
    // this has to be asked again right before showing.
    if (!UnityAds::isShowable(placement)) {
        Log::warning(std::string("Unity Ads ") + placement + " not shown: another full-screen ad is up");
        fullScreenSurfaceWithdrawn();
        co_return;
    }
    // The result arrives later, when this component may be gone; the callback then finds the
    // reference empty and drops the result.
    engine::Ref<AdsUnityAdsController> self(this);
    UnityAds::show(placement, [self, rewarded](UnityShowResult result) {
        AdsUnityAdsController* c = self.get();
        if (!c) return;
        if (rewarded)
            c->HandleRewardResult(result);
        else
            c->HandleInterstitialResult(result);
    });
    // Asks the network whether its ad is up, and if not frees the gate at once instead of letting
    // the announcement run out.
    if (!fullScreenAdUp(platform::AdNetwork::UnityAds)) fullScreenSurfaceWithdrawn();  // refused
}

void AdsUnityAdsController::HandleInterstitialResult(UnityShowResult result) {
    guarded([&] {
        Log::info("HandleInterstitialResult");
        switch (result) {
            case UnityShowResult::Failed: Log::info("The unity ad failed to be shown."); break;
            case UnityShowResult::Skipped: Log::info("The unity ad was skipped before reaching the end."); break;
            case UnityShowResult::Finished: Log::info("The unity ad was successfully shown."); break;
        }
    });
}

void AdsUnityAdsController::HandleRewardResult(UnityShowResult result) {
    guarded([&] {
        Log::info("HandleRewardResult");
        switch (result) {
            case UnityShowResult::Failed: Log::info("The unity reward ad failed to be shown."); break;
            case UnityShowResult::Skipped: Log::info("The unity reward ad was skipped before reaching the end."); break;
            // The only result that pays; a skipped or failed video just leaves a log line.
            case UnityShowResult::Finished:
                Log::info("The unity reward ad was successfully shown.");
                AdPeers::manager()->give_Reward();
                break;
        }
    });
}
