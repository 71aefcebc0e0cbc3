#pragma once
// The long-lived ad-manager object as the splash makes it, on the emulated networks, with fill
// rules chosen per test. Frames are 0.1 s; network answers take 0.5 s.
#include <algorithm>
#include <utility>
#include <string>

#include "ads/ads_main_manager_controller.h"
#include "assets/scenes/game_scenes.h"
#include "engine/core/templates.h"
#include "engine/io/log.h"
#include "platform/adnetworks/ad_networks.h"
#include "platform/analytics/analytics_recorder.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {

class AdManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setFrameSeconds(0.1);
        bootWithEmptyScene();
        registerAdTemplates();
        using ZebAdSdk::AdIDs;
        const std::pair<ZebAdSdk::NString*, const char*> ids[] = {
            {&AdIDs::FBInter_CustomID, "fb-inter-custom"}, {&AdIDs::FBInterID, "fb-inter"},
            {&AdIDs::FBInter_AllID, "fb-inter-all"},       {&AdIDs::FBVideoID_Custom, "fb-video-custom"},
            {&AdIDs::FBVideoID, "fb-video"},               {&AdIDs::FBVideoID_All, "fb-video-all"},
            {&AdIDs::FBBannerID, "fb-banner"},             {&AdIDs::AdmobBannerID, "admob-smart"},
            {&AdIDs::AdmobNormalBannerID, "admob-banner"}, {&AdIDs::AdmobBigBannerID, "admob-big"},
            {&AdIDs::AdmobInterID, "admob-inter"},         {&AdIDs::AdmobVideoID, "admob-video"},
            {&AdIDs::UnityAdID, "unity-game"},
        };
        for (const auto& [id, value] : ids) *id = value;
    }

    // Which networks fill, before the manager object exists (its controllers load at once).
    static void fill(bool fb, bool admob, bool unity) {
        platform::AdNetworks::setRule(platform::AdNetwork::AudienceNetwork, {fb, "No fill", 0.5});
        platform::AdNetworks::setRule(platform::AdNetwork::AdMob, {admob, "No fill", 0.5});
        platform::AdNetworks::setRule(platform::AdNetwork::UnityAds, {unity, "No fill", 0.5});
    }
    // Creates the ad-manager object and lets the first loads come back.
    AdsMainManagerController& createManager(double settleSeconds = 2.0) {
        engine::Templates::instantiate("AdManager");
        stepSeconds(settleSeconds);
        // The rewarded video the AdMob banner's load may show by itself is closed, as a player would.
        platform::AdNetworks::closeFullScreen();
        return *AdsMainManagerController::instance;
    }
    static int logged(const std::string& line) { return engine::Log::count(line); }
    // Ad events go to Flurry whether or not the Facebook SDK is up.
    static int adEvents(const std::string& name) {
        const auto& events = platform::AnalyticsRecorder::events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const platform::AnalyticsEvent& e) {
            return e.service == "Flurry" && e.name == name;
        }));
    }
    static int loadsOf(platform::AdNetwork network, platform::AdFormat format) {
        const auto& loads = platform::AdNetworks::loads();
        return static_cast<int>(std::count_if(loads.begin(), loads.end(), [&](const platform::AdNetworks::LoadRecord& r) {
            return r.network == network && r.format == format;
        }));
    }
};

}  // namespace stunt::test
