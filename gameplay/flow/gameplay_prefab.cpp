/*
 * Prepares the gameplay scene's ads once the network check passes, and asks for the banner again
 * through the cross-button event. The subscription made in onStart is dropped in onDisable, so the
 * event does not reach a disabled component. Without a network, onStart leaves time, menu state
 * and ads alone.
 */
#include "gameplay/flow/gameplay_prefab.h"

#include "ads/ad_calling_helper.h"
#include "ads/ads_fb_interstitial_controller.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/ad_guards.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "menus/main_menu_prefab.h"

bool GameplayPrefab::startWhenOnline() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return false;
    engine::Time::setTimeScale(1);
    MainMenuPrefab::mainmenufirst = false;
    return true;
}

void GameplayPrefab::onStart() {
    if (!startWhenOnline()) return;
    AdsMainManagerController::subscribeCrossbtn(*this);
    ifPresent(AdsFBInterstitialController::instance, [](auto& fb) { fb.fb_idSelector = 2; });
    // The subscription and the panel family above apply on every platform; the banner swap below
    // is for Android.
    if (!engine::Application::isAndroid()) return;
    AdCallingHelper::HideBigBanner();
    ifPresent(AdsMainManagerController::instance, [](auto& ads) {
        ads.hide_Banner();
        ads.hide_Banner();
    });
    ifPresent(AdsManagerMainMenu::instance, [](auto& admob) { admob.request_smart_banner(); });
}

void GameplayPrefab::OnCrossBtn_loadBanner(const void*, const void*) {
    ifPresent(AdsMainManagerController::instance, [](auto& ads) {
        // While is_nativebanercheck is set, closing the ad requests no smart banner.
        if (!ads.is_nativebanercheck) ifPresent(AdsManagerMainMenu::instance, [](auto& admob) { admob.request_smart_banner(); });
    });
}

void GameplayPrefab::onDisable() { AdsMainManagerController::unsubscribeCrossbtn(*this); }
