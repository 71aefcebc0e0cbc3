// The AdMob manager's three banners: the smart banner, the normal banner the in-game manager
// rotates with Facebook's, and the big banner of the native ad slots.
#include <exception>
#include "ads/ad_guards.h"
#include "ads/ad_timeline.h"
#include "ads/full_screen_gate.h"
#include <memory>
#include <string>

#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/ads_utils.h"
#include "ads/house_ads.h"
#include "engine/core/scene.h"
#include "engine/io/log.h"
#include "platform/adnetworks/admob.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"

using engine::Log;
using platform::AdmobAdPosition;
using platform::AdmobAdSize;
using platform::AdmobBannerView;
using ZebAdSdk::AdIDs;
using ZebAdSdk::MarqelAds;

namespace {

// Without the authored positions in the scene the banners take AdsUtils' own defaults.
AdmobAdPosition bannerPosition() {
    const AdsUtils* utils = AdsUtils::instance.get();
    // A null `utils` makes `top` false, so the fallback is Bottom. That has to stay in step with
    // the BOTTOM default in AdsUtils.
    const bool top = utils && utils->GameBannerPositionObj == AdsUtils::BannerPosition::TOP;
    return top ? AdmobAdPosition::Top : AdmobAdPosition::Bottom;
}

AdmobAdPosition bigBannerPosition() {
    const AdsUtils* utils = AdsUtils::instance.get();
    // LEFT is the enum's zero value but not the default: a null `utils` gives TopRight, matching
    // RIGHT in AdsUtils.
    const bool left = utils && utils->GameBIGBannerPositionObj == AdsUtils::BIGBannerPosition::LEFT;
    return left ? AdmobAdPosition::TopLeft : AdmobAdPosition::TopRight;
}

// The splash (its own ads have their turn there), a full-screen surface, or a native panel
// showing its ad.
bool otherAdOnScreen() {
    constexpr int kSplashBuildIndex = 1;
    const engine::Scene* active = engine::Scenes::active();
    if (active && active->buildIndex() == kSplashBuildIndex) return true;
    if (!fullScreenSurfaceUp().empty()) return true;
    for (const AdTimeline::Surface& s : AdTimeline::surfacesNow())
        if (s.kind == "native panel") return true;
    return false;
}

// One banner at a time: the smart banner stays off while another one is up.
bool otherBannerUp() {
    const bool smartUp = AdsManagerMainMenu::bannerView && AdsManagerMainMenu::bannerView->onScreen();
    return platform::AdNetworks::visibleBanners() > (smartUp ? 1 : 0);
}

// The big banner takes the place of the small ones.
void hideInGameBanners() {
    if (AdsMainManagerController* manager = AdsMainManagerController::instance.get()) {
        manager->hide_Banner();
        manager->hide_Banner();
    }
}

// Mirrors the normal banner's load state into the controller. The smart and big banners' callbacks
// leave `is_admobbaner` alone.
void setAdmobBannerLoaded(bool loaded) {
    if (AdsMainManagerController* manager = AdsMainManagerController::instance.get()) manager->is_admobbaner = loaded;
}

// Replaces the view in a static slot. The returned reference is good only while the slot keeps
// this view, so callers finish with it before the next request for the same slot.
AdmobBannerView& freshView(std::shared_ptr<AdmobBannerView>& slot, const std::string& unitId, AdmobAdSize size,
                           AdmobAdPosition position) {
    if (slot) slot->destroy();
    slot = std::make_shared<AdmobBannerView>(unitId, size, position);
    return *slot;
}

// The lambdas keep the bare pointers and run long after this returns, so both texts must outlive
// the view; the callers pass string literals.
void logClosedAndLeft(AdmobBannerView& view, const char* closed, const char* left) {
    view.onAdClosed = [closed] { Log::info(closed); };
    view.onAdLeftApplication = [left] { Log::info(left); };
}

}  // namespace

// ---- smart banner ----

void AdsManagerMainMenu::request_smart_banner() {
    if (!MarqelAds::AdmobFill) return;
    const AdTimeline::Walk walk("smart banner request", "banner", AdTimeline::Expect::Banner);
    if (otherBannerUp()) {
        AdTimeline::nothing("another banner is up");
        return;
    }
    AdTimeline::ask("admob", checksmartbanner, checksmartbanner ? "show asked" : "load requested");
    guarded([this] {
        if (checksmartbanner) {
            showsmartbanner();
            return;
        }
        Log::info("request to smart banner");
        AdmobBannerView& view =
            freshView(bannerView, AdIDs::AdmobBannerID.value_or(""), AdmobAdSize::SmartBanner, bannerPosition());
        const engine::Ref<AdsManagerMainMenu> self(this);
        view.onAdLoaded = [self] {
            if (!self) return;
            self->checksmartbanner = true;
            // Loaded while another banner came up: it waits off screen.
            if (otherBannerUp() && bannerView) bannerView->hide();
            Log::info("HandleAdLoaded event received.");
        };
        view.onAdFailedToLoad = [](const std::string& message) {
            Log::info("HandleFailedToReceiveAd event received with message: " + message);
        };
        logClosedAndLeft(view, "HandleAdClosed event received", "HandleAdLeftApplication event received");
        view.loadAd({});
    });
}

void AdsManagerMainMenu::showsmartbanner() {
    if (!MarqelAds::AdmobFill) return;
    guarded([this] {
        // Both tests count: the flag belongs to this manager, while the view is static and may
        // have been made by an earlier one.
        if (checksmartbanner && bannerView) bannerView->show();
    });
}

void AdsManagerMainMenu::hidebanner() {
    if (!MarqelAds::AdmobFill) return;
    guarded([] {
        // The loaded flag is kept, so a later showsmartbanner brings the same view back without a
        // new load.
        if (bannerView) bannerView->hide();
    });
}

// ---- normal banner ----

void AdsManagerMainMenu::request_normal_banner() {
    if (!MarqelAds::AdmobFill) return;
    guarded([this] {
        if (checknormalbanner) {
            show_normal_banner();
            return;
        }
        Log::info("request to normal banner");
        AdmobBannerView& view =
            freshView(nml_bannerView, AdIDs::AdmobNormalBannerID.value_or(""), AdmobAdSize::Banner, bannerPosition());
        const engine::Ref<AdsManagerMainMenu> self(this);
        view.onAdLoaded = [self] {
            if (!self) return;
            guarded([&] {
                // The video this shows by itself waits while another ad has the screen.
                if (MarqelAds::AdmobFill && rewardBasedVideo && rewardBasedVideo->isLoaded() && !otherAdOnScreen()) {
                    rewardBasedVideo->show();
                    self->check_VideoAdmob = rewardBasedVideo->isLoaded();
                }
                self->checknormalbanner = true;
                setAdmobBannerLoaded(true);
                // Loaded ahead of time: it stays off screen until a show is asked for.
                if (!self->is_admobban_show) self->hide_normal_banner();
                Log::info("HandleAdLoaded event received.");
            });
        };
        view.onAdFailedToLoad = [self](const std::string& message) {
            if (!self) return;
            self->checknormalbanner = false;
            setAdmobBannerLoaded(false);
            self->hide_normal_banner();
            Log::info("HandleFailedToReceiveAd event received with message: " + message);
        };
        logClosedAndLeft(view, "HandleAdClosed event received", "HandleAdLeftApplication event received");
        view.loadAd({});
    });
}

void AdsManagerMainMenu::show_normal_banner() {
    if (!MarqelAds::AdmobFill) return;
    guarded([this] {
        // A show asked for before the load has finished is not remembered: `is_admobban_show`
        // stays false and the load handler then hides the banner.
        if (!checknormalbanner) return;
        is_admobban_show = true;
        if (nml_bannerView) nml_bannerView->show();
    });
}

void AdsManagerMainMenu::hide_normal_banner() {
    if (!MarqelAds::AdmobFill) return;
    guarded([this] {
        // Only the wish to show is cleared. `checknormalbanner` stays set, so the next show needs
        // no new load.
        is_admobban_show = false;
        if (nml_bannerView) nml_bannerView->hide();
    });
}

// ---- big banner ----

void AdsManagerMainMenu::request_Big_banner(const std::string& bannerKey) {
    if (!MarqelAds::AdmobFill) return;
    guarded([this, &bannerKey] {
        if (checkbigbanner) {
            show_Big_banner();
            return;
        }
        Log::info("request to big banner");
        AdmobBannerView& view = freshView(big_bannerView, bannerKey, AdmobAdSize::MediumRectangle, bigBannerPosition());
        const engine::Ref<AdsManagerMainMenu> self(this);
        view.onAdLoaded = [self] {
            if (!self) return;
            self->checkbigbanner = true;
            IsBigBannerShowing = true;
            hideInGameBanners();
            Log::info("BigHandleAdLoaded event received.");
        };
        view.onAdFailedToLoad = [self](const std::string& message) {
            if (!self) return;
            self->checkbigbanner = false;
            // The native ad panel takes the slot back: its house content when its own request
            // failed already, else its native request (run here, the panel may be waiting).
            HouseAds::onBigBannerFailed(*self);
            Log::info("BigHandleFailedToReceiveAd event received with message: " + message);
        };
        logClosedAndLeft(view, "BigHandleAdClosed event received", "BigHandleAdLeftApplication event received");
        view.loadAd({});
    });
}

void AdsManagerMainMenu::show_Big_banner() {
    guarded([this] {
        IsBigBannerShowing = true;
        // With nothing loaded the small banners stay up; they give way only when the big one can
        // take their place.
        if (!checkbigbanner) return;
        hideInGameBanners();
        if (big_bannerView) big_bannerView->show();
    });
}

void AdsManagerMainMenu::hide_Big_banner() {
    guarded([] {
        Log::info("hide big banner");
        // `checkbigbanner` is kept, so a later request or show reuses this view.
        if (big_bannerView) big_bannerView->hide();
    });
}
