// The Audience Network controllers against the emulated network: the placement waterfall of the
// full-screen ads, showing and reloading, the rewarded video's hand-off to the in-game manager,
// and the banner's position, destruction and click.
#include <string>
#include <vector>

#include "ads/ads_fb_banner_controller.h"
#include "ads/ads_fb_interstitial_controller.h"
#include "ads/ads_fb_reward_video_controller.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/ads_unity_ads_controller.h"
#include "ads/ads_utils.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "platform/adnetworks/ad_networks.h"
#include "platform/adnetworks/admob.h"
#include "platform/adnetworks/audience_network.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {
namespace {

using engine::Log;
using platform::AdNetwork;
using platform::AdNetworks;
using ZebAdSdk::AdIDs;

// Stepping 3 frames outlasts one load, and stepping 20 (2 s) leaves room for three loads in a row
// at 0.2 s each.
constexpr double kLoadSeconds = 0.2;  // two frames of 0.1 s

// Each test sets the static ad ids first and creates the controller after that, because the
// controllers begin their first load by themselves. Time moves only through step(), so a test
// decides whether a load is still running or already answered.
class FbControllersTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setFrameSeconds(0.1);
        bootWithEmptyScene();
        setFill(true);
    }

    // Changes the rule for the Audience Network alone. Tests also call it midway, to let a later
    // load succeed after earlier ones failed; the text "No fill" is what the expected failure
    // messages end in.
    static void setFill(bool fill) { AdNetworks::setRule(AdNetwork::AudienceNetwork, {fill, "No fill", kLoadSeconds}); }

    // The long-lived ad object as the splash makes it: the in-game manager and the banner
    // positions first, then whatever the test adds.
    engine::SceneObject* adObject() {
        // Created on first use and then reused, so the components a test adds by separate calls
        // end up on one object.
        if (!adObject_) {
            adObject_ = engine::SceneObject::create("AdManager");
            adObject_->addComponent<AdsUtils>();
            adObject_->addComponent<AdsMainManagerController>();
        }
        return adObject_;
    }

    // The unit ids of every Audience Network load so far.
    static std::vector<std::string> fbLoads() {
        // Kept in the order of the requests, which is what the waterfall tests compare. A load
        // with an empty id is recorded too, although the library refuses it.
        std::vector<std::string> ids;
        for (const AdNetworks::LoadRecord& r : AdNetworks::loads())
            if (r.network == AdNetwork::AudienceNetwork) ids.push_back(r.unitId);
        return ids;
    }

    // Position of the first captured line whose whole text equals `message`, or -1 when there is
    // none. Comparing two positions shows which message was logged first.
    static long indexOf(const std::string& message) {
        const auto& lines = Log::captured();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].message == message) return static_cast<long>(i);
        return -1;
    }

    // A test that destroys this object must set the pointer back to null, or adObject() would hand
    // out the destroyed one.
    engine::SceneObject* adObject_ = nullptr;
};

// ---- interstitial ----

TEST_F(FbControllersTest, InterstitialWaterfallTriesCustomPlainAllThenGivesUp) {
    struct Case {
        const char* name;
        bool fill;
        ZebAdSdk::NString custom, plain;  // an empty id is refused by the library
        std::vector<std::string> loads;
        bool loaded;
    };
    // The two cases reach the last placement by different roads: in the first, empty ids are
    // refused although the network would fill; in the second, valid ids are all answered with "No
    // fill".
    const Case cases[] = {
        {"custom and plain refused", true, "", "", {"", "", "n-all"}, true},
        {"all three fail", false, "n-custom", "n-plain", {"n-custom", "n-plain", "n-all"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one test, and the load list and log counts are compared as totals, so
        // the first case's records must go before the second starts.
        AdNetworks::clearLoads();
        Log::clearCaptured();
        setFill(c.fill);
        AdIDs::FBInter_CustomID = c.custom;
        AdIDs::FBInterID = c.plain;
        AdIDs::FBInter_AllID = "n-all";
        auto* fb = engine::SceneObject::create("Fb")->addComponent<AdsFBInterstitialController>();
        // Far longer than three loads need, so a fourth attempt would have time to appear in the
        // list.
        step(20);
        EXPECT_EQ(fbLoads(), c.loads) << "no further load after the third answer";
        EXPECT_EQ(fb->isLoaded, c.loaded);
        // The last placement stays current whether it loaded or failed.
        EXPECT_EQ(fb->currentPlacement(), "n-all");
        // Two lines for three loads, as many as there are moves from one placement to the next.
        EXPECT_EQ(Log::count("DISPOSE"), 2);
        if (c.loaded) {
            EXPECT_TRUE(Log::contains("Interstitial ad loaded."));
            // The success put the waterfall back at its top.
            AdIDs::FBInter_CustomID = "n-custom-2";
            // No step is needed before the check: the placement is chosen during the call, not
            // when the answer arrives.
            fb->loadinterstitial();
            EXPECT_EQ(fb->currentPlacement(), "n-custom-2");
        } else {
            // The id that failed stands between the dashes, so these lines tell the first and the
            // last try apart.
            EXPECT_TRUE(Log::contains("Interstitial ad failed to load with error:-n-custom-:No fill"));
            EXPECT_TRUE(Log::contains("Interstitial ad failed to load with error:-n-all-:No fill"));
        }
        // The object goes before the next case creates its own, and the step lets the destruction
        // be carried out.
        engine::SceneObject::destroy(&fb->object());
        step(1);
    }
    // One, not two: the second case cleared the log, and with it the line of the first controller.
    EXPECT_EQ(Log::count("InterstitialAdTest was destroyed!"), 1);
}

TEST_F(FbControllersTest, SelectorPicksThePlacementFamilyOfTheNextLoad) {
    AdIDs::FBInter_CustomID = "normal";
    AdIDs::FBInterExit_CustomID = "exit";
    AdIDs::FBInterPanel_CustomID = "panel";
    auto* fb = engine::SceneObject::create("Fb")->addComponent<AdsFBInterstitialController>();
    step(1);
    // 0, 1 and 2 each have their own family; values outside that range, such as 7 and -1, fall
    // back to the normal one.
    const std::pair<int, const char*> cases[] = {{0, "normal"}, {1, "exit"}, {2, "panel"}, {7, "normal"}, {-1, "normal"}};
    for (const auto& [selector, id] : cases) {
        fb->fb_idSelector = selector;
        // Called again while the previous load is still running: the new selector takes effect at
        // once.
        fb->LoadInterstitial();
        EXPECT_EQ(fb->currentPlacement(), id) << "fb_idSelector " << selector;
    }
}

TEST_F(FbControllersTest, ShowInterstitialShowsWhatIsLoadedAndAlwaysStartsAFreshLoad) {
    AdIDs::FBInter_CustomID = "n-custom";
    auto* fb = engine::SceneObject::create("Fb")->addComponent<AdsFBInterstitialController>();
    // One frame starts the first load but is too short for its 0.2 s, so the show below finds
    // nothing ready.
    step(1);

    // Nothing loaded yet: nothing shown, a fresh load from the top.
    fb->ShowInterstitial();
    EXPECT_FALSE(AdNetworks::fullScreenShowing());
    EXPECT_FALSE(Log::contains("show fb interestitial"));
    // The first entry is the controller's own load at the start, the second the one the show
    // began.
    EXPECT_EQ(fbLoads(), (std::vector<std::string>{"n-custom", "n-custom"}));

    step(3);
    ASSERT_TRUE(fb->isLoaded);
    fb->ShowInterstitial();
    EXPECT_TRUE(Log::contains("show fb interestitial"));
    EXPECT_TRUE(AdNetworks::fullScreenShowing()) << "disposing the shown ad leaves it on screen";
    // Showing has already begun the third load, so the flag now speaks of the next ad and not of
    // the one on screen.
    EXPECT_FALSE(fb->isLoaded);
    EXPECT_EQ(fbLoads().size(), 3u);
    step(3);
    EXPECT_TRUE(fb->isLoaded) << "the next one loaded while the first was up";
    AdNetworks::closeFullScreen();
    // Closing the first ad must not reset the state of the one loaded behind it.
    EXPECT_TRUE(fb->isLoaded);
}

// A show the library refuses (another full-screen ad is up) is no show: the ad stays loaded and
// no fresh load replaces it.
TEST_F(FbControllersTest, ARefusedShowKeepsTheLoadedAd) {
    AdIDs::FBInter_CustomID = "n-custom";
    AdIDs::FBVideoID_Custom = "v-custom";
    engine::SceneObject* o = engine::SceneObject::create("Fb");
    auto* inter = o->addComponent<AdsFBInterstitialController>();
    auto* video = o->addComponent<AdsFB_RewardVideoController>();
    step(4);
    ASSERT_TRUE(inter->isLoaded && video->isLoaded);
    // An AdMob ad takes the screen, so both shows below are refused although their own ads are
    // loaded.
    ASSERT_TRUE(AdNetworks::showFullScreen(platform::AdNetwork::AdMob, platform::AdFormat::Interstitial, "other", {}, {}));
    const std::size_t loads = fbLoads().size();
    EXPECT_FALSE(inter->ShowInterstitial());
    EXPECT_FALSE(video->ShowRewardedVideo());
    EXPECT_TRUE(inter->isLoaded);
    EXPECT_TRUE(video->isLoaded);
    EXPECT_EQ(fbLoads().size(), loads) << "nothing reloaded";
    AdNetworks::closeFullScreen();
    // No step in between: the ad that was kept is shown straight away once the screen is free.
    EXPECT_TRUE(inter->ShowInterstitial());
}

// ---- rewarded video ----

TEST_F(FbControllersTest, RewardedVideoWaterfallAndShowWithNothingLoaded) {
    setFill(false);
    AdIDs::FBVideoID_Custom = "v-custom";
    AdIDs::FBVideoID = "v-plain";
    AdIDs::FBVideoID_All = "v-all";
    auto* fb = engine::SceneObject::create("Fb")->addComponent<AdsFB_RewardVideoController>();
    // With nothing filling, the walk passes all three ids once and stops.
    step(20);
    EXPECT_EQ(fbLoads(), (std::vector<std::string>{"v-custom", "v-plain", "v-all"}));
    EXPECT_TRUE(Log::contains("RewardedVideo ad failed to load with error: No fill"));

    setFill(true);
    // Nothing is loaded, so nothing opens, but the call starts the waterfall again from the custom
    // id, even though the last walk ended at "v-all".
    fb->ShowRewardedVideo();
    EXPECT_FALSE(AdNetworks::fullScreenShowing());
    step(3);
    EXPECT_EQ(fbLoads().back(), "v-custom");
    EXPECT_TRUE(fb->isLoaded);
    EXPECT_TRUE(Log::contains("RewardedVideo ad loaded."));
}

TEST_F(FbControllersTest, RewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    AdIDs::FBVideoID_Custom = "v-custom";
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "skipped");
        Log::clearCaptured();
        // The previous pass destroyed its object, so adObject() has to build a new one with a new
        // manager.
        adObject_ = nullptr;
        engine::SceneObject* o = adObject();
        // The manager's reward step asks all three video networks.
        o->addComponent<AdsManagerMainMenu>();
        o->addComponent<AdsUnityAdsController>();
        auto* fb = o->addComponent<AdsFB_RewardVideoController>();
        int rewards = 0;
        // The event is static and outlives each pass; clearing it first leaves the counter below
        // as its one subscriber.
        AdsMainManagerController::videocomplete.clear();
        AdsMainManagerController::videocomplete += [&](const void*, const void*) { ++rewards; };
        step(4);
        ASSERT_TRUE(fb->isLoaded);
        fb->ShowRewardedVideo();
        ASSERT_TRUE(AdNetworks::fullScreenShowing());
        EXPECT_FALSE(fb->isLoaded);
        // The only difference between the passes: without the finished countdown, closing counts
        // as skipping and must give no reward.
        if (watched) AdNetworks::finishCountdown();
        AdNetworks::closeFullScreen();
        // Five frames, time for the reward step and for the 0.2 s load it starts.
        step(5);

        EXPECT_EQ(rewards, watched ? 1 : 0);
        EXPECT_EQ(Log::count("RewardedVideo ad complete"), watched ? 1 : 0);
        EXPECT_EQ(Log::count("RewardedVideo ad Close"), 1) << "the reward step's reload must not silence the shown video";
        EXPECT_FALSE(Log::contains("Ads Not Initialized"));
        if (watched) {
            // The manager gives its reward before the controller logs the completion.
            EXPECT_LT(indexOf("Manager Controller Give Reward."), indexOf("RewardedVideo ad complete"));
            EXPECT_TRUE(fb->isLoaded) << "the reward step loaded the next video";
        }
        // The subscriber refers to `rewards`, a local of this pass, so it must be gone before the
        // pass ends.
        AdsMainManagerController::videocomplete.clear();
        engine::SceneObject::destroy(o);
        step(1);
    }
}

// ---- banner ----

TEST_F(FbControllersTest, BannerShowsAtTheAuthoredPositionAndIsDestroyedOnRequest) {
    struct Case {
        AdsUtils::BannerPosition position;
        float density;
        int screenHeight;
        engine::Vec2 at;
    };
    // The expected y is the screen height divided by the density, less 50 units for a banner at
    // the bottom: 800 / 2 - 50 = 350 and 1080 / 3 - 50 = 310. At the top it is 0 whatever the
    // screen.
    const Case cases[] = {
        {AdsUtils::BannerPosition::TOP, 2, 720, {0, 0}},
        {AdsUtils::BannerPosition::BOTTOM, 2, 800, {0, 350}},  // 400 units high
        {AdsUtils::BannerPosition::BOTTOM, 3, 1080, {0, 310}},
    };
    AdIDs::FBBannerID = "fb-banner";
    auto* banner = adObject()->addComponent<AdsFB_BannerController>();
    // Taken only after adObject() has run, since that call creates the manager.
    AdsMainManagerController& manager = *AdsMainManagerController::instance;
    step(4);  // the first load, when it first becomes active
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenHeight);
        // The manager's flag says a banner is loaded; later cases rely on the reload at the end of
        // the one before.
        ASSERT_TRUE(manager.is_facebookbaner);
        const std::size_t loads = fbLoads().size();
        banner->loadbanner();
        step(3);
        EXPECT_EQ(fbLoads().size(), loads) << "no second load while one is loaded";

        // Density, screen size and position change after the load and still count, because the
        // place is worked out when the banner is shown.
        platform::AudienceNetworkAdUtility::setDensity(c.density);
        engine::Application::setScreenSize(1280, c.screenHeight);
        AdsUtils::instance->GameBannerPositionObj = c.position;
        banner->showBanner();
        EXPECT_TRUE(banner->is_fb_bannershow);
        ASSERT_TRUE(banner->adView->onScreen());
        EXPECT_FLOAT_EQ(banner->adView->shownAt().x, c.at.x);
        EXPECT_FLOAT_EQ(banner->adView->shownAt().y, c.at.y);

        banner->DestroyBanner();
        EXPECT_FALSE(banner->is_fb_bannershow);
        EXPECT_FALSE(manager.is_facebookbaner);
        EXPECT_TRUE(banner->adView->disposed());
        EXPECT_EQ(AdNetworks::visibleBanners(), 0);

        // Destroying cleared the loaded state, so this call does load, and the next case starts
        // with a banner ready.
        banner->loadbanner();
        step(3);
    }
    // One line for each of the three cases; the log is not cleared between them.
    EXPECT_EQ(Log::count("Showing facebook banner ad"), 3);
}

TEST_F(FbControllersTest, BannerThatNeverLoadedIsNeitherShownNorDestroyed) {
    setFill(false);
    AdIDs::FBBannerID = "fb-banner";
    auto* banner = adObject()->addComponent<AdsFB_BannerController>();
    // Long enough for the only load to fail, and for a retry to show up in the count at the end if
    // there were one.
    step(5);
    EXPECT_TRUE(Log::contains("Ad view failed to load with error: No fill"));
    EXPECT_FALSE(AdsMainManagerController::instance->is_facebookbaner);

    banner->showBanner();
    EXPECT_FALSE(banner->is_fb_bannershow);
    banner->is_fb_bannershow = true;  // whatever it holds, a destroy with nothing loaded keeps it
    banner->DestroyBanner();
    EXPECT_TRUE(banner->is_fb_bannershow);
    EXPECT_FALSE(banner->adView->disposed());
    EXPECT_FALSE(Log::contains("Showing facebook banner ad"));
    EXPECT_FALSE(Log::contains("Ads Not Initialized"));

    banner->loadbanner();
    // The failed first load and this one; the load is recorded during the call, so no step is
    // needed.
    EXPECT_EQ(fbLoads().size(), 2u) << "not loaded: loadbanner loads";
}

TEST_F(FbControllersTest, ClickingTheBannerHidesTheAdmobSmartBanner) {
    ZebAdSdk::MarqelAds::AdmobFill = true;
    AdIDs::AdmobBannerID = "admob-smart";
    AdIDs::FBBannerID = "fb-banner";
    auto* admob = adObject()->addComponent<AdsManagerMainMenu>();
    auto* banner = adObject()->addComponent<AdsFB_BannerController>();
    admob->request_smart_banner();
    // A full second, in which both banners load; the AdMob one comes up without a show call.
    step(10);
    ASSERT_TRUE(AdsManagerMainMenu::bannerView && AdsManagerMainMenu::bannerView->onScreen());
    banner->showBanner();
    ASSERT_TRUE(banner->adView->onScreen());

    banner->adView->onClicked();  // what the library runs on a tap
    EXPECT_TRUE(Log::contains("Ad view clicked."));
    // Only the AdMob banner gives way; the clicked one stays up.
    EXPECT_FALSE(AdsManagerMainMenu::bannerView->onScreen());
    EXPECT_TRUE(banner->adView->onScreen());
}

}  // namespace
}  // namespace stunt::test
