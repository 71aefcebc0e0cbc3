// The banner and rewarded-video half of the in-game ad manager.
#include <exception>

#include "ads/ad_guards.h"
#include "ads/ad_peers.h"
#include "ads/ad_timeline.h"
#include "ads/ads_main_manager_controller.h"
#include "platform/adnetworks/admob.h"
#include "engine/io/log.h"
#include "sdk/ad_event.h"
#include "sdk/marqel_ads.h"

using engine::Log;
using ZebAdSdk::AdEvent;
using ZebAdSdk::MarqelAds;

namespace {

// List ids matched against `mp_id` in the network configuration. They share one number space with
// the `AdType` values 0 to 2, the native lists 5 to 7 and the splash list 8, so a changed value
// walks another moment's order.
constexpr int kBannerList = 3;
constexpr int kVideoList = 4;
constexpr auto kBanner = AdSource::Format::Banner;
constexpr auto kVideo = AdSource::Format::Rewarded;

const char* truth(bool value) { return value ? "True" : "False"; }

}  // namespace

bool AdsMainManagerController::show_BannerNetwork(const std::string& name) {
    try {
        return offer(name, kBanner, true, "passed over: no banner for this name") == Offered::Shown;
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
        // The pointer is tested before the flag, here and for the smart banner, so a missing one
        // counts as not on screen.
        const bool fbOnScreen = AdsFB_BannerController::instance && AdsFB_BannerController::instance->is_fb_bannershow;
        // One banner at a time: the smart banner of the gameplay scene counts too.
        const bool smartOnScreen = AdsManagerMainMenu::bannerView && AdsManagerMainMenu::bannerView->onScreen();
        if (AdPeers::admob()->is_admobban_show || fbOnScreen || smartOnScreen) {
            AdTimeline::nothing("a banner is up already");
            return;
        }
        Log::info("No Banner Showing Calling Banner");
        AdEvent::log("First Banner");
        if (!MarqelAds::BannerAd_RoundRobin) {
            // One pass only, where interstitials get up to three: networks passed on the way were
            // told to load, and a later request can find them ready.
            if (walkList(kBannerList, &AdsMainManagerController::show_BannerNetwork)) return;
            if (!MarqelAds::AD_DisableStartApp) AdEvent::log("NotATALL Banner");
            return;
        }
        AdTimeline::selection("round robin", -1, {"admob", "fb"}, counters());
        const bool admobTurn = ban_attempt == 0;
        // A shown banner keeps the turn. From 0 with AdMob not loaded, this request starts its
        // load and sets 1; the next asks Facebook and, if that shows, `ban_attempt` stays 1.
        if (offer(admobTurn ? "admob" : "fb", kBanner, false, "") != Offered::Shown) ban_attempt = admobTurn ? 1 : 0;
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

void AdsMainManagerController::hide_Banner() {
    guarded([&] {
        AdsManagerMainMenu& admob = *AdPeers::admob();
        admob.hide_normal_banner();
        admob.hidebanner();
        if (is_facebookbaner && AdPeers::fbBanner()->is_fb_bannershow) {
            // This banner is destroyed, not just hidden, so a replacement is requested straight
            // after.
            AdPeers::fbBanner()->DestroyBanner();
            AdPeers::fbBanner()->loadbanner();
        }
    });
}

bool AdsMainManagerController::show_VideoNetwork(const std::string& name) {
    try {
        // `HeldBack` also becomes false here, so a list walk goes on to the next name even when a
        // ready video was kept back.
        return offer(name, kVideo, false, "passed over: no video for this name") == Offered::Shown;
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
    return false;
}

bool AdsMainManagerController::rewardedVideoReady() {
    bool ready = false;
    guarded([&] {
        for (AdSource* row : sources.ofFormat(kVideo))
            if (row->present() && row->ready()) ready = true;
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
        // The fixed rotation asks each network in turn within the one request.
        const std::vector<std::string> rotation{"fb", "unityad", "admob"};
        AdTimeline::selection("round robin", -1, rotation, counters());
        // With Facebook not ready and Unity Ads ready, Facebook is told to load, Unity Ads shows
        // and AdMob is not asked. No counter moves, so each request starts at Facebook again.
        for (const std::string& name : rotation)
            if (offer(name, kVideo, false, "") == Offered::Shown) return;
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

void AdsMainManagerController::give_Reward() {
    guarded([&] {
        Log::info("Manager Controller Give Reward.");
        AdEvent::log("Video Reward");
        // The reward handlers run before the refill; an exception leaving `invoke` skips the
        // refill.
        videocomplete.invoke(nullptr, nullptr);
        Request_RewardedVideoAd();
    });
}

void AdsMainManagerController::Request_RewardedVideoAd() {
    // `source` throws when a row is missing, which ends the refill before any load starts.
    AdSource& fb = source("fb", kVideo);
    AdSource& admob = source("admob", kVideo);
    const bool fbReady = fb.ready();
    const bool unityReady = source("unityad", kVideo).ready();
    const bool admobReady = admob.ready();
    Log::info(std::string("fb-") + truth(fbReady) + "Un-" + truth(unityReady) + "Ad-" + truth(admobReady));
    if (fbReady) return;
    fb.load();
    // All three readiness values were read before the first load. If only Unity Ads is ready,
    // Facebook alone loads; if none is, Facebook and AdMob both load. Unity Ads is not asked to
    // load here.
    if (!unityReady && !admobReady) admob.load();
}

// The event is static, so this drops the handlers of every screen, not just the caller's.
void AdsMainManagerController::removeall_rewardevent() { videocomplete.clear(); }
