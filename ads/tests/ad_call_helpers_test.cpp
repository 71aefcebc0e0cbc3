// The screens' way to the ad manager: the "ad loading" overlay, the delayed request in real time,
// the big-banner hide and the watch-video button.
#include <string>

#include "ads/ad_calling_helper.h"
#include "ads/ad_load_warning.h"
#include "ads/ads_fb_reward_video_controller.h"
#include "ads/tests/ad_manager_fixture.h"
#include "ads/watch_video_caller.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "platform/adnetworks/ad_networks.h"
#include "sdk/ad_ids.h"

namespace stunt::test {
namespace {

using platform::AdNetworks;
using ZebAdSdk::AdIDs;
using ZebAdSdk::MarqelAds;
using AdType = AdsMainManagerController::AdType;

// Logged when a delayed request is really made, so counting it tells requests from mere calls to
// the overlay.
constexpr const char* kGpRequest = "*************Load_Instertitial from Helper  GP  **************";

TEST_F(AdManagerTest, AMomentShowsTheOverlayAndAsksTheManagerAfterTheDelayInRealTime) {
    fill(true, false, false);
    createManager();
    MarqelAds::setdata_orderstring(1, "fb");
    // With game time stopped, a delay counted in scaled time would never end and the request
    // counts below would stay at 0.
    engine::Time::setTimeScale(0);  // a popup holds the game
    AdLoadWarning* warning = AdLoadWarning::Instance();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(logged("Null"), 1);
    EXPECT_EQ(AdLoadWarning::Instance(), warning) << "one overlay per scene";

    warning->CallAdWarning(AdType::GP);
    warning->CallAdWarning(AdType::GP);
    EXPECT_TRUE(warning->object().activeSelf());
    EXPECT_EQ(warning->LoadType, AdType::GP);
    // Both events are recorded at the call itself, before any request has gone out.
    EXPECT_EQ(adEvents("Direct Ad Calling Without Mopub"), 2);
    // Together the two steps bracket the delay: nothing is requested by 0.9 seconds, and both
    // requests are out by 1.1.
    stepSeconds(0.9);
    EXPECT_EQ(logged(kGpRequest), 0);
    stepSeconds(0.2);
    EXPECT_EQ(logged(kGpRequest), 2) << "asked twice within the delay: two requests";
    // The first shows Facebook; the second finds its next ad still loading and walks on.
    EXPECT_EQ(logged("facebook Func Called . . . . ."), 1 + 3);
    EXPECT_TRUE(AdNetworks::fullScreenShowing());
    stepSeconds(1);
    EXPECT_FALSE(warning->object().activeSelf()) << "the overlay hides itself";
}

TEST_F(AdManagerTest, ADelayThatIsNotANumberRequestsNothing) {
    createManager();
    // Set after the manager is made and before the overlay is called, so the call meets text it
    // cannot turn into a number. The call is still logged, but the wait never completes.
    AdIDs::AdDelayValue = "soon";
    AdLoadWarning::Instance()->CallAdWarning(AdType::SELECTION);
    stepSeconds(2);
    EXPECT_EQ(logged("*************AdCalled**************"), 1);
    EXPECT_EQ(logged("Ad delay \"soon\" is not a number: no ad requested"), 1);
    EXPECT_EQ(logged("*************WaitForSecondsRealtime Completed for ad**************"), 0);
}

// createManager() is left out on purpose here: without the ad-manager object there is no calling
// helper to take the request.
TEST_F(AdManagerTest, WithoutACallingHelperTheMomentIsLoggedAsNotInitialized) {
    AdLoadWarning::Instance()->CallAdWarning(AdType::EXIT);
    stepSeconds(2);
    EXPECT_EQ(logged("Ads Not Initialized"), 1);
    EXPECT_EQ(logged("*************ShowAd**************"), 0);
}

TEST_F(AdManagerTest, HidingTheBigBannerWithoutOneOnlyClearsThePanelFlag) {
    createManager();
    AdCallingHelper::PanelActivate = true;
    AdCallingHelper::HideBigBanner();
    EXPECT_FALSE(AdCallingHelper::PanelActivate);
    // hide_Big_banner logs this line before it looks at the view, so a count of 0 proves that the
    // manager's hide was not called at all.
    EXPECT_EQ(logged("hide big banner"), 0);
}

TEST_F(AdManagerTest, EachVideoWatchedToTheEndAddsToTheEarningsAndPaysTheWallet) {
    fill(true, false, false);
    createManager();
    MarqelAds::setdata_orderstring(4, "fb");
    // Both balances start above zero, so a payment that overwrote them instead of adding would
    // show.
    engine::Prefs::setInt("TotalEarning", 5000);  // earned before, by another button
    engine::Prefs::setInt("TotalCoins", 250);
    auto* button = engine::SceneObject::create("WatchVideo")->addComponent<WatchVideoCaller>();
    // The numbers are the totals expected after each watch. A finished video adds 100 to both:
    // 5000 becomes 5100 and then 5200, 250 becomes 350 and then 450. The third is skipped and
    // changes neither.
    struct Watch { bool toTheEnd; int earning, coins; };
    for (const Watch& w : {Watch{true, 5100, 350}, Watch{true, 5200, 450}, Watch{false, 5200, 450}}) {
        SCOPED_TRACE(w.coins);
        // Showing uses up the loaded video, so each pass waits for the next one before pressing
        // the button.
        ASSERT_TRUE(runUntil([] { return AdsFB_RewardVideoController::instance->isLoaded; }, 5)) << "the next video loads";
        button->showvideo();
        ASSERT_TRUE(AdNetworks::fullScreenShowing());
        if (w.toTheEnd) AdNetworks::finishCountdown();
        AdNetworks::closeFullScreen();  // skipped when the countdown had not finished
        EXPECT_EQ(engine::Prefs::getInt("TotalEarning"), w.earning);
        EXPECT_EQ(engine::Prefs::getInt("TotalCoins"), w.coins);
    }
    // Two finished videos at 100 each; the 5000 earned before and the skipped video are not part
    // of this button's own sum.
    EXPECT_EQ(button->rewardamount, 200);
    // Three asks leave one subscriber. If they piled up, a single finished video would run several
    // handlers and could pay more than once.
    EXPECT_EQ(AdsMainManagerController::videocomplete.count(), 1) << "each ask clears the earlier subscription";
}

}  // namespace
}  // namespace stunt::test
