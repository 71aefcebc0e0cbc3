// The in-game ad manager's interstitials: the ordered walk with its three passes, the fixed
// rotation, the splash that never falls back, the house-ad steps and the native priority.
#include <string>

#include "ads/ads_fb_interstitial_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/tests/ad_manager_fixture.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "platform/adnetworks/ad_networks.h"

namespace stunt::test {
namespace {

using platform::AdFormat;
using platform::AdNetwork;
using platform::AdNetworks;
using ZebAdSdk::MarqelAds;
using AdType = AdsMainManagerController::AdType;

// Drives the in-game manager's full-screen requests against chosen network fills and reads the
// result from log lines, "ADShow" events, recorded loads and the manager's counters. In list mode
// a request walks the moment's list in up to three passes. With Ad_RoundRobin on, it carries on
// from count_Network, whose turns form a cycle of six slots, while max_attempt gathers misses
// until the twelfth ends in the house ad. The last tests cover the house-ad steps, native
// priority, absent controllers and the cross-button event. Fills are set before createManager, so
// that the manager's first loads already meet them.
struct OrderedCase {
    const char* name;
    const char* list;
    bool fbFills, admobFills;
    int fbAsked, admobAsked, unityAsked;  // "... Func Called" lines
    const char* shownEvent;               // "" when the house ad ends the request
};

class OrderedInterstitialTest : public AdManagerTest, public ::testing::WithParamInterface<OrderedCase> {};

// The walk stops at the first network that shows. With "fb,admob,unityad" and only AdMob filled,
// Audience Network is asked once, AdMob once and Unity Ads not at all; with nothing filled, each
// of the three is asked once per pass, so 3 times.
TEST_P(OrderedInterstitialTest, WalksTheMomentsListUpToThreeTimesThenFallsBackToTheHouseAd) {
    const OrderedCase& c = GetParam();
    MarqelAds::AdmobFill = true;
    fill(c.fbFills, c.admobFills, false);
    AdsMainManagerController& manager = createManager();
    MarqelAds::setdata_orderstring(static_cast<int>(AdType::GP), c.list);
    // Creating the manager already loads ads. Dropping those records leaves only the loads that
    // the request itself causes, which the last check compares with the number of asks.
    AdNetworks::clearLoads();

    manager.Load_Instertitial_GP_Ad();

    EXPECT_EQ(logged("facebook Func Called . . . . ."), c.fbAsked);
    EXPECT_EQ(logged("Admob Func Called . . . . ."), c.admobAsked);
    EXPECT_EQ(logged("unity Func Called . . . . ."), c.unityAsked);
    const bool shown = *c.shownEvent != '\0';
    EXPECT_EQ(AdNetworks::fullScreenShowing(), shown);
    if (shown) {
        EXPECT_EQ(adEvents(c.shownEvent), 1);
    }
    // The house ad is no network ad and leaves fullScreenShowing() false, so its log line is what
    // tells it from a request that ended in nothing.
    EXPECT_EQ(logged("static fullscreen AD"), shown ? 0 : 1);
    // Every network that was not ready was told to load again each time it was asked.
    if (!c.fbFills) {
        EXPECT_EQ(loadsOf(AdNetwork::AudienceNetwork, AdFormat::Interstitial), c.fbAsked);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, OrderedInterstitialTest,
    ::testing::Values(OrderedCase{"OnlyPassedOverNames", "chartboost,ironsource", false, false, 0, 0, 0, ""},
                      OrderedCase{"DefaultListNothingLoaded", "fb,admob,unityad,chartboost,ironsource,applovin",
                                  false, false, 3, 3, 3, ""},
                      OrderedCase{"SecondNetworkReady", "fb,admob,unityad", false, true, 1, 1, 0, "ADShow Admob"},
                      OrderedCase{"FirstNetworkReady", "fb,admob", true, true, 1, 0, 0, "ADShow Facebook"}),
    [](const auto& param) { return std::string(param.param.name); });

// The first walk passes over "startapp" and shows Audience Network when first asked. The second
// finds nothing and runs all three passes, yet must end without the house ad.
TEST_F(AdManagerTest, TheSplashShowsTheFirstReadyNetworkAndNeverFallsBackToTheHouseAd) {
    fill(true, false, false);
    AdsMainManagerController& manager = createManager();
    MarqelAds::setdata_orderstring(8, "startapp,fb");
    manager.Load_Splash_Ad();
    EXPECT_TRUE(AdNetworks::fullScreenShowing());
    EXPECT_EQ(adEvents("ADShow Facebook"), 1);
    EXPECT_EQ(logged("facebook Func Called . . . . ."), 1);

    AdNetworks::closeFullScreen();
    fill(false, false, false);
    // The fill is switched off before this load is asked for, so the second splash request meets a
    // network with no ad.
    AdsFBInterstitialController::instance->LoadInterstitial();
    stepSeconds(1);  // the new load fails
    manager.Load_Splash_Ad();
    // One ask from the first splash plus three from the failed walk makes 4; the log is not
    // cleared in between.
    EXPECT_EQ(logged("facebook Func Called . . . . ."), 4);
    EXPECT_EQ(logged("static fullscreen AD"), 0);
}

TEST_F(AdManagerTest, RoundRobinShowsFacebookInItsSlotAndResetsTheMisses) {
    fill(true, false, false);
    MarqelAds::Ad_RoundRobin = true;
    AdsMainManagerController& manager = createManager();
    // Turn 6 is slot 0 again, the Audience Network slot, as the cycle has six slots. The 5 misses
    // are there to prove that its show sets them back to 0.
    manager.count_Network = 6;
    manager.max_attempt = 5;
    manager.Load_Instertitial_GP_Ad();
    EXPECT_TRUE(AdNetworks::fullScreenShowing());
    EXPECT_EQ(adEvents("ADShow Facebook"), 1);
    EXPECT_EQ(manager.count_Network, 7);
    EXPECT_EQ(manager.max_attempt, 0);
}

TEST_F(AdManagerTest, RoundRobinEndsInTheHouseAdAfterTwelveMissesAndExitNeverAsksAdmob) {
    MarqelAds::AdmobFill = true;
    MarqelAds::Ad_RoundRobin = true;
    fill(false, false, false);
    AdsMainManagerController& manager = createManager();
    for (AdType moment : {AdType::EXIT, AdType::GP}) {
        AdNetworks::clearLoads();
        // The turn is put back to 0 so that both moments end on the same number; carrying on from
        // 21, the second series would end on 45. The misses need no reset, because the house ad
        // clears them.
        manager.count_Network = 0;
        const int houseAds = logged("static fullscreen AD");
        if (moment == AdType::EXIT) manager.Load_Instertitial();
        else manager.Load_Instertitial_GP_Ad();
        EXPECT_EQ(logged("static fullscreen AD"), houseAds + 1) << "the series ends";
        // Each cycle holds three misses in slots 0 to 2, so the twelfth falls in the fourth cycle,
        // on turn 20 (3 * 6 + 2), and the counter then moves on to 21.
        EXPECT_EQ(manager.count_Network, 21) << "twelve misses; slots 3 to 5 pass without counting";
        EXPECT_EQ(manager.max_attempt, 0);
        const int admobLoads = loadsOf(AdNetwork::AdMob, AdFormat::Interstitial);
        // The exit moment reaches the same twelve misses without a single AdMob load, while the GP
        // moment must have asked AdMob at least once.
        EXPECT_EQ(admobLoads > 0, moment == AdType::GP);
    }
}

// Ten requests in a row per fill, each ad closed before the next: what each request showed
// ("F" Audience Network, "U" Unity Ads, "A" AdMob, "h" the house ad) and the rotation's counters
// after it. Only real misses count (slots 3 to 5 pass), a Unity show keeps the misses, and EXIT's
// empty slot 1 is a miss of its own.
struct RotationCase {
    const char* name;
    bool fb, admob, unity;
    AdType moment;
    const char* shown;      // one letter per request
    int countNetwork;       // after the ten requests
    int maxAttempt;
};

// GoogleTest finds this by argument lookup and prints the row's name in its messages in place of
// the struct's raw bytes.
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class RoundRobinSeriesTest : public AdManagerTest, public ::testing::WithParamInterface<RotationCase> {};

// The counters are left to run on from one request to the next, so a row checks the whole series:
// where each request resumed, which misses were kept and when the house ad cleared them.
TEST_P(RoundRobinSeriesTest, TenRequestsShowWhatTheRotationReaches) {
    const RotationCase& c = GetParam();
    MarqelAds::AdmobFill = true;
    MarqelAds::Ad_RoundRobin = true;
    fill(c.fb, c.admob, c.unity);
    AdsMainManagerController& manager = createManager();
    std::string shown;
    for (int request = 0; request < 10; ++request) {
        // The house ad does not appear in AdNetworks::fullScreen(), so it is recognised by a rise
        // in its event count during this request.
        const int houseAds = adEvents("ADShow Not AT ALL");
        if (c.moment == AdType::EXIT) manager.Load_Instertitial();
        else manager.Load_Instertitial_GP_Ad();
        step(3);  // Unity Ads shows from a routine, a frame later
        const auto up = AdNetworks::fullScreen();
        // A '-' stands for a request that showed nothing; no row expects it, so it makes such a
        // request visible in the compared string.
        if (adEvents("ADShow Not AT ALL") > houseAds) shown += 'h';
        else if (!up) shown += '-';
        else shown += up->network == AdNetwork::AudienceNetwork ? 'F' : up->network == AdNetwork::UnityAds ? 'U' : 'A';
        AdNetworks::closeFullScreen();
        stepSeconds(1);  // the next ones load
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(manager.count_Network, c.countNetwork);
    EXPECT_EQ(manager.max_attempt, c.maxAttempt);
}

// OnlyUnityAtExit, traced: slots 0 and 1 miss and slot 2 shows, so five requests leave 10 misses
// and turn 27. The sixth passes slots 3 to 5, misses twice more and ends in the house ad at turn
// 32, with the misses at 0. The seventh starts on slot 2 and shows without a miss; the last three
// add two misses each, giving 6 at turn 51. NothingAtExit needs 21 turns for the first series and
// 24 for each later one: 21 + 9 * 24 = 237.
INSTANTIATE_TEST_SUITE_P(
    Fills, RoundRobinSeriesTest,
    // Unity Ads alone: two misses a request pile up to twelve by the seventh (its shows keep them).
    ::testing::Values(RotationCase{"OnlyUnity", false, false, true, AdType::GP, "UUUUUUhUUU", 50, 5},
                      RotationCase{"OnlyAudienceNetwork", true, false, false, AdType::GP, "FFFFFFFFFF", 55, 0},
                      RotationCase{"OnlyAdmob", false, true, false, AdType::GP, "AAAAAAAAAA", 57, 0},
                      RotationCase{"Everything", true, true, true, AdType::GP, "FUAFUAFUAF", 19, 0},
                      RotationCase{"NothingAtExit", false, false, false, AdType::EXIT, "hhhhhhhhhh", 237, 0},
                      RotationCase{"OnlyUnityAtExit", false, false, true, AdType::EXIT, "UUUUUhUUUU", 51, 6}),
    [](const auto& param) { return std::string(param.param.name); });

// While another full-screen surface is up, a ready network is passed over with its ad kept (no
// "ADShow" event), and the same moment shows it once the surface has gone.
struct HeldBackCase {
    // Serves both as the test's name and as the moment's one-entry list, so it must be a network
    // name that the list understands.
    const char* name;
    bool fb, admob, unity;
    const char* event;
};

void PrintTo(const HeldBackCase& c, std::ostream* os) { *os << c.name; }

class HeldBackTest : public AdManagerTest, public ::testing::WithParamInterface<HeldBackCase> {};

TEST_P(HeldBackTest, AReadyNetworkIsHeldBackWhileAnotherFullScreenSurfaceIsUp) {
    const HeldBackCase& c = GetParam();
    MarqelAds::AdmobFill = true;
    fill(c.fb, c.admob, c.unity);
    AdsMainManagerController& manager = createManager();
    MarqelAds::setdata_orderstring(static_cast<int>(AdType::GP), c.name);
    // This ad is put up directly, past the manager, so it raises no "ADShow" event; that keeps the
    // zero below valid in the AdMob row too.
    ASSERT_TRUE(AdNetworks::showFullScreen(AdNetwork::AdMob, AdFormat::Interstitial, "someone-else", {}, {}));
    manager.Load_Instertitial_GP_Ad();
    // Unity Ads shows from a routine a frame later, so without these frames the check for no event
    // would pass before a wrong show could happen.
    step(3);
    EXPECT_EQ(adEvents(c.event), 0) << "not shown, so not counted";
    AdNetworks::closeFullScreen();
    step(1);
    manager.Load_Instertitial_GP_Ad();
    step(3);
    EXPECT_EQ(adEvents(c.event), 1) << "the ad was kept and shows now";
    EXPECT_TRUE(AdNetworks::fullScreenShowing());
}

INSTANTIATE_TEST_SUITE_P(Networks, HeldBackTest,
                         ::testing::Values(HeldBackCase{"fb", true, false, false, "ADShow Facebook"},
                                           HeldBackCase{"admob", false, true, false, "ADShow Admob"},
                                           HeldBackCase{"unityad", false, false, true, "ADShow UnityAD"}),
                         [](const auto& param) { return std::string(param.param.name); });

// An entry in the gif list is not enough for a gif to show. The first call moves lastattempt to 2;
// the second finds it there, leaves it alone and still writes its log line and event, which makes
// two of each. No further scene is loaded by either call.
TEST_F(AdManagerTest, WithoutGifOrPictureTheHouseAdStepsRunOutAndThenOnlyLog) {
    AdsMainManagerController& manager = createManager();
    MarqelAds::arlistgif = {"http://127.0.0.1/gif/com.example.one.gif"};
    manager.Load_BuitinInstertitial_real();
    EXPECT_EQ(manager.lastattempt, 2);
    manager.Load_BuitinInstertitial_real();
    EXPECT_EQ(manager.lastattempt, 2);
    EXPECT_EQ(logged("static fullscreen AD"), 2);
    EXPECT_EQ(adEvents("ADShow Not AT ALL"), 2);
    EXPECT_EQ(adEvents("ADShow Gif") + adEvents("ADShow fullscreen"), 0);
    EXPECT_EQ(engine::Scenes::loadedCount(), 1);
}

TEST_F(AdManagerTest, NativePriorityIsTheFirstNetworkOfTheTagsList) {
    AdsMainManagerController& manager = createManager();
    MarqelAds::setdata_orderstring(5, "admob,fb");
    MarqelAds::setdata_orderstring(6, "fb");
    // With this row gone, the "Panal" tag has no list to read and gets the "no_namefound" answer
    // instead of a network.
    std::erase_if(MarqelAds::ni.idnetowrk.adnetwork, [](const ZebAdSdk::ADNetwork& row) { return row.mp_id == 7; });
    struct Case { const char* tag; const char* expected; };
    for (const Case& c : {Case{"Splash", "fb"}, Case{"Loading", "admob"}, Case{"Exit", "admob"},
                          Case{"Panal", "no_namefound"}}) {
        EXPECT_EQ(manager.Get_Native_Priority(c.tag), c.expected) << c.tag;
        EXPECT_TRUE(logged(std::string("********************************** tag ") + c.tag));
    }
}

// The manager is built by hand here because only the bare component is wanted, with none of the
// network controllers beside it. Each ask then logs a line and the walk carries on, ending in the
// house ad as if no network had filled.
TEST_F(AdManagerTest, MissingControllersAreLoggedAsNotInitializedAndTheWalkGoesOn) {
    engine::SceneObject::create("Manager")->addComponent<AdsMainManagerController>();
    step();
    MarqelAds::setdata_orderstring(0, "fb,admob");
    AdsMainManagerController::instance->Load_Instertitial_Selection_Ad();
    EXPECT_EQ(logged("Ads Not Initialized"), 6) << "two networks, three passes";
    EXPECT_EQ(logged("static fullscreen AD"), 1);
}

TEST_F(AdManagerTest, EveryCrossButtonSubscriberRunsOnEachHouseAdClose) {
    AdsMainManagerController& manager = createManager();
    std::string order;
    // Writes "a" only if both pointers are null, so the final "ab" proves the arguments as well as
    // the order in which the subscribers were added.
    AdsMainManagerController::crossbtn.add([&](const void* sender, const void* args) {
        order += sender == nullptr && args == nullptr ? "a" : "?";
    });
    AdsMainManagerController::crossbtn.add([&](const void*, const void*) { order += "b"; });
    manager.raise_fullinster_crossbtn_Event();
    EXPECT_EQ(order, "ab");
}

}  // namespace
}  // namespace stunt::test
