/*
 * Starts Unity Ads and drives one banner placement through load, show and hide. Showing does not
 * depend on a load having finished: a routine waits until the placement is ready. unitybannershow
 * follows what was asked for, while the manager's is_unitybanner is set by the library's show
 * callback and cleared when a load fails.
 */
#include "ads/unity_banner.h"

#include <exception>

#include "ads/ads_main_manager_controller.h"
#include "ads/ad_guards.h"
#include "ads/ad_peers.h"
#include "engine/io/log.h"
#include "platform/adnetworks/unity_ads.h"
#include "sdk/ad_ids.h"

using engine::Log;
using platform::UnityAds;
using platform::UnityAdsBanner;

namespace {

AdsMainManagerController& manager() { return *AdPeers::manager(); }

}  // namespace

// Lives with its scene: it does not mark its object to survive loads.
void UnityBanner::onStart() {
    setTicks(0);
    guarded([&] {
        unitybannershow = false;
        BannerAds_ins = this;
        UnityAds::initialize(ZebAdSdk::AdIDs::UnityAdID.value_or(""), false);
    });
}

void UnityBanner::LoadBanner() {
    guarded([] {
        UnityAdsBanner::load(
            kPlacement, [] { Log::info("unityBannerLoad"); },
            [](const std::string&) {
                // This callback can run after LoadBanner has returned, out of reach of the outer
                // guard, so it needs its own.
                guarded([] {
                    Log::info("unityBannerLoad error");
                    manager().is_unitybanner = false;
                });
            });
    });
}

void UnityBanner::ShowUnityBanner() {
    guarded([&] {
        unitybannershow = true;
        startRoutine(showWhenReady());
    });
}

// Readiness is tested before the first wait, so a ready placement shows without delay; otherwise
// it is asked again every half second.
engine::Routine UnityBanner::showWhenReady() {
    while (!UnityAds::isReady(kPlacement)) co_await engine::WaitSeconds(0.5f);
    UnityAdsBanner::show(
        kPlacement,
        [] {
            guarded([] {
                Log::info("unityBannerShow");
                manager().is_unitybanner = true;
            });
        },
        [] { Log::info("unityBannerhide"); });
}

void UnityBanner::HideBanner() {
    guarded([&] {
        unitybannershow = false;
        UnityAdsBanner::hide(false);
    });
}
