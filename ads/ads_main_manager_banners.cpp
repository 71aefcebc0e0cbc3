// The banner and rewarded-video half of the in-game ad manager.
#include <exception>

#include "ads/ad_guards.h"
#include "ads/ad_offer.h"
#include "ads/ad_timeline.h"
#include "ads/ads_fb_banner_controller.h"
#include "ads/ads_fb_reward_video_controller.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "platform/adnetworks/admob.h"
#include "ads/ads_unity_ads_controller.h"
#include "engine/io/log.h"
#include "sdk/ad_event.h"
#include "sdk/marqel_ads.h"

using engine::Log;
using ZebAdSdk::AdEvent;
using ZebAdSdk::MarqelAds;

namespace {

constexpr int kBannerList = 3;
constexpr int kVideoList = 4;

AdsManagerMainMenu& admob() { return liveInstance(AdsManagerMainMenu::instance, "AdsManagerMainMenu"); }
AdsFB_BannerController& fbBanner() { return liveInstance(AdsFB_BannerController::instance, "AdsFB_BannerController"); }
AdsFB_RewardVideoController& fbVideo() {
    return liveInstance(AdsFB_RewardVideoController::instance, "AdsFB_RewardVideoController");
}
AdsUnityAdsController& unityAds() { return liveInstance(AdsUnityAdsController::instance, "AdsUnityAdsController"); }

const char* truth(bool value) { return value ? "True" : "False"; }

// Banners sit beside the screen's own content, so no full-screen surface holds them back.
bool bannerOffered(const char* network, bool ready) { return offerTo(network, ready, false) == Offer::Show; }

}  // namespace

bool AdsMainManagerController::show_BannerNetwork(const std::string& name) {
    try {
        if (name == "admob") {
            Log::info("show admob network");
            Log::info("admob banner called");
            if (bannerOffered("admob", is_admobbaner)) {
                AdEvent::log("ADShow Banner Admob");
                admob().show_normal_banner();
                return true;
            }
            admob().request_normal_banner();
        } else if (name == "fb") {
            Log::info("fb banner called");
            if (bannerOffered("fb", is_facebookbaner)) {
                AdEvent::log("ADShow Banner Facebook");
                fbBanner().showBanner();
                return true;
            }
            fbBanner().loadbanner();
        } else {
            AdTimeline::ask(name, false, "passed over: no banner for this name");
        }
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
    return false;
}

// The rotation alternates AdMob and Facebook: each step shows its network's banner when loaded,
// else asks it to load and hands the next request to the other network.
void AdsMainManagerController::Load_Banner_Ad() {
    const AdTimeline::Walk walk("banner request", "banner", AdTimeline::Expect::Banner);
    try {
        const bool fbOnScreen = AdsFB_BannerController::instance && AdsFB_BannerController::instance->is_fb_bannershow;
        // One banner at a time: the smart banner of the gameplay scene counts too.
        const bool smartOnScreen = AdsManagerMainMenu::bannerView && AdsManagerMainMenu::bannerView->onScreen();
        if (admob().is_admobban_show || fbOnScreen || smartOnScreen) {
            AdTimeline::nothing("a banner is up already");
            return;
        }
        Log::info("No Banner Showing Calling Banner");
        AdEvent::log("First Banner");
        if (!MarqelAds::BannerAd_RoundRobin) {
            if (walkList(kBannerList, &AdsMainManagerController::show_BannerNetwork)) return;
            if (!MarqelAds::AD_DisableStartApp) AdEvent::log("NotATALL Banner");
            return;
        }
        AdTimeline::selection("round robin", -1, {"admob", "fb"}, counters());
        if (ban_attempt == 0) {
            if (bannerOffered("admob", is_admobbaner)) {
                AdEvent::log("ADShow Banner Admob");
                admob().show_normal_banner();
            } else {
                admob().request_normal_banner();
                ban_attempt = 1;
            }
        } else {
            if (bannerOffered("fb", is_facebookbaner)) {
                AdEvent::log("ADShow Banner Facebook");
                fbBanner().showBanner();
            } else {
                fbBanner().loadbanner();
                ban_attempt = 0;
            }
        }
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

void AdsMainManagerController::hide_Banner() {
    guarded([&] {
        admob().hide_normal_banner();
        admob().hidebanner();
        if (is_facebookbaner && fbBanner().is_fb_bannershow) {
            fbBanner().DestroyBanner();
            fbBanner().loadbanner();
        }
    });
}

bool AdsMainManagerController::show_VideoNetwork(const std::string& name) {
    try {
        if (name == "admob") {
            switch (offerTo("admob", admob().check_VideoAdmob)) {
                case Offer::Show:
                    AdEvent::log("RewardVideo Admob");
                    admob().showrewardvideo();
                    return true;
                case Offer::Load: admob().request_rewardvideo(); break;
                case Offer::Hold: break;
            }
        } else if (name == "fb") {
            switch (offerTo("fb", fbVideo().isLoaded)) {
                case Offer::Show:
                    // Only a show that reached the screen counts; a refused one keeps its video.
                    if (fbVideo().ShowRewardedVideo()) {
                        AdEvent::log("RewardVideo Facebook");
                        return true;
                    }
                    break;
                case Offer::Load: fbVideo().LoadRewardedVideo(); break;
                case Offer::Hold: break;
            }
        } else if (name == "unityad") {
            if (offerTo("unityad", unityAds().is_unityrewardvideo_Available(), true, "not ready") == Offer::Show) {
                AdEvent::log("RewardVideo Unity");
                unityAds().ShowRewardedAd();
                return true;
            }
        } else {
            AdTimeline::ask(name, false, "passed over: no video for this name");
        }
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
    return false;
}

bool AdsMainManagerController::rewardedVideoReady() {
    bool ready = false;
    guarded([&] {
        const AdsManagerMainMenu* am = AdsManagerMainMenu::instance.get();
        const AdsFB_RewardVideoController* fb = AdsFB_RewardVideoController::instance.get();
        AdsUnityAdsController* unity = AdsUnityAdsController::instance.get();
        ready = (am && am->check_VideoAdmob) || (fb && fb->isLoaded) || (unity && unity->is_unityrewardvideo_Available());
    });
    return ready;
}

void AdsMainManagerController::loadReward_VideoAd() {
    const AdTimeline::Walk walk("rewarded video asked", "rewarded video", AdTimeline::Expect::FullScreen);
    try {
        AdEvent::log("First RewardVideo Call");
        if (!MarqelAds::VideoAd_RoundRobin) {
            if (walkList(kVideoList, &AdsMainManagerController::show_VideoNetwork)) return;
            if (!MarqelAds::AD_DisableStartApp) AdEvent::log("RewardVideo StartApp");
            return;
        }
        AdTimeline::selection("round robin", -1, {"fb", "unityad", "admob"}, counters());
        const Offer fb = offerTo("fb", fbVideo().isLoaded);
        if (fb == Offer::Show && fbVideo().ShowRewardedVideo()) {
            AdEvent::log("RewardVideo Facebook");
            return;
        }
        if (fb == Offer::Load) fbVideo().LoadRewardedVideo();
        if (offerTo("unityad", unityAds().is_unityrewardvideo_Available(), true, "not ready") == Offer::Show) {
            AdEvent::log("RewardVideo Unity");
            unityAds().ShowRewardedAd();
            return;
        }
        switch (offerTo("admob", admob().check_VideoAdmob)) {
            case Offer::Show:
                AdEvent::log("RewardVideo Admob");
                admob().showrewardvideo();
                break;
            case Offer::Load: admob().request_rewardvideo(); break;
            case Offer::Hold: break;
        }
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

void AdsMainManagerController::give_Reward() {
    guarded([&] {
        Log::info("Manager Controller Give Reward.");
        AdEvent::log("Video Reward");
        videocomplete.invoke(nullptr, nullptr);
        Request_RewardedVideoAd();
    });
}

void AdsMainManagerController::Request_RewardedVideoAd() {
    const bool fbReady = fbVideo().isLoaded;
    const bool unityReady = unityAds().is_unityrewardvideo_Available();
    const bool admobReady = admob().check_VideoAdmob;
    Log::info(std::string("fb-") + truth(fbReady) + "Un-" + truth(unityReady) + "Ad-" + truth(admobReady));
    if (fbReady) return;
    fbVideo().LoadRewardedVideo();
    if (!unityReady && !admobReady) admob().request_rewardvideo();
}

void AdsMainManagerController::removeall_rewardevent() { videocomplete.clear(); }
