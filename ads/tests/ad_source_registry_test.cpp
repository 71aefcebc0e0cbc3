// The ad source registry: a network added in one row, shows that count only on screen, and the
// rotation's held-back ads.
#include <memory>
#include <string>

#include "ads/ad_source_registry.h"
#include "ads/tests/ad_manager_fixture.h"
#include "platform/adnetworks/ad_networks.h"

namespace stunt::test {
namespace {

using platform::AdFormat;
using platform::AdNetwork;
using platform::AdNetworks;
using ZebAdSdk::MarqelAds;
using AdType = AdsMainManagerController::AdType;

// A fourth network, as a new one would be added: one source class, one row.
class ToyAdsInterstitial : public AdSource {
public:
    explicit ToyAdsInterstitial(bool isReady) : AdSource("toyads", Format::Interstitial), ready_(isReady) {}
    bool present() const override { return true; }
    bool ready() override { return ready_; }
    void load() override { ++loads; }
    Shown show() override {
        ++shows;
        return Shown::onScreen();
    }
    const char* shownEvent() const override { return "ADShow ToyAds"; }

    int loads = 0, shows = 0;

private:
    bool ready_;
};

struct ToyCase {
    const char* name;
    bool toyReady;
    int toyLoads, toyShows, fbShows;
};

class FourthNetworkTest : public AdManagerTest, public ::testing::WithParamInterface<ToyCase> {};

TEST_P(FourthNetworkTest, IsWalkedLikeTheOthersOnceItHasARow) {
    const ToyCase& c = GetParam();
    fill(true, false, false);
    AdsMainManagerController& manager = createManager();
    auto toy = std::make_unique<ToyAdsInterstitial>(c.toyReady);
    ToyAdsInterstitial& row = *toy;
    manager.sources.add(std::move(toy));
    MarqelAds::setdata_orderstring(static_cast<int>(AdType::GP), "toyads,fb");

    manager.Load_Instertitial_GP_Ad();

    EXPECT_EQ(row.loads, c.toyLoads);
    EXPECT_EQ(row.shows, c.toyShows);
    EXPECT_EQ(adEvents("ADShow ToyAds"), c.toyShows);
    EXPECT_EQ(adEvents("ADShow Facebook"), c.fbShows);
    EXPECT_EQ(logged("static fullscreen AD"), 0);
}

INSTANTIATE_TEST_SUITE_P(Walks, FourthNetworkTest,
                         ::testing::Values(ToyCase{"ReadyIsShown", true, 0, 1, 0},
                                           ToyCase{"NotReadyIsAskedToLoadAndTheWalkGoesOn", false, 1, 0, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

struct RefusedCase {
    const char* name;
    AdNetwork refusing;
    const char* list;        // the refusing network first
    const char* refusedEvent;
    const char* nextEvent;   // the network after it, which then shows
};

class RefusedShowTest : public AdManagerTest, public ::testing::WithParamInterface<RefusedCase> {};

// A network may accept the show of a loaded ad and still not put it on screen; that show is not
// counted, whichever network it is, and the walk goes on to the next one.
TEST_P(RefusedShowTest, FallsThroughToTheNextNetwork) {
    const RefusedCase& c = GetParam();
    MarqelAds::AdmobFill = true;
    AdNetworks::setScript(c.refusing, AdFormat::Interstitial, {{true, "", 0.5, true}});
    fill(true, true, true);
    AdsMainManagerController& manager = createManager();
    MarqelAds::setdata_orderstring(static_cast<int>(AdType::GP), c.list);

    manager.Load_Instertitial_GP_Ad();

    EXPECT_EQ(adEvents(c.refusedEvent), 0);
    EXPECT_EQ(adEvents(c.nextEvent), 1);
    ASSERT_TRUE(AdNetworks::fullScreen().has_value());
    EXPECT_NE(AdNetworks::fullScreen()->network, c.refusing);
}

INSTANTIATE_TEST_SUITE_P(
    Networks, RefusedShowTest,
    ::testing::Values(RefusedCase{"AdMob", AdNetwork::AdMob, "admob,fb", "ADShow Admob", "ADShow Facebook"},
                      RefusedCase{"UnityAds", AdNetwork::UnityAds, "unityad,fb", "ADShow UnityAD", "ADShow Facebook"},
                      RefusedCase{"AudienceNetwork", AdNetwork::AudienceNetwork, "fb,admob", "ADShow Facebook",
                                  "ADShow Admob"}),
    [](const auto& param) { return std::string(param.param.name); });

// While a full-screen ad is up, a ready network of the rotation is held back: that is no failed
// attempt, so the series neither runs on to the house ad nor counts a miss.
TEST_F(AdManagerTest, TheRotationCountsAHeldBackAdAsNoMiss) {
    MarqelAds::AdmobFill = true;
    fill(true, true, false);
    MarqelAds::Ad_RoundRobin = true;
    AdsMainManagerController& manager = createManager();
    ASSERT_TRUE(AdNetworks::showFullScreen(AdNetwork::UnityAds, AdFormat::Interstitial, "video", {}, {}));

    manager.Load_Instertitial_GP_Ad();  // slot 0: Audience Network, loaded

    EXPECT_EQ(manager.count_Network, 1);
    EXPECT_EQ(manager.max_attempt, 0);
    EXPECT_EQ(logged("static fullscreen AD"), 0);
    EXPECT_EQ(adEvents("ADShow Facebook"), 0);

    AdNetworks::closeFullScreen();
    stepSeconds(1);
    manager.Load_Instertitial_GP_Ad();  // slot 1: Unity Ads, not ready; slot 2: AdMob, loaded
    EXPECT_EQ(manager.count_Network, 3);
    EXPECT_EQ(manager.max_attempt, 0);
    EXPECT_EQ(adEvents("ADShow Admob"), 1);
}

}  // namespace
}  // namespace stunt::test
