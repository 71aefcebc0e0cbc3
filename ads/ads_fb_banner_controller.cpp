/*
 * Loads, shows and disposes an Audience Network banner view, with its loaded state kept as a flag
 * on the in-game manager. onStart() begins the first load, and the view's callbacks set or clear
 * the flag when the answer arrives. showBanner() does nothing until the flag is set.
 * DestroyBanner() clears it, so another load must succeed before a banner can be shown again.
 */
#include "ads/ads_fb_banner_controller.h"

#include <exception>
#include <stdexcept>

#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/ads_utils.h"
#include "ads/ad_guards.h"
#include "ads/ad_peers.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "platform/adnetworks/audience_network.h"
#include "sdk/ad_ids.h"

using engine::Log;

namespace {

// Looked up on every call, so a callback that arrives late uses the manager AdPeers returns then,
// not one remembered from when the load began.
AdsMainManagerController& manager() { return *AdPeers::manager(); }

}  // namespace

void AdsFB_BannerController::onCreate() {
    instance = this;
    engine::SceneObject::dontDestroyOnLoad(&object());
    setTicks(0);
}

void AdsFB_BannerController::onStart() {
    guarded([&] {
        is_fb_bannershow = false;
        // The unconditional load: the flag lives on the manager and may still be set from before
        // this controller, which would make loadbanner() return early.
        LoadBanner();
    });
}

void AdsFB_BannerController::onDestroy() {
    // Silences the view's handlers and takes it off the screen with its owner.
    guarded([&] {
        if (adView) adView->dispose();
    });
}

void AdsFB_BannerController::loadbanner() {
    guarded([&] {
        if (manager().is_facebookbaner) return;
        LoadBanner();
    });
}

void AdsFB_BannerController::LoadBanner() {
    guarded([&] {
        adView = std::make_shared<platform::AudienceNetworkAdView>(ZebAdSdk::AdIDs::FBBannerID.value_or(""),
                                                                   platform::AudienceNetworkAdView::kBannerHeight50);
        adView->registerForAdInteraction(object());
        adView->onLoaded = [] {
            guarded([] {
                Log::info("Ad view loaded.");
                manager().is_facebookbaner = true;
            });
        };
        adView->onFailed = [](const std::string& error) {
            guarded([&] {
                manager().is_facebookbaner = false;
                Log::info("Ad view failed to load with error: " + error);
            });
        };
        adView->onImpression = [] { Log::info("Ad view logged impression."); };
        adView->onClicked = [] {
            guarded([] {
                Log::info("Ad view clicked.");
                // A tap on this banner hides AdMob's banner; this view is left as it is.
                AdPeers::admob()->hidebanner();
            });
        };
        // Comes last so that the handlers are in place however soon the answer arrives.
        adView->loadAd();
    });
}

void AdsFB_BannerController::showBanner() {
    guarded([&] {
        if (!manager().is_facebookbaner) return;
        // The flag and the view are held by different objects, so one can be set without the
        // other. Throwing here leaves before is_fb_bannershow is set.
        if (!adView) throw std::logic_error("no ad view");
        Log::info("Showing facebook banner ad");
        is_fb_bannershow = true;
        float y = 0;  // TOP: the screen's top-left corner
        // y runs down from the top in the network's units, so the screen height less the banner
        // height puts the banner's lower edge on the screen's. If the height converts to 640
        // units, y is 590. Positions other than BOTTOM keep y at 0.
        if (AdPeers::bannerPositions()->GameBannerPositionObj == AdsUtils::BannerPosition::BOTTOM)
            y = platform::AudienceNetworkAdUtility::convertPixelsToUnits(static_cast<float>(engine::Application::screenHeight())) -
                platform::AudienceNetworkAdView::kBannerHeight50;
        adView->show(0, y);
    });
}

void AdsFB_BannerController::DestroyBanner() {
    guarded([&] {
        // A view that is still loading is left alone, since the flag is not yet set. After a
        // destroy, adView still points at the disposed view until the next LoadBanner() replaces
        // it; the cleared flag is what keeps showBanner() away from it.
        if (!adView || !manager().is_facebookbaner) return;
        is_fb_bannershow = false;
        manager().is_facebookbaner = false;
        adView->dispose();
    });
}
