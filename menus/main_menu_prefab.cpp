/*
 * Sets up the ads when the main menu starts and keeps its banner requested while the menu lives.
 * onStart subscribes to the ads manager's cross-button event, whose handler asks for the banner
 * again, and onDisable ends that subscription. The static mainmenufirst carries over from one menu
 * visit to the next and decides whether a start also asks for the interstitial.
 */
#include "menus/main_menu_prefab.h"

#include "ads/ad_calling_helper.h"
#include "ads/ad_guards.h"
#include "ads/ad_load_warning.h"
#include "ads/ads_fb_interstitial_controller.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "promo/native_ad_panel.h"

using AdType = AdsMainManagerController::AdType;

void MainMenuPrefab::onStart() {
    // Leaves before mainmenufirst is cleared, so an offline start does not use up the first visit.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    NativeAdTest::native_Start = true;
    AdCallingHelper::HideBigBanner();
    ifPresent(AdsMainManagerController::instance, [](AdsMainManagerController& ads) {
        ads.hide_Banner();
        ads.hide_Banner();
    });
    AdsMainManagerController::subscribeCrossbtn(*this);
    engine::Time::setTimeScale(1);
    if (!mainmenufirst) {
        ifPresent(AdsFBInterstitialController::instance, [](auto& fb) { fb.fb_idSelector = 0; });
        ifPresent(AdsManagerMainMenu::instance, [](auto& admob) { admob.hidebanner(); });
        AdsManagerMainMenu::IsBigBannerShowing = false;
        if (AdLoadWarning* warning = AdLoadWarning::Instance()) warning->CallAdWarning(AdType::SELECTION, "home");
    }
    ifPresent(AdsMainManagerController::instance, [](auto& ads) { ads.Load_Banner_Ad(); });
    // Cleared last because the check above still needs the old value.
    mainmenufirst = false;
}

void MainMenuPrefab::OnCrossBtn_loadBanner(const void*, const void*) {
    ifPresent(AdsMainManagerController::instance, [](auto& ads) {
        if (!ads.is_nativebanercheck) ads.Load_Banner_Ad();
    });
}

void MainMenuPrefab::onDisable() { AdsMainManagerController::unsubscribeCrossbtn(*this); }
