#include "promo/full_inster_image_controller.h"

#include "ads/ad_calling_helper.h"
#include "ads/ad_guards.h"
#include "ads/ad_peers.h"
#include "ads/ad_timeline.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "engine/core/application.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/ui/image.h"
#include "platform/adnetworks/ad_networks.h"
#include "promo/full_inster_image_saver.h"
#include "promo/native_ad_panel.h"
#include "promo/picture_cache.h"
#include "sdk/a_game_utils.h"
#include "sdk/marqel_ads.h"
#include "sdk/splash_screen.h"

using engine::Log;
using ZebAdSdk::AGameUtils;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::NString;
using ZebAdSdk::SplashScreen;

namespace {

// Closing or tapping the house ad hands on to the splash's next ad: its native ad once the
// splash interstitial has had its turn (or is switched off), else the splash interstitial.
void startAppHandOff() {
    guarded([] {
        if (MarqelAds::AD_DisableStartApp || SplashScreen::StartAppCalled) {
            if (SplashScreen::fbNativeCalled) return;
            SplashScreen::fbNativeCalled = true;
            checked(SplashScreen::instance())->laodfbantivead();
        } else {
            SplashScreen::StartAppCalled = true;
            checked(SplashScreen::instance())->ShowStartFun();
        }
    });
}

// The big banner was hidden for the house ad; it comes back where a panel still wants it.
// A native panel that asked for its ad while this one was up gets it now.
// The panel whose request waited for this ad asks now, as it would have: also when it never got
// to set PanelActivate (its request is what sets it, and the pause had cleared it).
void resumeHeldBackNative() {
    if (!NativeAdTest::nativeShowing) return;
    ifPresent(NativeAdTest::native_ins, [](NativeAdTest& panel) {
        const bool stillUp = NativeAdTest::IsPanelShowing && panel.object().activeInHierarchy();
        if (AdCallingHelper::PanelActivate || stillUp) panel.showfbNative();
    });
}

void showBigBannerAgain() {
    guarded([] {
        if (AdsManagerMainMenu::IsBigBannerShowing && AdCallingHelper::PanelActivate)
            AdPeers::admob()->show_Big_banner();
    });
}

void unloadOverlay() { engine::Scenes::unloadAsync(FullInster_ImageController::kOverlayBuildIndex); }

}  // namespace

void FullInster_ImageController::onStart() {
    temp_addpackage = "";
    // Unattended runs close house ads like the networks' ones.
    if (const double seconds = platform::AdNetworks::autoCloseSeconds(); seconds > 0)
        invokeRealtime(static_cast<float>(seconds), [this] {
            AdTimeline::closing("picture house ad", "closed by itself");
            on_CloseButton();
        });
    guarded([] {
        if (AdsManagerMainMenu::IsBigBannerShowing)
            AdPeers::admob()->hide_Big_banner();
        AdPeers::manager()->hide_Banner();
    });
    const float scale = isLoadingScene ? 0.8f : 1.0f;
    isLoadingScene = false;
    transform().setLocalScale(engine::Vec3{scale, scale, scale});

    guarded([this] {
        const FuLLInster_ImageSaver& saver = *checked(FuLLInster_ImageSaver::instance);
        const auto& list = MarqelAds::arlistfullinster;
        const int index = saver.is_firstAvailable ? saver.entryToShow() : -1;
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
        url = list[static_cast<std::size_t>(index)];
        temp_addpackage = MarqelAds::GetProductName(url).value_or("");
        startRoutine(showPicture(url, temp_addpackage));
    });
}

engine::Routine FullInster_ImageController::showPicture(std::string address, std::string packageId) {
    auto picture = std::make_shared<PictureCache::Result>();
    engine::Routine fetching = PictureCache::fetch(address, packageId, fullinster_key, true, picture);
    co_await std::move(fetching);
    if (!picture->ok) {
        if (picture->downloadFailed) Log::info("this run");
        else Log::warning("Full-screen house ad of " + packageId + " not shown: " + picture->problem);
        hidePicture();
        co_return;
    }
    HomeadIsShowing = true;
    display(picture->texture);
}

void FullInster_ImageController::display(const std::shared_ptr<engine::Texture>& texture) {
    // The engine draws 2D pictures through UI images only, so an Image is the one target.
    engine::Image* image = getComponent<engine::Image>();
    if (!image) return;
    image->setEnabled(true);
    tempaddsprite = engine::Sprite::create(
        texture, engine::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
        0.5f, 0.5f, 128.0f);
    image->sprite = tempaddsprite;
}

void FullInster_ImageController::hidePicture() { object().setActive(false); }

void FullInster_ImageController::on_CloseButton() {
    engine::Time::setTimeScale(1);
    HomeadIsShowing = false;
    startAppHandOff();
    resumeHeldBackNative();
    guarded([] {
        AdPeers::manager()->raise_fullinster_crossbtn_Event();
    });
    showBigBannerAgain();
    unloadOverlay();
}

void FullInster_ImageController::on_ClickAdButton() {
    startAppHandOff();
    HomeadIsShowing = false;
    resumeHeldBackNative();
    engine::Time::setTimeScale(1);
    engine::Application::openURL(AGameUtils::storeDetailsAddress(temp_addpackage));
    showBigBannerAgain();
    unloadOverlay();
}
