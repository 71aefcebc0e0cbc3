// Life cycle, interstitial and rewarded video of the AdMob manager (the banners are in
// ads_manager_main_menu_banners.cpp).
#include "ads/ads_manager_main_menu.h"

#include <exception>

#include "ads/ads_main_manager_controller.h"
#include "ads/ad_guards.h"
#include "ads/ad_peers.h"
#include "ads/placement_waterfall.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "platform/adnetworks/admob.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"

using engine::Log;
using ZebAdSdk::AdIDs;
using ZebAdSdk::MarqelAds;

void AdsManagerMainMenu::onCreate() {
    // Published at once: the splash asks for an interstitial right after creating this object.
    instance = this;
    engine::SceneObject::dontDestroyOnLoad(&object());
    setTicks(0);
}

// The first loads wait for the first frame, so the components created alongside (the banner
// positions, the in-game manager) are in place. An interstitial the splash asked for meanwhile is
// replaced by a fresh load of the same id.
void AdsManagerMainMenu::onStart() {
    is_admobban_show = false;
    check_interestitialAdmob = false;
    check_VideoAdmob = false;
    request_rewardvideo();
    request_interestitial();
    request_normal_banner();
}

// The ad objects are statics: the live manager releases them while the ad library still runs,
// instead of leaving them to process exit, after the library's own state is gone.
void AdsManagerMainMenu::onDestroy() {
    if (instance.get() != this) return;  // a newer manager owns them
    for (std::shared_ptr<platform::AdmobBannerView>* view : {&bannerView, &nml_bannerView, &big_bannerView}) {
        if (*view) (*view)->destroy();
        view->reset();
    }
    if (InterstitialView) InterstitialView->destroy();
    InterstitialView.reset();
}

// ---- interstitial ----

void AdsManagerMainMenu::request_interestitial() {
    if (!MarqelAds::AdmobFill) return;
    check1 = true;
    check2 = true;
    Request_AdmobInterestitial();
}

void AdsManagerMainMenu::Request_AdmobInterestitial() {
    try {
        if (check_interestitialAdmob) return;
        if (InterstitialView) InterstitialView->destroy();
        // Fallback order custom, high, main; a load from request_interestitial starts at the main id.
        const ZebAdSdk::NString& id =
            waterfallId(check1, check2, AdIDs::AdmobInter_CustomID, AdIDs::AdmobInter_HighID, AdIDs::AdmobInterID);
        InterstitialView = std::make_shared<platform::AdmobInterstitial>(id.value_or(""));
        const engine::Ref<AdsManagerMainMenu> self(this);
        InterstitialView->onAdLoaded = [self] {
            if (!self) return;
            self->check_interestitialAdmob = true;
            Log::info("Interstitial_HandleAdLoaded event received.");
        };
        InterstitialView->onAdFailedToLoad = [self](const std::string&) {
            if (!self) return;
            self->check_interestitialAdmob = false;
            if (advanceWaterfall(self->check1, self->check2)) self->Request_AdmobInterestitial();
        };
        InterstitialView->onAdOpening = [self] {
            if (!self) return;
            self->check_interestitialAdmob = false;
            Log::info("Interestital_HandleAdClosing event received");
        };
        InterstitialView->onAdClosed = [] { Log::info("Interstitial_HandleAdClosed event received"); };
        InterstitialView->loadAd({});
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

void AdsManagerMainMenu::show_interestitial() {
    try {
        Log::info("show Admob interestitial");
        if (!check_interestitialAdmob) return;
        if (InterstitialView) InterstitialView->show();
        check_interestitialAdmob = false;
        request_interestitial();
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

// ---- rewarded video ----

void AdsManagerMainMenu::request_rewardvideo() {
    if (!MarqelAds::AdmobFill) return;
    try {
        if (check_VideoAdmob) return;
        rewardBasedVideo = &platform::AdmobRewardedVideo::instance();
        // The video object is shared and lives on: its handlers are set once.
        if (!videoHandlersAttached_) {
            videoHandlersAttached_ = true;
            const engine::Ref<AdsManagerMainMenu> self(this);
            rewardBasedVideo->onAdLoaded = [self] {
                Log::info("onvideo load");
                if (self) self->check_VideoAdmob = true;
            };
            rewardBasedVideo->onAdFailedToLoad = [self](const std::string&) {
                Log::info("onvideo failedtoload");
                if (self) self->check_VideoAdmob = false;
            };
            rewardBasedVideo->onAdOpening = [] { Log::info("onvideo adopened"); };
            rewardBasedVideo->onAdRewarded = [](const std::string&, double) {
                Log::info("onvideo give reward");
                try {
                    AdPeers::manager()->give_Reward();
                } catch (const std::exception&) {
                    Log::error("Ads Not Initialized");
                }
            };
        }
        rewardBasedVideo->loadAd({}, AdIDs::AdmobVideoID.value_or(""));
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

void AdsManagerMainMenu::showrewardvideo() {
    if (!MarqelAds::AdmobFill) return;
    try {
        if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) return;
        rewardBasedVideo->show();
        // A video refused because another full-screen ad is up stays loaded and ready.
        check_VideoAdmob = rewardBasedVideo->isLoaded();
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

bool AdsManagerMainMenu::getisrewardvideoavailable() {
    try {
        return rewardBasedVideo && rewardBasedVideo->isLoaded();
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
    return false;
}
