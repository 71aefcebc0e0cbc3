// The emulated ad networks: answers on later frames in real time, fill rules, the full-screen ad's
// outcomes, banners on screen, and ad objects let go of while their ad is out or up.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/io/player_settings.h"
#include "engine/net/reachability.h"
#include "platform/adnetworks/admob.h"
#include "platform/adnetworks/ad_fill_script.h"
#include "platform/adnetworks/ad_networks.h"
#include "platform/adnetworks/audience_network.h"
#include "platform/adnetworks/unity_ads.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {
namespace {

using platform::AdNetwork;
using platform::AdNetworks;

// Drives the emulated networks at 0.1 s per frame on an empty scene, so a step count reads as
// tenths of a second: step(4) is 0.4 s. Apart from the case on settings, the cases ask for ads,
// step past the load time, then show, hide or drop them and compare what was reported. The
// interstitial handlers append to one log, so comparing the whole vector checks the order of the
// reports and the absence of others together.
class AdNetworksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setFrameSeconds(0.1);
        bootWithEmptyScene();
    }
    // A Facebook interstitial whose answers are written to `log`.
    std::shared_ptr<platform::AudienceNetworkInterstitial> interstitial(const std::string& id) {
        // The caller gets the sole owning reference, so resetting it lets the ad go as a game
        // would. The handlers capture the fixture and not the ad, since capturing the shared
        // pointer would keep the ad alive through its own handlers.
        auto ad = std::make_shared<platform::AudienceNetworkInterstitial>(id);
        ad->onLoaded = [this] { log.push_back("loaded"); };
        ad->onFailed = [this](const std::string& e) { log.push_back("failed: " + e); };
        ad->onImpression = [this] { log.push_back("impression"); };
        ad->onClosed = [this] { log.push_back("closed"); };
        return ad;
    }
    std::vector<std::string> log;
};

TEST_F(AdNetworksTest, LoadsAreAnsweredAfterTheLoadTimeInRealTimeByTheFillRule) {
    struct Case { bool fill; bool offline; const char* expected; };
    // The third case has a filling network but no connection: being offline wins over the rule,
    // and the error is then the network one and not the rule's text.
    const Case cases[] = {{true, false, "loaded"}, {false, false, "failed: No fill"}, {true, true, "failed: Network Error"}};
    for (const Case& c : cases) {
        log.clear();
        AdNetworks::setRule(AdNetwork::AudienceNetwork, {c.fill, "No fill", 0.5});
        engine::Reachability::forceOffline(c.offline);
        engine::Time::setTimeScale(0);  // the game paused: ads still load
        auto ad = interstitial("fb-1");
        ad->loadAd();
        EXPECT_TRUE(log.empty()) << "answered inside loadAd";
        // Four frames make 0.4 s, short of the 0.5 s load time; the two after them make 0.6 s.
        // With the time scale at 0 this passes only if the load counts unscaled time.
        step(4);
        EXPECT_TRUE(log.empty()) << "answered before 0.5 s";
        step(2);
        ASSERT_EQ(log.size(), 1u) << c.expected;
        EXPECT_EQ(log[0], c.expected);
        EXPECT_EQ(ad->isValid(), c.fill && !c.offline);
    }
}

TEST_F(AdNetworksTest, TheFillSettingNamesTheNetworksThatFill) {
    // The setting is a comma-separated list of networks that fill, and a network left out of it
    // gets a rule that does not fill. The load time applies to the rules as well, and nothing
    // changes until configureFromSettings() reads both.
    engine::PlayerSettings::set("ad_fill", "admob,unityad");
    engine::PlayerSettings::set("ad_load_seconds", "0.2");
    AdNetworks::configureFromSettings();
    EXPECT_FALSE(AdNetworks::rule(AdNetwork::AudienceNetwork).fill);
    EXPECT_TRUE(AdNetworks::rule(AdNetwork::AdMob).fill);
    EXPECT_TRUE(AdNetworks::rule(AdNetwork::UnityAds).fill);
    EXPECT_DOUBLE_EQ(AdNetworks::rule(AdNetwork::AdMob).loadSeconds, 0.2);
}

TEST_F(AdNetworksTest, AnAdLetGoOfWhileLoadingOrOnScreenReportsNothingMore) {
    // Two ways of letting go during a load: dropping the last reference and calling dispose()
    // while still holding one. Both must stay silent through the 1 s that follows and leave no
    // load pending.
    auto dropped = interstitial("fb-drop");
    dropped->loadAd();
    dropped.reset();
    auto disposed = interstitial("fb-dispose");
    disposed->loadAd();
    disposed->dispose();
    step(10);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(AdNetworks::pendingLoads(), 0);

    // Shown, then disposed and dropped at once (the next one loads), as the game does.
    auto shown = interstitial("fb-show");
    shown->loadAd();
    step(10);
    ASSERT_TRUE(shown->show());
    // The first show used up the loaded ad, so a second one is refused even though the object is
    // still held.
    EXPECT_FALSE(shown->show()) << "one show per load";
    // No frame passes between show() and this call, so the impression expected below has to be
    // raised inside show() itself. Closing comes after the handlers were silenced, which is why
    // the log has no "closed" entry.
    shown->dispose();
    shown.reset();
    EXPECT_TRUE(AdNetworks::fullScreenShowing()) << "an ad already up stays up";
    AdNetworks::closeFullScreen();
    EXPECT_FALSE(AdNetworks::fullScreenShowing());
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "impression"}));
}

TEST_F(AdNetworksTest, ARewardedVideoCompletesOnlyWhenClosedAfterItsCountDown) {
    // Closed after 2.0 s the video reports only its closing; closed after 5.1 s, just past the 5 s
    // count-down, it reports completion first. A reward must therefore hang on onComplete and not
    // on onClosed.
    for (bool watched : {false, true}) {
        log.clear();
        auto video = std::make_shared<platform::AudienceNetworkRewardedVideo>("fb-video");
        video->onComplete = [this] { log.push_back("complete"); };
        video->onClosed = [this] { log.push_back("closed"); };
        video->loadAd();
        step(10);
        ASSERT_TRUE(video->show());
        step(watched ? 51 : 20);  // the count-down is 5 s
        AdNetworks::closeFullScreen();
        const std::vector<std::string> expected =
            watched ? std::vector<std::string>{"complete", "closed"} : std::vector<std::string>{"closed"};
        EXPECT_EQ(log, expected);
    }
}

TEST_F(AdNetworksTest, AnAdmobBannerComesOnScreenByItselfUnlessHidden) {
    auto banner = std::make_shared<platform::AdmobBannerView>("admob-b", platform::AdmobAdSize::Banner,
                                                              platform::AdmobAdPosition::Bottom);
    int loaded = 0;
    banner->onAdLoaded = [&] { ++loaded; };
    // No show() follows this load: the banner puts itself on screen when the answer arrives.
    banner->loadAd({});
    step(10);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(banner->onScreen());
    banner->hide();
    EXPECT_EQ(AdNetworks::visibleBanners(), 0);
    banner->show();
    EXPECT_EQ(AdNetworks::visibleBanners(), 1);

    auto early = std::make_shared<platform::AdmobBannerView>("admob-c", platform::AdmobAdSize::SmartBanner,
                                                             platform::AdmobAdPosition::Top);
    // Hidden before it has loaded: the wish is remembered, so the answer marks the banner as
    // loaded without bringing it up.
    early->hide();
    early->loadAd({});
    step(10);
    EXPECT_TRUE(early->loaded());
    EXPECT_FALSE(early->onScreen());
    // One banner goes by an explicit destroy() and the other by losing its last reference; neither
    // may be left counted as visible after the next frame.
    banner->destroy();
    early.reset();
    step(1);
    EXPECT_EQ(AdNetworks::visibleBanners(), 0);
}

TEST_F(AdNetworksTest, UnityAdsKeepsItsPlacementsFilledAndReportsHowAShowEnded) {
    // Support depends on the platform, and only Android and iPhone count as supported.
    engine::Application::setPlatform(engine::Platform::Android);
    ASSERT_TRUE(platform::UnityAds::isSupported());
    // Before initialize() this query answers false without starting a load, so the readiness seen
    // later comes from initialize() alone.
    EXPECT_FALSE(platform::UnityAds::isReady("video"));
    platform::UnityAds::initialize("1234", false);
    step(10);
    ASSERT_TRUE(platform::UnityAds::isReady("video"));
    std::vector<platform::UnityShowResult> results;
    platform::UnityAds::show("video", [&](platform::UnityShowResult r) { results.push_back(r); });
    // Showing uses up the placement's content, and the refill is asked for only when the show
    // ends, so the placement is not ready while its ad is up.
    EXPECT_FALSE(platform::UnityAds::isReady("video"));
    AdNetworks::closeFullScreen();
    step(10);
    EXPECT_TRUE(platform::UnityAds::isReady("video")) << "filled again after the show";
    platform::UnityAds::show("rewardedVideo", [&](platform::UnityShowResult r) { results.push_back(r); });
    // Closed with no frame in between, the rewarded placement ends as skipped, whereas "video",
    // closed just as fast above, counts as finished because it is shown as an interstitial.
    AdNetworks::closeFullScreen();  // skipped
    platform::UnityAds::show("banner-not-asked", [&](platform::UnityShowResult r) { results.push_back(r); });
    // The placement that was never filled fails through a deferred call, so its result needs a
    // frame to arrive. That also puts it last in the list.
    step(1);
    EXPECT_EQ(results, (std::vector<platform::UnityShowResult>{platform::UnityShowResult::Finished,
                                                                platform::UnityShowResult::Skipped,
                                                                platform::UnityShowResult::Failed}));
}

TEST_F(AdNetworksTest, AnAudienceNetworkBannerSitsWhereItIsShownInTheLibrarysUnits) {
    platform::AudienceNetworkAdUtility::setDensity(2);
    auto view = std::make_shared<platform::AudienceNetworkAdView>("fb-banner", platform::AudienceNetworkAdView::kBannerHeight50);
    EXPECT_FALSE(view->show(0, 0)) << "nothing loaded yet";
    view->loadAd();
    step(10);
    // The banner is 50 units high, so at y = 310 it ends at 360 units, which is what 720 pixels
    // convert to at density 2 (720 / 2 = 360).
    ASSERT_TRUE(view->show(0, 310));
    EXPECT_TRUE(view->onScreen());
    EXPECT_FLOAT_EQ(platform::AudienceNetworkAdUtility::convertPixelsToUnits(720), 360);
    view->dispose();
    EXPECT_FALSE(view->onScreen());
}

TEST_F(AdNetworksTest, AFillScriptAnswersLoadByLoadAndItsLastAnswerRepeats) {
    // The specific interstitial line overrides the wildcard above it. The last two lines are
    // malformed, one by its format name and one by its missing colon, and must not stop the good
    // lines from applying.
    const std::string path = writeDataFile("fill.txt",
                                           "* *: error            # everything fails by default\n"
                                           "fb interstitial: no-fill, fill@1.5\n"
                                           "admob bogus: fill\n"
                                           "unityad banner fill\n");
    engine::PlayerSettings::set("ad_fill_script", path);
    AdNetworks::configureFromSettings();
    std::vector<double> answeredAfter;
    auto ad = interstitial("fb-script");
    // The script has two answers for three loads: no fill, then a fill after 1.5 s, then that fill
    // again. The same object is asked each time, which is allowed because the load before it has
    // been answered.
    for (int attempt = 0; attempt < 3; ++attempt) {
        log.clear();
        const double asked = engine::Time::unscaledTime();
        ad->loadAd();
        ASSERT_TRUE(runUntil([&] { return !log.empty(); }, 5));
        answeredAfter.push_back(engine::Time::unscaledTime() - asked);
        EXPECT_EQ(log[0], attempt == 0 ? "failed: No fill" : "loaded") << "attempt " << attempt;
    }
    // Answers land on frame boundaries, so the tolerance is a little more than one 0.1 s frame.
    EXPECT_NEAR(answeredAfter[0], 0.5, 0.11);  // the run's ad_load_seconds
    EXPECT_NEAR(answeredAfter[2], 1.5, 0.11);
    // The wildcard line still decides the formats the later line does not name.
    auto video = std::make_shared<platform::AudienceNetworkRewardedVideo>("fb-video");
    video->onFailed = [this](const std::string& e) { log.push_back("video failed: " + e); };
    log.clear();
    video->loadAd();
    ASSERT_TRUE(runUntil([&] { return !log.empty(); }, 5));
    EXPECT_EQ(log[0], "video failed: Network Error");

    // Each line is wrong in its own way: an unknown format, a missing colon and an unknown answer.
    // Each gives one error and is left out of the parsed lines.
    const platform::AdFillScript parsed = platform::parseAdFillScript("admob bogus: fill\nunityad banner fill\nfb *: maybe\n", 0.5);
    EXPECT_EQ(parsed.errors.size(), 3u);
    EXPECT_TRUE(parsed.lines.empty());
}

}  // namespace
}  // namespace stunt::test
