// The in-game ad manager's banners and rewarded videos on the real controllers.
#include <string>

#include "ads/ads_fb_banner_controller.h"
#include "ads/ads_fb_reward_video_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/tests/ad_manager_fixture.h"
#include "platform/adnetworks/ad_networks.h"

namespace stunt::test {
namespace {

using platform::AdFormat;
using platform::AdNetwork;
using platform::AdNetworks;
using ZebAdSdk::MarqelAds;

// Drives banner and rewarded-video requests through the in-game manager and checks which networks
// are asked and where each request ends. Each test sets what the networks will fill, creates the
// manager, then sets an order list (list 3 for banners, list 4 for videos) or the round-robin
// switch before asking for an ad. Results are read from the recorded loads, the logged ad events
// and the ads on screen. Loads and events pile up during a test, so some tests clear the loads or
// take a baseline first.
TEST_F(AdManagerTest, ABannerOnScreenMakesABannerRequestDoNothing) {
    MarqelAds::AdmobFill = true;
    fill(false, true, false);
    AdsMainManagerController& manager = createManager();
    MarqelAds::setdata_orderstring(3, "admob");
    manager.Load_Banner_Ad();
    ASSERT_TRUE(AdsManagerMainMenu::instance->is_admobban_show);
    ASSERT_EQ(adEvents("First Banner"), 1);
    manager.Load_Banner_Ad();
    EXPECT_EQ(adEvents("First Banner"), 1);
    EXPECT_EQ(logged("No Banner Showing Calling Banner"), 1);
}

TEST_F(AdManagerTest, OrderedBannersAskEachNetworkToLoadThenEndInTheBuiltInBanner) {
    for (bool startAppDisabled : {false, true}) {
        MarqelAds::AdmobFill = true;
        MarqelAds::AD_DisableStartApp = startAppDisabled;
        fill(false, false, false);
        // The manager is made in the first pass only; the second pass reuses it, so just the
        // StartApp switch differs between them.
        if (!AdsMainManagerController::instance) {
            createManager();
        }
        AdsMainManagerController& manager = *AdsMainManagerController::instance;
        MarqelAds::setdata_orderstring(3, "admob,fb,applovin,unity");
        AdNetworks::clearLoads();
        // Events are not cleared between passes, so the count is taken before the request and only
        // the difference is checked below.
        const int builtIn = adEvents("NotATALL Banner");
        manager.Load_Banner_Ad();
        EXPECT_EQ(loadsOf(AdNetwork::AdMob, AdFormat::Banner), 1);
        EXPECT_EQ(loadsOf(AdNetwork::AudienceNetwork, AdFormat::Banner), 1);
        EXPECT_EQ(adEvents("NotATALL Banner") - builtIn, startAppDisabled ? 0 : 1);
        EXPECT_EQ(AdNetworks::visibleBanners(), 0);
        stepSeconds(1);
    }
}

TEST_F(AdManagerTest, HidingBannersDestroysTheFacebookBannerAndLoadsAFreshOneOffScreen) {
    fill(true, false, false);
    AdsMainManagerController& manager = createManager();
    MarqelAds::setdata_orderstring(3, "fb");
    manager.Load_Banner_Ad();
    ASSERT_TRUE(AdsFB_BannerController::instance->is_fb_bannershow);
    ASSERT_EQ(AdNetworks::visibleBanners(), 1);
    // Forgets the loads made so far, so the count after the hide covers only the replacement
    // banner.
    AdNetworks::clearLoads();

    manager.hide_Banner();
    EXPECT_FALSE(manager.is_facebookbaner);
    EXPECT_FALSE(AdsFB_BannerController::instance->is_fb_bannershow);
    EXPECT_EQ(AdNetworks::visibleBanners(), 0);
    EXPECT_EQ(loadsOf(AdNetwork::AudienceNetwork, AdFormat::Banner), 1);
    manager.hide_Banner();
    EXPECT_EQ(loadsOf(AdNetwork::AudienceNetwork, AdFormat::Banner), 1) << "twice in a row is one hide";
    // By now the replacement has been answered: the manager's flag is true again, yet nothing is
    // on screen, because a loaded banner waits for the next request.
    stepSeconds(1);
    EXPECT_TRUE(manager.is_facebookbaner);
    EXPECT_EQ(AdNetworks::visibleBanners(), 0);
}

TEST_F(AdManagerTest, AWatchedVideoRunsEverySubscriberInOrderBeforeTheNextVideoIsAsked) {
    fill(true, false, false);
    AdsMainManagerController& manager = createManager();
    MarqelAds::setdata_orderstring(4, "fb");
    std::string order;
    // Builds a subscriber that appends its own letter, plus "(late)" if the log line of the next
    // request is already there. The final "ab" therefore proves both the order and that the two
    // ran before that line was written.
    auto mark = [&](const char* who) {
        return [&order, who](const void*, const void*) {
            order += who;
            if (engine::Log::contains("fb-FalseUn-FalseAd-False")) order += "(late)";
        };
    };
    AdsMainManagerController::videocomplete.add(mark("a"));
    AdsMainManagerController::videocomplete.add(mark("b"));
    manager.loadReward_VideoAd();
    ASSERT_TRUE(AdNetworks::fullScreenShowing());
    // Ending the countdown before closing is what makes this a watched video; the second video
    // below is closed without it and adds nothing to the order.
    AdNetworks::finishCountdown();
    AdNetworks::closeFullScreen();
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(logged("fb-FalseUn-FalseAd-False"), 1);
    EXPECT_EQ(adEvents("Video Reward"), 1);

    // Skipped: no reward.
    stepSeconds(1);
    manager.loadReward_VideoAd();
    ASSERT_TRUE(AdNetworks::fullScreenShowing());
    AdNetworks::closeFullScreen();
    EXPECT_EQ(order, "ab");
}

TEST_F(AdManagerTest, AnOrderedVideoListWithNothingReadyEndsInTheBuiltInVideo) {
    fill(false, false, false);
    AdsMainManagerController& manager = createManager();
    // The list names one network and that one has no fill, so the request ends in the StartApp
    // event with nothing on full screen.
    MarqelAds::setdata_orderstring(4, "unityad");
    manager.loadReward_VideoAd();
    EXPECT_FALSE(AdNetworks::fullScreenShowing());
    EXPECT_EQ(adEvents("First RewardVideo Call"), 1);
    EXPECT_EQ(adEvents("RewardVideo StartApp"), 1);
}

TEST_F(AdManagerTest, RoundRobinVideoFallsFromFacebookToUnityAds) {
    MarqelAds::VideoAd_RoundRobin = true;
    // The third argument is the Unity Ads fill; Facebook, the first, has nothing, so the rotation
    // has to move on.
    fill(false, false, true);
    AdsMainManagerController& manager = createManager();
    AdNetworks::clearLoads();
    manager.loadReward_VideoAd();
    EXPECT_EQ(loadsOf(AdNetwork::AudienceNetwork, AdFormat::RewardedVideo), 1) << "Facebook told to load";
    EXPECT_EQ(adEvents("RewardVideo Unity"), 1);
    step();
    EXPECT_TRUE(AdNetworks::fullScreenShowing());
}

}  // namespace
}  // namespace stunt::test
