// The AdMob manager on the emulated AdMob library: what it loads on start, the normal banner kept
// off screen until asked for, the big banner taking the small ones' place, the interstitial's
// show-and-reload, the rewarded video's one reward per watch, and the AdmobFill switch.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/ads_utils.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "platform/adnetworks/admob.h"
#include "platform/adnetworks/ad_networks.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {
namespace {

using engine::Log;
using engine::SceneObject;
using platform::AdFormat;
using platform::AdmobAdPosition;
using platform::AdmobAdSize;
using platform::AdNetwork;
using platform::AdNetworks;
using ZebAdSdk::AdIDs;
using ZebAdSdk::MarqelAds;

// Exercises the AdMob manager on the emulated library, from the loads made on start to the release
// of its ad objects. Most tests set the unit ids first, create the manager, run one frame so that
// Start asks for its ads, then let a second pass for the answers. Ids are cleared to keep one ad
// out of another's way, since an arriving normal banner shows a video that is ready. Results are
// read from the manager's flags, its shared ad views, the recorded loads and the log, where this
// line marks a reward that reached the in-game manager.
constexpr const char* kGiveReward = "Manager Controller Give Reward.";

class AdsManagerMainMenuTest : public EngineTest {
protected:
    // Gives every ad a unit id and a fill, so a test only changes what it is about. The manager is
    // not created here, because Start reads these values and each test must be able to alter them
    // first.
    void SetUp() override {
        EngineTest::SetUp();
        // At 0.1 seconds a frame, step(1) is enough for Start to ask for ads but not for them to
        // arrive; the tests use that moment to act while loads are still under way.
        setFrameSeconds(0.1);
        bootWithEmptyScene();
        MarqelAds::AdmobFill = true;
        AdIDs::AdmobBannerID = "smart-id";
        AdIDs::AdmobNormalBannerID = "normal-id";
        AdIDs::AdmobInterID = "inter-id";
        AdIDs::AdmobInter_CustomID = "inter-custom-id";
        AdIDs::AdmobInter_HighID = "inter-high-id";
        AdIDs::AdmobVideoID = "video-id";
        AdNetworks::setRule(AdNetwork::AdMob, {true, "No fill", 0.5});
    }

    // The ad-manager object as the game builds it: the in-game manager next to this one.
    AdsManagerMainMenu& makeManager(bool withInGameManager = true) {
        SceneObject* o = SceneObject::create("AdManager");
        // Without the in-game manager, game stays null, so a test that passes false must not touch
        // it.
        if (withInGameManager) game = o->addComponent<AdsMainManagerController>();
        return *o->addComponent<AdsManagerMainMenu>();
    }

    // Lists the unit ids in the order they were asked for, failed loads included, so comparing the
    // whole list catches an extra load as well as a wrong id.
    static std::vector<std::string> admobLoads(AdFormat format) {
        std::vector<std::string> ids;
        for (const AdNetworks::LoadRecord& l : AdNetworks::loads())
            if (l.network == AdNetwork::AdMob && l.format == format) ids.push_back(l.unitId);
        return ids;
    }

    // Plays the shown rewarded video to its end.
    static void watchVideo() {
        AdNetworks::finishCountdown();
        AdNetworks::closeFullScreen();
    }

    AdsMainManagerController* game = nullptr;
};

TEST_F(AdsManagerMainMenuTest, WithoutAdmobFillNoAdmobObjectIsEverMade) {
    // Must be set before the manager exists, because Start would otherwise load ads before the
    // test could switch AdMob off.
    MarqelAds::AdmobFill = false;
    AdsManagerMainMenu& admob = makeManager();
    step(1);
    admob.request_smart_banner();
    admob.request_normal_banner();
    admob.request_Big_banner("big-id");
    admob.request_interestitial();
    admob.request_rewardvideo();
    admob.show_interestitial();
    admob.showrewardvideo();
    stepSeconds(2);

    EXPECT_TRUE(AdNetworks::loads().empty());
    EXPECT_FALSE(AdsManagerMainMenu::bannerView || AdsManagerMainMenu::nml_bannerView ||
                 AdsManagerMainMenu::big_bannerView || AdsManagerMainMenu::InterstitialView);
    EXPECT_EQ(AdsManagerMainMenu::rewardBasedVideo, nullptr);
    // This line is logged on entry to the show call, even when there is nothing to show, so it is
    // no sign of an ad; the next check is.
    EXPECT_TRUE(Log::contains("show Admob interestitial"));
    EXPECT_FALSE(AdNetworks::fullScreenShowing());
    EXPECT_FALSE(admob.getisrewardvideoavailable());
}

TEST_F(AdsManagerMainMenuTest, StartPreloadsAndKeepsTheNormalBannerOffScreenUntilItIsAskedFor) {
    AdIDs::AdmobVideoID = std::nullopt;  // no video, so the banner's arrival shows nothing
    AdsManagerMainMenu& admob = makeManager();
    ASSERT_EQ(AdsManagerMainMenu::instance.get(), &admob) << "published on creation";
    // Called between creation and Start, so Start must keep what this request began and not set it
    // back.
    admob.request_interestitial();  // the splash's pre-load, before the first frame
    step(1);
    // A video without an id is still asked for once, and its load fails; the banner then arrives
    // with no video ready and opens nothing.
    EXPECT_EQ(admobLoads(AdFormat::RewardedVideo), std::vector<std::string>{""});
    EXPECT_EQ(admobLoads(AdFormat::Banner), std::vector<std::string>{"normal-id"});
    stepSeconds(1);

    EXPECT_TRUE(admob.check_interestitialAdmob) << "the splash's request is not lost to Start";
    EXPECT_TRUE(Log::contains("Interstitial_HandleAdLoaded event received."));
    EXPECT_TRUE(Log::contains("onvideo failedtoload"));
    EXPECT_FALSE(admob.check_VideoAdmob);
    ASSERT_TRUE(AdsManagerMainMenu::nml_bannerView);
    EXPECT_EQ(AdsManagerMainMenu::nml_bannerView->size(), AdmobAdSize::Banner);
    // There is no AdsUtils in this scene, and the banner goes to the bottom; the geometry test
    // below adds one to move it.
    EXPECT_EQ(AdsManagerMainMenu::nml_bannerView->position(), AdmobAdPosition::Bottom);
    EXPECT_TRUE(admob.checknormalbanner);
    EXPECT_TRUE(game->is_admobbaner) << "the in-game manager may show it next time";
    EXPECT_FALSE(admob.is_admobban_show);
    // A load and a show are separate steps for this banner: checknormalbanner says it has arrived,
    // is_admobban_show says it is on screen.
    EXPECT_EQ(AdNetworks::visibleBanners(), 0) << "loaded ahead, hidden at once";
    EXPECT_TRUE(Log::contains("HandleAdLoaded event received."));

    // The same call has two effects: before the banner has arrived it loads one, and afterwards it
    // brings the loaded one on screen.
    admob.request_normal_banner();
    EXPECT_TRUE(admob.is_admobban_show);
    EXPECT_EQ(AdNetworks::visibleBanners(), 1);
    EXPECT_EQ(admobLoads(AdFormat::Banner).size(), 1u) << "a loaded banner is shown, not reloaded";
    EXPECT_EQ(Log::count("request to normal banner"), 1);

    admob.hide_normal_banner();
    EXPECT_FALSE(admob.is_admobban_show);
    EXPECT_EQ(AdNetworks::visibleBanners(), 0);
}

// Start asks for the video before the banner, so the video is ready by the time the banner
// arrives, and that arrival opens it without any call from the test. Opening uses the video up,
// hence the cleared flag.
TEST_F(AdsManagerMainMenuTest, TheNormalBannerArrivingWhileAVideoIsReadyShowsTheVideoAtOnce) {
    AdsManagerMainMenu& admob = makeManager();
    step(1);
    stepSeconds(1);  // the video answers first: it was asked for first
    EXPECT_TRUE(AdNetworks::fullScreenShowing());
    EXPECT_TRUE(Log::contains("onvideo adopened"));
    EXPECT_FALSE(admob.check_VideoAdmob);
    EXPECT_TRUE(admob.checknormalbanner);
    watchVideo();
    // Two lines for one watch: the first comes from the AdMob manager's own handler, the second
    // from the in-game manager it passes the reward to.
    EXPECT_EQ(Log::count("onvideo give reward"), 1);
    EXPECT_EQ(Log::count(kGiveReward), 1);
}

TEST_F(AdsManagerMainMenuTest, RepeatedVideoRequestsBeforeItLoadsGiveOneRewardPerWatch) {
    AdIDs::AdmobNormalBannerID = std::nullopt;  // no banner, so the video waits to be asked for
    AdsManagerMainMenu& admob = makeManager();
    step(1);
    // Start has already asked for the video, so these two requests come while it is still loading.
    // They must not load it again or add to its handlers, or a single watch would give more than
    // one reward.
    admob.request_rewardvideo();
    admob.request_rewardvideo();
    stepSeconds(1);
    admob.request_rewardvideo();  // already loaded: nothing to do
    EXPECT_EQ(admobLoads(AdFormat::RewardedVideo), std::vector<std::string>{"video-id"});
    EXPECT_EQ(Log::count("onvideo load"), 1);
    ASSERT_TRUE(admob.check_VideoAdmob);
    EXPECT_TRUE(admob.getisrewardvideoavailable());

    admob.showrewardvideo();
    // The ready flag falls as soon as the video opens, before it has been watched, so the same
    // video cannot be offered twice.
    EXPECT_FALSE(admob.check_VideoAdmob);
    EXPECT_FALSE(admob.getisrewardvideoavailable());
    EXPECT_EQ(Log::count("onvideo adopened"), 1);
    watchVideo();
    EXPECT_EQ(Log::count("onvideo give reward"), 1);
    EXPECT_EQ(Log::count(kGiveReward), 1);
}

// The flag may only be cleared by a show that really opens. If the refused call cleared it, the
// loaded video would be lost to the second call, which here opens it without a new load being
// asked for.
TEST_F(AdsManagerMainMenuTest, AVideoRefusedWhileAnotherFullScreenAdIsUpStaysReady) {
    AdIDs::AdmobNormalBannerID = std::nullopt;
    AdsManagerMainMenu& admob = makeManager();
    stepSeconds(1);
    ASSERT_TRUE(admob.check_interestitialAdmob);
    ASSERT_TRUE(admob.check_VideoAdmob);
    admob.show_interestitial();
    ASSERT_TRUE(AdNetworks::fullScreenShowing());
    admob.showrewardvideo();
    EXPECT_TRUE(admob.check_VideoAdmob);
    AdNetworks::closeFullScreen();
    admob.showrewardvideo();
    EXPECT_FALSE(admob.check_VideoAdmob);
    EXPECT_EQ(Log::count("onvideo adopened"), 1);
}

TEST_F(AdsManagerMainMenuTest, EachBannerLoadsWithItsGeometryAndReportsItsFailureWithTheLibrarysMessage) {
    AdIDs::AdmobNormalBannerID = std::nullopt;  // keep Start's banner out of the way
    AdIDs::AdmobVideoID = std::nullopt;
    SceneObject* positions = SceneObject::create("Positions");
    AdsUtils* utils = positions->addComponent<AdsUtils>();
    utils->GameBannerPositionObj = AdsUtils::BannerPosition::TOP;
    utils->GameBIGBannerPositionObj = AdsUtils::BIGBannerPosition::LEFT;
    AdsManagerMainMenu& admob = makeManager();
    step(1);
    // Set only after Start has run, so the first load with this id is the one the "normal" row
    // asks for.
    AdIDs::AdmobNormalBannerID = "normal-id";

    struct Case {
        const char* name;
        std::function<void()> request;
        // A reference, because every retry puts a new view in the manager's pointer; a copy taken
        // when the table is built would still be empty at the checks. The loaded flag is a
        // reference for the same reason.
        const std::shared_ptr<platform::AdmobBannerView>& view;
        const bool& loaded;
        AdmobAdSize size;
        AdmobAdPosition position;
        const char* requestLine;
        const char* loadedLine;
        const char* failedLine;
        // False only for the normal banner, which is hidden on arrival even when it was asked for
        // by a direct request; the other two go on screen at once.
        bool onScreenWhenLoaded;
    };
    const Case cases[] = {
        {"smart", [&] { admob.request_smart_banner(); }, AdsManagerMainMenu::bannerView, admob.checksmartbanner,
         AdmobAdSize::SmartBanner, AdmobAdPosition::Top, "request to smart banner", "HandleAdLoaded event received.",
         "HandleFailedToReceiveAd event received with message: No fill", true},
        {"normal", [&] { admob.request_normal_banner(); }, AdsManagerMainMenu::nml_bannerView,
         admob.checknormalbanner, AdmobAdSize::Banner, AdmobAdPosition::Top, "request to normal banner",
         "HandleAdLoaded event received.", "HandleFailedToReceiveAd event received with message: No fill", false},
        {"big", [&] { admob.request_Big_banner("big-id"); }, AdsManagerMainMenu::big_bannerView, admob.checkbigbanner,
         AdmobAdSize::MediumRectangle, AdmobAdPosition::TopLeft, "request to big banner",
         "BigHandleAdLoaded event received.", "BigHandleFailedToReceiveAd event received with message: No fill", true},
    };
    // The order of the rows matters: the big banner comes last, so that its arrival has a visible
    // smart banner to hide.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The smart and normal banners write the same loaded and failed lines, so lines left from
        // the first row would let the second pass without logging anything.
        Log::clearCaptured();
        // The failure comes first, to show that it leaves the flag down and does not block the
        // next request.
        AdNetworks::setRule(AdNetwork::AdMob, {false, "No fill", 0.5});
        c.request();
        stepSeconds(1);
        EXPECT_TRUE(Log::contains(c.requestLine));
        EXPECT_TRUE(Log::contains(c.failedLine));
        EXPECT_FALSE(c.loaded);

        AdNetworks::setRule(AdNetwork::AdMob, {true, "No fill", 0.5});
        c.request();  // the next request retries with a new view
        stepSeconds(1);
        ASSERT_TRUE(c.view);
        EXPECT_EQ(c.view->size(), c.size);
        EXPECT_EQ(c.view->position(), c.position);
        EXPECT_TRUE(c.loaded);
        EXPECT_TRUE(Log::contains(c.loadedLine));
        EXPECT_EQ(c.view->onScreen(), c.onScreenWhenLoaded);
    }
    EXPECT_FALSE(AdsManagerMainMenu::bannerView->onScreen()) << "the big banner's arrival hid the smart banner";
    // Of the three loaded banners only the big one is visible: the smart banner was hidden by its
    // arrival and the normal one was never shown.
    EXPECT_EQ(AdNetworks::visibleBanners(), 1);
}

TEST_F(AdsManagerMainMenuTest, TheBigBannerIsOnlyShownOnceLoadedAndTakesTheNormalBannersPlace) {
    AdIDs::AdmobVideoID = std::nullopt;
    AdsManagerMainMenu& admob = makeManager();
    step(1);
    stepSeconds(1);
    admob.show_normal_banner();
    ASSERT_EQ(AdNetworks::visibleBanners(), 1);

    // With no big banner loaded, this call only records the wish in IsBigBannerShowing; the normal
    // banner stays, so the screen is not left empty.
    admob.show_Big_banner();
    EXPECT_TRUE(AdsManagerMainMenu::IsBigBannerShowing);
    EXPECT_TRUE(admob.is_admobban_show) << "nothing to show yet, so nothing is hidden";
    EXPECT_FALSE(AdsManagerMainMenu::big_bannerView);

    // Cleared so that the next check can only pass if the arrival of the big banner sets it again.
    AdsManagerMainMenu::IsBigBannerShowing = false;  // as a scene set-up clears it
    admob.request_Big_banner("big-id");
    stepSeconds(1);
    EXPECT_TRUE(AdsManagerMainMenu::IsBigBannerShowing);
    EXPECT_FALSE(admob.is_admobban_show);
    EXPECT_TRUE(AdsManagerMainMenu::big_bannerView->onScreen());
    EXPECT_EQ(AdNetworks::visibleBanners(), 1);

    admob.hide_Big_banner();
    EXPECT_TRUE(Log::contains("hide big banner"));
    EXPECT_EQ(AdNetworks::visibleBanners(), 0);
    EXPECT_TRUE(AdsManagerMainMenu::IsBigBannerShowing) << "hiding does not dismiss it";
    // A big banner is already loaded, so this request brings it back and ignores the new id; the
    // load list below holds "big-id" alone.
    admob.request_Big_banner("other-id");
    EXPECT_EQ(AdNetworks::visibleBanners(), 1);
    EXPECT_EQ(admobLoads(AdFormat::Banner), std::vector<std::string>{"normal-id"});
    EXPECT_EQ(admobLoads(AdFormat::BigBanner), std::vector<std::string>{"big-id"});
}

TEST_F(AdsManagerMainMenuTest, ShowingTheInterstitialLoadsTheNextAndAFailedLoadIsNotRetried) {
    AdIDs::AdmobVideoID = std::nullopt;
    AdsManagerMainMenu& admob = makeManager();
    step(1);
    stepSeconds(1);
    ASSERT_TRUE(admob.check_interestitialAdmob);

    // Set before the show, because the show itself asks for the next interstitial, and it is that
    // load which has to fail.
    AdNetworks::setRule(AdNetwork::AdMob, {false, "No fill", 0.5});
    admob.show_interestitial();
    EXPECT_TRUE(AdNetworks::fullScreenShowing());
    // The closing line is already in the log while the ad is still on screen, so it does not mean
    // that the player has closed it.
    EXPECT_TRUE(Log::contains("Interestital_HandleAdClosing event received"));
    EXPECT_FALSE(admob.check_interestitialAdmob);
    EXPECT_EQ(admobLoads(AdFormat::Interstitial), (std::vector<std::string>{"inter-id", "inter-id"}));

    AdNetworks::closeFullScreen();
    stepSeconds(3);
    // SetUp gives the custom and high ids values too, so a fallback to them, or a retry, would
    // appear here as a third load.
    EXPECT_EQ(admobLoads(AdFormat::Interstitial).size(), 2u) << "no fallback ids after a failure";
    EXPECT_FALSE(admob.check_interestitialAdmob);
    admob.show_interestitial();
    EXPECT_FALSE(AdNetworks::fullScreenShowing());
    // Both calls are counted, although only the first put an ad on screen.
    EXPECT_EQ(Log::count("show Admob interestitial"), 2);
}

// The AdMob manager has to check for its partner each time it would report to it: on a banner's
// arrival, on a big banner's arrival and on a reward. Only the reward has a visible cost, as it is
// logged as "Ads Not Initialized" and given to nobody.
TEST_F(AdsManagerMainMenuTest, WithoutTheInGameManagerTheAdsStillWorkAndTheRewardIsLoggedAsAFailure) {
    AdsManagerMainMenu& admob = makeManager(false);
    step(1);
    stepSeconds(1);  // the banner's arrival shows the video
    EXPECT_TRUE(admob.checknormalbanner);
    EXPECT_TRUE(Log::contains("HandleAdLoaded event received."));
    admob.request_Big_banner("big-id");
    stepSeconds(1);
    EXPECT_TRUE(Log::contains("BigHandleAdLoaded event received."));
    ASSERT_TRUE(AdNetworks::fullScreenShowing());
    // Clears the log so that "Ads Not Initialized" can only come from the reward and not from an
    // earlier step.
    Log::clearCaptured();
    watchVideo();
    EXPECT_TRUE(Log::contains("onvideo give reward"));
    EXPECT_TRUE(Log::contains("Ads Not Initialized"));
    EXPECT_FALSE(Log::contains(kGiveReward));
}

// The views belong to the class and not to the component, so they would outlive it, and the smart
// banner would stay on screen, if destruction did not release them.
TEST_F(AdsManagerMainMenuTest, DestroyingTheManagerReleasesItsAdObjects) {
    AdIDs::AdmobVideoID = std::nullopt;
    AdsManagerMainMenu& admob = makeManager();
    step(1);
    admob.request_smart_banner();
    stepSeconds(1);
    // Only the smart banner is visible here; the normal one is loaded but hidden, so the test
    // covers the release of both a shown and a hidden banner.
    ASSERT_EQ(AdNetworks::visibleBanners(), 1);
    SceneObject::destroy(&admob.object());
    step(1);
    EXPECT_FALSE(AdsManagerMainMenu::bannerView || AdsManagerMainMenu::nml_bannerView ||
                 AdsManagerMainMenu::InterstitialView);
    EXPECT_EQ(AdNetworks::visibleBanners(), 0);
}

}  // namespace
}  // namespace stunt::test
