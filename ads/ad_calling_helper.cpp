/*
 * Carries an interstitial request across a wait: ShowAd starts a routine with the current timeline
 * record's id, and the routine parses the delay, waits, then calls the manager's loader for the
 * type. Failures end as a log line, and in the routine also as a reason on the record.
 */
#include "ads/ad_calling_helper.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "ads/ad_guards.h"
#include "ads/ad_peers.h"
#include "ads/ad_timeline.h"
#include "ads/ads_manager_main_menu.h"
#include "engine/io/log.h"
#include "sdk/ad_event.h"
#include "sdk/ad_ids.h"

using engine::Log;

void AdCallingHelper::onCreate() {
    AdCallingHelper_ins = this;
    setTicks(0);
}

void AdCallingHelper::ShowAd(AdsMainManagerController::AdType order) {
    guarded([&] {
        Log::info("*************ShowAd**************");
        // The id is read now because the caller's Scope has ended by the time the wait is over.
        startRoutine(delayedRequest(order, AdTimeline::current()));
    });
}

engine::Routine AdCallingHelper::delayedRequest(AdsMainManagerController::AdType order, int moment) {
    Log::info("*************AdCalled**************");
    const std::string delayText = ZebAdSdk::AdIDs::AdDelayValue.value_or("");
    float delay = 0;
    try {
        std::size_t used = 0;
        delay = std::stof(delayText, &used);
        // stof stops at the first character it can't use: "5s" gives 5 with used 1 against size 2,
        // so it is rejected. An empty text throws in stof itself.
        if (used != delayText.size()) throw std::invalid_argument("trailing text");
    } catch (const std::exception&) {
        Log::error("Ad delay \"" + delayText + "\" is not a number: no ad requested");
        AdTimeline::nothing("the ad delay \"" + delayText + "\" is not a number", moment);
        co_return;
    }
    co_await engine::WaitRealSeconds(delay);
    Log::info("*************WaitForSecondsRealtime Completed for ad**************");
    ZebAdSdk::AdEvent::log("Direct Ad Calling Without Mopub");
    Log::info(std::string("*************Load_Instertitial from Helper  ") + AdsMainManagerController::adTypeName(order) +
              "  **************");
    // Declared outside the try so that the record is still current in the catch below, where
    // nothing() is called without an id.
    const AdTimeline::Scope scope(moment);
    try {
        AdsMainManagerController& manager = *AdPeers::manager();
        switch (order) {
            case AdsMainManagerController::AdType::EXIT: manager.Load_Instertitial(); break;
            case AdsMainManagerController::AdType::SELECTION: manager.Load_Instertitial_Selection_Ad(); break;
            case AdsMainManagerController::AdType::GP: manager.Load_Instertitial_GP_Ad(); break;
        }
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
        AdTimeline::nothing("the in-game ad manager is not present");
    }
}

void AdCallingHelper::HideBigBanner() {
    guarded([&] {
        if (AdsManagerMainMenu::big_bannerView)
            AdPeers::admob()->hide_Big_banner();
        PanelActivate = false;
    });
}
