/*
 * Runs the level's ad start only after GameplayPrefab::startWhenOnline reports a network; without
 * one it neither subscribes nor asks for an ad. The cross-button handler stays subscribed until
 * onDisable drops it.
 */
#include "gameplay/flow/level_player_prefab.h"

#include "ads/ad_load_warning.h"
#include "ads/ads_fb_interstitial_controller.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/ad_guards.h"
#include "gameplay/flow/gameplay_prefab.h"

void LevelPlayerPrefab::onStart() {
    if (!GameplayPrefab::startWhenOnline()) return;
    ifPresent(AdsFBInterstitialController::instance, [](auto& fb) { fb.fb_idSelector = 0; });
    AdsMainManagerController::subscribeCrossbtn(*this);
    AdsManagerMainMenu::IsBigBannerShowing = false;
    if (AdLoadWarning* warning = AdLoadWarning::Instance()) warning->CallAdWarning(AdsMainManagerController::AdType::GP, "level start");
}

void LevelPlayerPrefab::OnCrossBtn_loadBanner(const void*, const void*) {
    ifPresent(AdsMainManagerController::instance, [](auto& ads) {
        // The banner is loaded again only while is_nativebanercheck is off.
        if (!ads.is_nativebanercheck) ads.Load_Banner_Ad();
    });
}

void LevelPlayerPrefab::onDisable() { AdsMainManagerController::unsubscribeCrossbtn(*this); }
