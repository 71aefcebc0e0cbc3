// The Unity Ads controllers against the emulated library: start-up, shows that wait for their
// placement in game time, how a rewarded video ended, and the banner's load, show and hide.
#include <string>
#include <vector>

#include "ads/ads_fb_reward_video_controller.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/ads_unity_ads_controller.h"
#include "ads/ads_utils.h"
#include "ads/unity_banner.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "platform/adnetworks/ad_networks.h"
#include "platform/adnetworks/unity_ads.h"
#include "sdk/ad_ids.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {
namespace {

using engine::Log;
using platform::AdNetwork;
using platform::AdNetworks;
using platform::UnityAds;

class UnityAdsControllersTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // At 0.1 s a frame, step(10) is one second of game time; the step counts in the tests
        // below are chosen against that.
        setFrameSeconds(0.1);
        bootWithEmptyScene();
        setFill(true);
        // Set before a controller or banner starts, because UnityBanner reads this ID in onStart
        // when it initialises the library.
        ZebAdSdk::AdIDs::UnityAdID = "1234";
    }

    static void setFill(bool fill) { AdNetworks::setRule(AdNetwork::UnityAds, {fill, "No fill", 0.3}); }

    // The long-lived ad object: the in-game manager with the video networks its reward step asks.
    AdsUnityAdsController* adObject() {
        // The banner tests ignore the returned controller and call this for the manager, which
        // UnityBanner's callbacks reach through AdsMainManagerController::instance.
        engine::SceneObject* o = engine::SceneObject::create("AdManager");
        o->addComponent<AdsUtils>();
        o->addComponent<AdsMainManagerController>();
        o->addComponent<AdsManagerMainMenu>();
        o->addComponent<AdsFB_RewardVideoController>();
        return o->addComponent<AdsUnityAdsController>();
    }

    // The first captured line equal to `first` and the one logged right after it.
    static std::vector<std::string> twoLinesFrom(const std::string& first) {
        // While `out` is empty only an exact match can enter; after that whatever comes next is
        // taken, up to two lines. The result is empty if `first` was never logged, and comparing
        // both lines also proves that nothing was logged between them.
        std::vector<std::string> out;
        for (const engine::LogEntry& e : Log::captured())
            if (out.size() < 2 && (!out.empty() || e.message == first)) out.push_back(e.message);
        return out;
    }
};

TEST_F(UnityAdsControllersTest, InitialisesTheLibraryOnlyOnSupportedPlatforms) {
    // Desktop first: once initialised, the library stays so for the process.
    for (engine::Platform p : {engine::Platform::LinuxPlayer, engine::Platform::Android}) {
        // The platform has to be in place before the component exists, since its start-up decides
        // whether to initialise.
        engine::Application::setPlatform(p);
        engine::SceneObject::create("Unity")->addComponent<AdsUnityAdsController>();
        step(1);
        const bool supported = p == engine::Platform::Android;
        EXPECT_EQ(UnityAds::isInitialized(), supported);
        EXPECT_EQ(Log::contains("******************initialize*********************"), supported);
    }
}

TEST_F(UnityAdsControllersTest, InterstitialWaitsInGameTimeForItsPlacementThenShowsOnce) {
    // Replaces the fill from SetUp, so the request below finds nothing to show and its routine is
    // left waiting.
    setFill(false);
    AdsUnityAdsController* unity = adObject();
    step(1);
    unity->show_interestAd();
    EXPECT_TRUE(Log::contains("show unity interestitial"));
    // Two seconds of waiting without fill must neither make the placement ready nor open an ad.
    step(20);
    EXPECT_FALSE(unity->is_unityadready());
    EXPECT_FALSE(AdNetworks::fullScreenShowing());

    // Filled while the game is paused (the library retries after 30 s): the routine's waits
    // stand still.
    setFill(true);
    engine::Time::setTimeScale(0);
    // One second beyond the library's retry interval. The placement becomes ready although game
    // time is frozen, so a show at this point could only come from a wait that ignores the time
    // scale.
    stepSeconds(31);
    ASSERT_TRUE(unity->is_unityadready());
    EXPECT_FALSE(AdNetworks::fullScreenShowing());
    engine::Time::setTimeScale(1);
    // Three frames are 0.3 s of game time, enough for the pending wait to run out and the original
    // request to show.
    step(3);
    ASSERT_TRUE(AdNetworks::fullScreenShowing()) << "shown without a further request";

    AdNetworks::closeFullScreen();
    EXPECT_EQ(twoLinesFrom("HandleInterstitialResult"),
              (std::vector<std::string>{"HandleInterstitialResult", "The unity ad was successfully shown."}));
    // Two more seconds would expose a routine that kept looping and showed again.
    step(20);
    EXPECT_FALSE(AdNetworks::fullScreenShowing()) << "one request, one show";
    EXPECT_EQ(Log::count("HandleInterstitialResult"), 1);
}

TEST_F(UnityAdsControllersTest, RewardedVideoRewardsOnlyWhenFinished) {
    struct Case {
        bool watched;
        const char* line;
        int rewards;
    };
    const Case cases[] = {
        {false, "The unity reward ad was skipped before reaching the end.", 0},
        {true, "The unity reward ad was successfully shown.", 1},
    };
    AdsUnityAdsController* unity = adObject();
    int rewards = 0;
    // The handler counts into a local by reference, so it must be removed before this function
    // returns; the clear() at the end does that.
    AdsMainManagerController::videocomplete += [&](const void*, const void*) { ++rewards; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // twoLinesFrom returns the first match, so without this the second case would read the
        // skipped result of the first.
        Log::clearCaptured();
        rewards = 0;
        unity->ShowRewardedAd();
        step(10);
        ASSERT_TRUE(AdNetworks::fullScreenShowing());
        // Finishing the countdown before closing is the only difference between the two cases: it
        // turns a skip into a finished video.
        if (c.watched) AdNetworks::finishCountdown();
        AdNetworks::closeFullScreen();
        // Leaves time after closing for a late or repeated reward to arrive before the counts are
        // compared.
        step(20);
        EXPECT_EQ(twoLinesFrom("HandleRewardResult"), (std::vector<std::string>{"HandleRewardResult", c.line}));
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(Log::count("Manager Controller Give Reward."), c.rewards);
        EXPECT_FALSE(AdNetworks::fullScreenShowing());
    }
    AdsMainManagerController::videocomplete.clear();
}

TEST_F(UnityAdsControllersTest, BannerLoadsShowsOnceReadyAndHides) {
    adObject();
    step(1);
    auto* banner = engine::SceneObject::create("BannerControls")->addComponent<UnityBanner>();
    // Runs the banner's onStart, which sets BannerAds_ins and initialises the library; loading
    // comes after it.
    step(1);
    ASSERT_EQ(UnityBanner::BannerAds_ins.get(), banner);
    banner->LoadBanner();
    step(5);
    EXPECT_TRUE(Log::contains("unityBannerLoad"));

    banner->ShowUnityBanner();
    EXPECT_TRUE(banner->unitybannershow);
    // The flag above records the request at once, while the show itself waits in a routine.
    EXPECT_FALSE(platform::UnityAdsBanner::onScreen()) << "the placement is not ready yet";
    // One second covers two of the routine's 0.5 s polls.
    step(10);
    EXPECT_TRUE(platform::UnityAdsBanner::onScreen());
    EXPECT_TRUE(Log::contains("unityBannerShow"));
    EXPECT_TRUE(AdsMainManagerController::instance->is_unitybanner);

    banner->HideBanner();
    EXPECT_FALSE(banner->unitybannershow);
    EXPECT_FALSE(platform::UnityAdsBanner::onScreen());
    EXPECT_TRUE(Log::contains("unityBannerhide"));
}

TEST_F(UnityAdsControllersTest, FailedBannerLoadClearsTheManagersBannerFlag) {
    adObject();
    step(1);
    // Set by hand so that the failed load has something to clear; starting from false, the last
    // check would prove nothing.
    AdsMainManagerController::instance->is_unitybanner = true;
    auto* banner = engine::SceneObject::create("BannerControls")->addComponent<UnityBanner>();
    step(1);
    setFill(false);
    banner->LoadBanner();
    step(5);
    EXPECT_TRUE(Log::contains("unityBannerLoad error"));
    EXPECT_FALSE(AdsMainManagerController::instance->is_unitybanner);
}

}  // namespace
}  // namespace stunt::test
