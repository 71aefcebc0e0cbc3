#include "ads/ads_fb_reward_video_controller.h"

#include <exception>
#include <stdexcept>

#include "ads/ads_main_manager_controller.h"
#include "ads/ad_guards.h"
#include "ads/ad_peers.h"
#include "ads/placement_waterfall.h"
#include "engine/core/process_state.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "platform/adnetworks/audience_network.h"
#include "sdk/ad_ids.h"

using engine::Log;
using ZebAdSdk::AdIDs;

const engine::KeepsInitialValues kInitialValues{AdsFB_RewardVideoController::instance};

void AdsFB_RewardVideoController::onStart() {
    guarded([&] {
        isLoaded = false;
        check1 = check2 = false;
        loadrewardedvideo();
    });
}

void AdsFB_RewardVideoController::onDestroy() {
    guarded([&] {
        if (rewardedVideoAd) rewardedVideoAd->dispose();
    });
}

void AdsFB_RewardVideoController::LoadRewardedVideo() {
    guarded([&] {
        check1 = check2 = false;
        loadrewardedvideo();
    });
}

void AdsFB_RewardVideoController::loadrewardedvideo() {
    guarded([&] {
        const ZebAdSdk::NString& id = waterfallId(check1, check2, AdIDs::FBVideoID_Custom, AdIDs::FBVideoID, AdIDs::FBVideoID_All);
        interID = id.value_or("");

        // The earlier object is let go of, not disposed. Dropping the last reference cancels its
        // pending load, so a stale load answer never arrives; a video still on screen is kept
        // alive by the library and keeps its handlers, so watching it to the end still rewards.
        rewardedVideoAd = std::make_shared<platform::AudienceNetworkRewardedVideo>(interID);
        rewardedVideoAd->registerForAdInteraction(object());
        // A video on screen can outlive this controller: the handlers hold a Ref, not `this`.
        engine::Ref<AdsFB_RewardVideoController> self(this);
        rewardedVideoAd->onLoaded = [self] {
            AdsFB_RewardVideoController* c = self.get();
            if (!c) return;
            Log::info("RewardedVideo ad loaded.");
            c->isLoaded = true;
        };
        rewardedVideoAd->onFailed = [self](const std::string& error) {
            AdsFB_RewardVideoController* c = self.get();
            if (!c) return;
            Log::info("RewardedVideo ad failed to load with error: " + error);
            c->isLoaded = false;
            if (advanceWaterfall(c->check1, c->check2)) c->loadrewardedvideo();
            // Otherwise all three ids failed: nothing loads until the next fresh load.
        };
        rewardedVideoAd->onImpression = [] { Log::info("RewardedVideo ad logged impression."); };
        rewardedVideoAd->onClicked = [] { Log::info("RewardedVideo ad clicked."); };
        rewardedVideoAd->onComplete = [] {
            guarded([] {
                AdPeers::manager()->give_Reward();
                Log::info("RewardedVideo ad complete");
            });
        };
        rewardedVideoAd->onClosed = [] { Log::info("RewardedVideo ad Close"); };
        rewardedVideoAd->loadAd();
    });
}

bool AdsFB_RewardVideoController::ShowRewardedVideo() {
    bool shown = false;
    guarded([&] {
        if (isLoaded) {
            if (!rewardedVideoAd) throw std::logic_error("no rewarded video object");
            shown = rewardedVideoAd->show();
            if (shown) isLoaded = false;  // refused: still loaded and ready
        } else {
            LoadRewardedVideo();
        }
    });
    return shown;
}
