// The splash scene (build index 1): the document steps, the safety timer, the hand-over to build
// index 4, and how missing files, a missing network and failed fetches change them.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/adnetworks/ad_networks.h"
#include "sdk/marqel_ads.h"
#include "startup/privacy_text_getter.h"
#include "startup/splash_phase.h"
#include "startup/tests/startup_fixture.h"

// Stands outside stunt::test because GoogleTest finds PrintTo through the namespace of the printed
// type. With it, a wrong walk is reported by phase names instead of raw values.
void PrintTo(SplashPhase phase, std::ostream* out) { *out << phaseName(phase); }

namespace stunt::test {
namespace {

using engine::Log;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::XML;

// Tests that need answers from the local server skip with this reason when the machine looks
// offline; the forced-offline and missing-file tests run everywhere.
constexpr const char* kSkipOffline = "this machine reports no network interface, so the SDK would not fetch";

// Returns the index of the first captured line that contains `part`, or -1. Comparing two indexes
// gives the order of two steps. This search looks inside lines, while Log::contains compares whole
// ones: "L" does not match the local document's longer line.
int positionContaining(std::string_view part) {
    const auto& lines = Log::captured();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].message.find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
}

// Adds the way into the splash scene and a reader for the loading bar's speed.
class SplashTest : public StartupTest {
protected:
    // Loads scene 1 and runs one frame so that the splash component has registered itself.
    // Answers, files and the forced-offline switch are set up before this call, since the
    // documents start to load here. The ASSERT ends only this helper, not the test.
    void enterSplash() {
        engine::Scenes::loadNow(1);
        step(1);
        ASSERT_NE(Marqellocal::Marqellocal_ins.get(), nullptr);
    }
    static float barspeed() {
        return must(splash()->LoadingBar->getComponent<engine::Animator>())->getFloat("Barspeed");
    }
};

// `extension` is the number of seconds added to the safety timer, and `leavesAt` the engine time
// at which "nextscene" must be logged: 25 plain, 25 + 5 = 30 when extended.
struct TimerCase {
    const char* name;
    float extension;
    double leavesAt;
};

void PrintTo(const TimerCase& c, std::ostream* out) { *out << c.name; }

class SplashOnlineTest : public SplashTest, public ::testing::WithParamInterface<TimerCase> {};

// Follows a start where both documents answer: their order, what each one switches on, then the
// wait until the safety timer fires. Reading both documents early does not shorten the stay.
TEST_P(SplashOnlineTest, ReadsLocalAccountGlobalInOrderThenWaitsForTheSafetyTimer) {
    if (!machineLooksOnline()) GTEST_SKIP() << kSkipOffline;
    bootGame();
    shipStreamingAssets();
    serveBackend();
    enterSplash();
    if (GetParam().extension > 0) splash()->setnextscentimer(GetParam().extension);

    ASSERT_TRUE(waitFor(logged("G"))) << "the global document never arrived";
    const int local = positionContaining("LLLOOOCCCAALLLL");
    const int account = positionContaining("AACCOOUUNNTT");
    const int global = positionContaining("GGGLLLOOOBBBAAALLLL");
    // Once the first index is known not to be -1, the two comparisons below also prove that the
    // later lines were found.
    EXPECT_GE(local, 0);
    EXPECT_LT(local, account);
    EXPECT_LT(account, global);
    EXPECT_EQ(server.requestCount("/config/account.txt"), 1);
    EXPECT_EQ(server.requestCount("/config/global.txt"), 1);
    EXPECT_TRUE(Log::contains("NET (((((((((((((((((((((((((    = True"));
    EXPECT_TRUE(splash()->NetConnected);
    EXPECT_EQ(objectsNamed("AdManager"), 1);
    EXPECT_FALSE(Log::contains("Ads Not Initialized"));
    EXPECT_FALSE(Log::contains("L"));
    // The account step also loaded the privacy text and the splash picture.
    ASSERT_TRUE(runUntil([] { return PrivacyTextGetter::privacy_Content == kPrivacyText; }, 0.5));
    auto* picture = must(splash()->getComponent<PrivacyTextGetter>())->G_loadingsplash->getComponent<engine::Image>();
    ASSERT_TRUE(runUntil([picture] { return picture->sprite != nullptr; }, 0.5));
    // The shipped global document disables the start-app hand-off: the native panel takes over.
    ASSERT_TRUE(runUntil(logged("loading Native called . . . . . . . . ."), 0.5));
    EXPECT_TRUE(splash()->fbnativemedium->activeSelf());
    EXPECT_FALSE(splash()->disclamerText->activeSelf());

    ASSERT_TRUE(runUntil(logged("nextscene"), 40));
    // "nextscene" marks the timer running out, not the change itself. The splash is still active
    // here and scene 4 follows one second later.
    EXPECT_EQ(activeIndex(), 1);
    EXPECT_FLOAT_EQ(barspeed(), 30.0f);
    ASSERT_TRUE(runUntil(sceneIs(4), 2));
    EXPECT_NEAR(logTime("nextscene"), GetParam().leavesAt, 0.1);
    EXPECT_NEAR(logTime("loadnextscene") - logTime("nextscene"), 1.0, 0.05);
    // Frames go on in scene 4 to catch a timer or a delayed load that would fire a second time.
    step(120);
    EXPECT_EQ(Log::count("loadnextscene"), 1);
    EXPECT_EQ(Log::count("nextscene"), 1);
}

// An extension of 0 makes the test skip the setnextscentimer call, so "Plain" measures the
// untouched timer.
INSTANTIATE_TEST_SUITE_P(SafetyTimer, SplashOnlineTest,
                         ::testing::Values(TimerCase{"Plain", 0, 25}, TimerCase{"ExtendedByFive", 5, 30}),
                         [](const ::testing::TestParamInfo<TimerCase>& tested) { return std::string(tested.param.name); });

// The start-up situations of the walk test. Offline and NoLocalDocument make no web fetch of a
// document; the other four send at least the account request and need a network interface.
enum class Backend { Answers, Offline, OfflineAfterTheAccount, AccountNotFound, GlobalFails, NoLocalDocument };

struct WalkCase {
    const char* name;
    Backend backend;
    std::vector<SplashPhase> walk;  // as seen at the end of each frame, repeats dropped
    const char* verdict;            // "G", "L" or nothing, logged once as the documents end
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

class SplashWalkTest : public SplashTest, public ::testing::WithParamInterface<WalkCase> {};

// Records each change of phase from the first splash frame until scene 4 is active and compares
// the whole path, so a skipped, extra or reordered phase fails. The one-shot flags are checked at
// the end against the way the splash was left.
TEST_P(SplashWalkTest, WalksThePhasesOfItsStartUpCase) {
    const WalkCase& c = GetParam();
    const bool fetches = c.backend != Backend::Offline && c.backend != Backend::NoLocalDocument;
    if (fetches && !machineLooksOnline()) GTEST_SKIP() << kSkipOffline;
    bootGame();
    if (c.backend != Backend::NoLocalDocument) shipStreamingAssets();
    serveBackend();
    if (c.backend == Backend::Offline) engine::Reachability::forceOffline(true);
    // The failing status is set after serveBackend, replacing the good answer it gave for that
    // path; the other document keeps its own.
    if (c.backend == Backend::AccountNotFound) server.serveStatus("/config/account.txt", 404);
    if (c.backend == Backend::GlobalFails) server.serveStatus("/config/global.txt", 500);
    enterSplash();

    // Starts with the phase reached in enterSplash's frame, so walk.back() below has an element to
    // read.
    std::vector<SplashPhase> walk{Marqellocal::phase};
    ASSERT_TRUE(waitFor(
        [&] {
            // Only a phase that differs from the last one is added, so many frames of Waiting
            // count as one step.
            if (Marqellocal::phase != walk.back()) walk.push_back(Marqellocal::phase);
            // `xmltype` turns to Global once the account document is done, and the network is cut
            // at that moment. The global request is not made any more, which is why this case goes
            // from AGlobal to Waiting without the Global phase.
            if (c.backend == Backend::OfflineAfterTheAccount && Marqellocal::xmltype == XML::Global)
                engine::Reachability::forceOffline(true);
            return activeIndex() == 4;
        },
        4000));
    EXPECT_EQ(walk, c.walk);
    // A null verdict expects both counts to be 0. It is tested before the string_view is built, as
    // building one from a null pointer is undefined.
    for (const char* verdict : {"G", "L"})
        EXPECT_EQ(Log::count(verdict), c.verdict && std::string_view(c.verdict) == verdict ? 1 : 0) << verdict;
    // The timer's one-shot flag is used up only when the walk ends in TimedOut; a walk that ends
    // in Leaving leaves it set. The flag below is used up in all six cases.
    EXPECT_EQ(Marqellocal::onetimetimer(), walk.back() != SplashPhase::TimedOut);
    EXPECT_FALSE(Marqellocal::onetimecall());
}

using enum SplashPhase;
// How far the documents got decides the way out. Without an account answer the splash goes to
// Leaving; once the account is read, a missing global document still means Waiting and then
// TimedOut. With no local document there is no verdict, and the timer alone ends the splash.
INSTANTIATE_TEST_SUITE_P(
    StartUps, SplashWalkTest,
    ::testing::Values(WalkCase{"BothDocumentsAnswer", Backend::Answers, {Local, AGlobal, Global, Waiting, TimedOut}, "G"},
                      WalkCase{"Offline", Backend::Offline, {Local, AGlobal, Leaving}, "L"},
                      WalkCase{"OfflineAfterTheAccount", Backend::OfflineAfterTheAccount,
                               {Local, AGlobal, Waiting, TimedOut}, "L"},
                      WalkCase{"AccountNotFound", Backend::AccountNotFound, {Local, AGlobal, Leaving}, "L"},
                      WalkCase{"GlobalFails", Backend::GlobalFails, {Local, AGlobal, Global, Waiting, TimedOut}, "L"},
                      WalkCase{"NoLocalDocument", Backend::NoLocalDocument, {Local, TimedOut}, nullptr}),
    [](const ::testing::TestParamInfo<WalkCase>& tested) { return std::string(tested.param.name); });

// Forces the machine offline before the splash starts, so no request reaches the server, and
// expects the short way out. The same run then visits the splash again to show which steps happen
// once per run.
TEST_F(SplashTest, OfflineFromTheStartLeavesThreeSecondsAfterTheLocalDocumentWithoutAHomeAd) {
    bootGame();
    shipStreamingAssets();
    serveBackend();
    engine::Reachability::forceOffline(true);
    enterSplash();
    ASSERT_TRUE(runUntil(logged("L"), 2));
    EXPECT_EQ(objectsNamed("AdManager"), 1);
    EXPECT_TRUE(splash()->GifHandlerObj->activeSelf());
    EXPECT_TRUE(Log::contains("ZEB SDK::Internet not Available. Dont Expect any ads."));
    // The bar speed tells the two ways out apart: 10 on the short one, 30 after the safety timer
    // has fired.
    EXPECT_FLOAT_EQ(barspeed(), 10.0f);
    ASSERT_TRUE(runUntil(logged("NET (((((((((((((((((((((((((    = False"), 1));
    EXPECT_FALSE(splash()->panelhomead->activeSelf());

    ASSERT_TRUE(runUntil(sceneIs(4), 5));
    // Measured between two log lines, so the time taken to read the local document does not count.
    EXPECT_NEAR(logTime("loadnextscene") - logTime("localadscomplete"), 3.0, 0.1);
    // These lines would be logged on the way to a home ad. Each is checked by itself, and the
    // message names the one that turned up.
    for (const char* homeAdLine :
         {" native true", "FULL HOME ADD =============================", "startApp in else =============================",
          "ShowStartApp FuctionCalled*****************", "loading Native called . . . . . . . . ."})
        EXPECT_FALSE(Log::contains(homeAdLine)) << homeAdLine;
    EXPECT_EQ(server.requestCount("/config/account.txt"), 0);
    EXPECT_FALSE(Log::contains("nextscene")) << "left before the safety timer";

    // A second visit in the same run reads no document and creates no second ad-manager object
    // (the first one lives on for the run); the safety timer, which never fired in the first
    // visit, still moves it on.
    engine::Scenes::loadNow(1);
    // Engine time runs on across the scene change, so the 25 seconds of the second visit are
    // counted from here.
    const double secondVisit = engine::Time::time();
    ASSERT_TRUE(runUntil(logged("nextscene"), 30));
    // The counts cover both visits, so 1 means the second visit added nothing.
    EXPECT_EQ(Log::count("localadscomplete"), 1);
    EXPECT_EQ(Log::count("L"), 1);
    EXPECT_EQ(objectsNamed("AdManager"), 1);
    EXPECT_NEAR(logTime("nextscene") - secondVisit, 25.0, 0.1);
}

// Two answers without a usable account document: a web page sent with status 200, and a 404.
enum class AccountAnswer { SiteInfoPage, NotFound };

struct AccountFailureCase {
    const char* name;
    AccountAnswer answer;
};

void PrintTo(const AccountFailureCase& c, std::ostream* out) { *out << c.name; }

class SplashAccountFailureTest : public SplashTest, public ::testing::WithParamInterface<AccountFailureCase> {};

// Expects both answers to end alike: verdict "L", the values of the local document kept, no
// request for the global document, and scene 4 three seconds later.
TEST_P(SplashAccountFailureTest, LeavesThreeSecondsLaterWithTheLocalConfigurationOnly) {
    if (!machineLooksOnline()) GTEST_SKIP() << kSkipOffline;
    bootGame();
    shipStreamingAssets();
    serveBackend();
    // This page arrives as a successful response, so the failure has to be recognised from its
    // content; the 404 below already shows it in the status.
    if (GetParam().answer == AccountAnswer::SiteInfoPage)
        server.serveText("/config/account.txt", "<html><body class=\"site-info\">Parked domain</body></html>", 200,
                         "text/html");
    else
        server.serveStatus("/config/account.txt", 404);
    enterSplash();
    ASSERT_TRUE(waitFor(logged("L")));
    EXPECT_EQ(objectsNamed("AdManager"), 1);
    // Still AGlobal, because the step to the global document is taken only after a good account
    // answer.
    EXPECT_EQ(Marqellocal::xmltype, XML::AGlobal);
    // A list that was not set and one that is empty both pass; only entries taken from an account
    // document would fail.
    EXPECT_FALSE(MarqelAds::NativeGameLinkPopupList.has_value() && !MarqelAds::NativeGameLinkPopupList->empty());
    EXPECT_TRUE(MarqelAds::arlistgif.empty());
    EXPECT_TRUE(MarqelAds::PackageF.empty());
    EXPECT_EQ(MarqelAds::UR, server.url("/config/global.txt")) << "as the local document gave it";

    ASSERT_TRUE(runUntil(sceneIs(4), 5));
    EXPECT_NEAR(logTime("loadnextscene") - logTime("L"), 3.0, 0.05);
    EXPECT_EQ(server.requestCount("/config/global.txt"), 0);
    EXPECT_FALSE(Log::contains("nextscene"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SplashAccountFailureTest,
    ::testing::Values(AccountFailureCase{"SiteInfoPage", AccountAnswer::SiteInfoPage},
                      AccountFailureCase{"NotFound", AccountAnswer::NotFound}),
    [](const ::testing::TestParamInfo<AccountFailureCase>& tested) { return std::string(tested.param.name); });

// Lets the ads load and checks that the splash's native ad pushes the safety timer back twice.
TEST_F(SplashTest, ASplashNativeAdThatLoadsKeepsTheSplashUpSixteenSecondsLonger) {
    if (!machineLooksOnline()) GTEST_SKIP() << kSkipOffline;
    bootGame(engine::Platform::Android, {{"ad_fill", "all"}});
    shipStreamingAssets();
    serveBackend();
    enterSplash();
    ASSERT_TRUE(waitFor(logged("G"))) << "the global document never arrived";
    ASSERT_TRUE(runUntil(logged("---Images loaded."), 10)) << "the splash's native ad";
    ASSERT_TRUE(runUntil(logged("nextscene"), 45));
    // 25 + 8 + 8 = 41 seconds, which is inside the 45 the wait above allows.
    EXPECT_NEAR(logTime("nextscene"), 25.0 + 8 + 8, 0.1) << "8 s when it loads, 8 more when it is on screen";
}

// Here the account answers and only the global request fails. The splash keeps what the account
// document gave and stays until the safety timer, unlike the three-second exit after a failed
// account.
TEST_F(SplashTest, AFailedGlobalFetchKeepsTheAccountsPromotedAppsAndWaitsForTheTimer) {
    if (!machineLooksOnline()) GTEST_SKIP() << kSkipOffline;
    bootGame();
    shipStreamingAssets();
    serveBackend();
    server.serveStatus("/config/global.txt", 500);
    enterSplash();
    ASSERT_TRUE(waitFor(logged("L")));
    EXPECT_TRUE(Log::contains("Acount type complete"));
    // Global, not AGlobal: the account step was completed before the failure.
    EXPECT_EQ(Marqellocal::xmltype, XML::Global);
    EXPECT_EQ(MarqelAds::arlistgif.size(), 3u) << "the account document names three GIFs, the global five";
    ASSERT_TRUE(MarqelAds::NativeGameLinkPopupList.has_value());
    EXPECT_EQ(*MarqelAds::NativeGameLinkPopupList,
              (std::vector<ZebAdSdk::NString>{"com.rampriders.monstertruck", "com.rampriders.dunebuggy"}));
    EXPECT_EQ(objectsNamed("AdManager"), 1);

    // Ten seconds is well past the three-second exit, so still being in scene 1 shows that exit
    // was not taken.
    stepSeconds(10);
    EXPECT_EQ(activeIndex(), 1) << "a global failure does not shorten the splash";
    ASSERT_TRUE(runUntil(sceneIs(4), 20));
    EXPECT_NEAR(logTime("nextscene"), 25.0, 0.1);
}

// Switches the popup on in the authored global document and expects it to freeze the splash,
// because the safety timer runs on scaled time.
TEST_F(SplashTest, ANativePopupFromTheGlobalDocumentHoldsTheSplashAtTimeScaleZero) {
    if (!machineLooksOnline()) GTEST_SKIP() << kSkipOffline;
    bootGame();
    shipStreamingAssets();
    std::string global = authored("backend-src/global.xml");
    const std::string off = "AD_NativePopup=\"false\"";
    // Checked first because replace throws std::out_of_range for a position of npos; this way a
    // changed asset is reported as a plain test failure.
    ASSERT_NE(global.find(off), std::string::npos);
    global.replace(global.find(off), off.size(), "AD_NativePopup=\"true\"");
    server.serveText("/config/account.txt", encrypted(authored("backend-src/account.xml")));
    server.serveText("/config/global.txt", encrypted(global));
    enterSplash();
    ASSERT_TRUE(waitFor(logged("G")));
    EXPECT_TRUE(Log::contains(" native true"));
    EXPECT_TRUE(splash()->NativePopup->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(Log::contains("startApp in else ============================="));
    // Longer than the 25 seconds of the safety timer, so an unfrozen timer would have logged
    // "nextscene" by now.
    stepSeconds(40);
    EXPECT_EQ(activeIndex(), 1) << "the splash waits for the popup to be closed";
    EXPECT_FALSE(Log::contains("nextscene"));
}

// With the start-app hand-off on, the splash interstitial waits for a network of its list to
// load (asked in the frame the ad manager is made, nothing would be ready), and never outlives
// the splash: with nothing filling, the splash leaves and no walk follows.
class SplashAdTest : public SplashTest, public ::testing::WithParamInterface<bool> {};

// Runs the start-app hand-off once with a network that fills and once with none. A filled ad must
// appear after a short wait; with no fill the attempts must end when the splash does.
TEST_P(SplashAdTest, WaitsForItsFirstLoadAndDiesWithTheSplash) {
    if (!machineLooksOnline()) GTEST_SKIP() << kSkipOffline;
    const bool fills = GetParam();
    bootGame(engine::Platform::Android, {{"ad_fill", fills ? "fb" : "none"}});
    shipStreamingAssets();
    std::string global = authored("backend-src/global.xml");
    const std::string off = "DisableStartApp=\"true\"";
    ASSERT_NE(global.find(off), std::string::npos);
    // Clears the switch that the shipped global document sets, as otherwise the native panel would
    // take over and no interstitial would be asked for.
    global.replace(global.find(off), off.size(), "DisableStartApp=\"false\"");
    server.serveText("/config/account.txt", encrypted(authored("backend-src/account.xml")));
    server.serveText("/config/global.txt", encrypted(global));
    enterSplash();
    ASSERT_TRUE(waitFor(logged("ShowStartApp*****************")));
    EXPECT_FALSE(platform::AdNetworks::fullScreenShowing()) << "nothing is loaded in the frame the manager is made";
    // runUntil returns whether the condition came true in time, so this one line expects an ad
    // within six seconds when filling and none when not.
    EXPECT_EQ(runUntil([] { return platform::AdNetworks::fullScreenShowing(); }, 6), fills);
    if (!fills) {
        ASSERT_TRUE(runUntil(sceneIs(4), 40));
        // The count is taken once scene 4 is active. An attempt still pending from the splash
        // would raise it during the ten seconds that follow.
        const int walks = Log::count("facebook Func Called . . . . .");
        stepSeconds(10);
        EXPECT_EQ(Log::count("facebook Func Called . . . . ."), walks) << "no splash ad after the splash";
    }
}

INSTANTIATE_TEST_SUITE_P(Fill, SplashAdTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& tested) { return tested.param ? "Fills" : "NothingFills"; });

// Starts the splash with no streaming files at all. The missing files are logged, nothing is shown
// from them, and the safety timer both creates the ad manager and moves the game on.
TEST_F(SplashTest, MissingStreamingFilesAreReportedAndTheTimerStillMovesOn) {
    bootGame();
    enterSplash();
    ASSERT_TRUE(runUntil([] { return linesStartingWith("filenotfound") >= 3; }, 1));
    EXPECT_TRUE(Log::contains("filenotfound")) << "the local document's line carries no error text";
    // Still Local, since without the local document the later steps are not begun.
    EXPECT_EQ(Marqellocal::xmltype, XML::Local);
    EXPECT_FALSE(splash()->loading_Words.has_value());
    EXPECT_FALSE(splash()->disclamerText->activeSelf());

    ASSERT_TRUE(runUntil(logged("nextscene"), 30));
    EXPECT_EQ(objectsNamed("AdManager"), 1) << "the safety timer creates the ad-manager object";
    ASSERT_TRUE(runUntil(sceneIs(4), 2));
    EXPECT_NEAR(logTime("nextscene"), 25.0, 0.1);
}

// Covers two rules: loadstart_upads takes effect once until it is armed again, and the timers
// stand still while the time scale is 0.
TEST_F(SplashTest, AdStartUpRunsOncePerArmingAndAZeroTimeScaleHoldsEveryTimer) {
    bootGame();
    enterSplash();  // no local document: only the safety timer moves the splash on
    // Two calls in a row must leave one AdManager. They also use up the arming before the safety
    // timer makes its own call.
    splash()->loadstart_upads();
    splash()->loadstart_upads();
    EXPECT_EQ(objectsNamed("AdManager"), 1);

    const float held = splash()->time;
    engine::Time::setTimeScale(0);
    // 40 seconds of frames pass while scaled time stands still. That is more than the timer's 25,
    // so a timer on unscaled time would fire here.
    stepSeconds(40);
    EXPECT_FLOAT_EQ(splash()->time, held);
    EXPECT_FALSE(Log::contains("nextscene"));

    engine::Time::setTimeScale(1);
    ASSERT_TRUE(runUntil(logged("nextscene"), 30));
    EXPECT_EQ(objectsNamed("AdManager"), 1) << "the timer's own call finds the arming used up";
    // Frozen a second time between "nextscene" and the load one second later; five seconds would
    // be enough for an unscaled delay to run out.
    engine::Time::setTimeScale(0);
    stepSeconds(5);
    EXPECT_EQ(activeIndex(), 1) << "the delayed scene load is held too";
    engine::Time::setTimeScale(1);
    // At most the one-second delay is left once time runs again, so 1.1 seconds covers it with a
    // small margin.
    ASSERT_TRUE(runUntil(sceneIs(4), 1.1));
}

// Draws 0, 1, 2, ... (modulo the range), so the shown words follow the file's order.
class CountingRandom final : public engine::RandomSource {
public:
    // Successive calls of range(0, 3) give 0, 1, 2, 0. An empty range returns `lo` and uses up no
    // draw, which also avoids a modulo by zero.
    int range(int lo, int hi) override { return hi <= lo ? lo : lo + next_++ % (hi - lo); }
    // The float version returns the lower bound and leaves the counter alone, so float draws do
    // not disturb the order of the words.
    float range(float lo, float) override { return lo; }

private:
    // One counter serves every integer range, so an integer draw made elsewhere would shift the
    // words by one.
    int next_ = 0;
};

// Pairs a platform with the file name it must read and the name it must leave alone.
struct WordsCase {
    const char* name;
    engine::Platform platform;
    const char* file;   // read on this platform
    const char* other;  // the other platform's name, given decoy words
};

void PrintTo(const WordsCase& c, std::ostream* out) { *out << c.name; }

class LoadingWordsTest : public SplashTest, public ::testing::WithParamInterface<WordsCase> {};

// Loads a known word list, replaces the random source and records each change of the text with its
// time. With the counting source the words must appear in file order.
TEST_P(LoadingWordsTest, ChangeEveryTwoSecondsFromOneSecondAfterTheyLoaded) {
    const WordsCase& c = GetParam();
    bootGame(c.platform);
    writeEncrypted(c.file, joinedWords());
    // Reading the wrong name would put "Decoy" into loading_Words, and the comparison below would
    // fail.
    writeEncrypted(c.other, "Decoy");
    enterSplash();
    // Set after the scene's first frame but before the first word is drawn, which happens one
    // second after the words have loaded.
    engine::Random::setSource(std::make_unique<CountingRandom>());
    ASSERT_TRUE(runUntil([] { return splash()->loading_Words.has_value(); }, 1));
    const double loadedAt = engine::Time::time();
    EXPECT_EQ(*splash()->loading_Words, kLoadingWords);

    engine::Text* text = splash()->load_Text.get();
    ASSERT_NE(text, nullptr);
    std::vector<std::pair<double, std::string>> changes;
    std::string shown = text->text;
    EXPECT_EQ(shown, "Loading...");
    // Changes are due at 1, 3 and 5 seconds after loading and the next at 7, so a window of 6.5
    // seconds holds exactly three.
    while (engine::Time::time() - loadedAt < 6.5) {
        step(1);
        if (text->text != shown) {
            shown = text->text;
            changes.emplace_back(engine::Time::time() - loadedAt, shown);
        }
    }
    // An ASSERT, so that the loop below compares times and words only when the number of changes
    // is right.
    ASSERT_EQ(changes.size(), 3u);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // For i = 0, 1, 2 the expected times are 1, 3 and 5 seconds; the tolerance of 0.05 allows
        // for changes falling on whole frames.
        EXPECT_NEAR(changes[i].first, 1.0 + 2.0 * static_cast<double>(i), 0.05) << i;
        EXPECT_EQ(changes[i].second, kLoadingWords[i] + "...");
    }
}

// The same two file names swap roles between the cases, so each platform is shown to pick its own
// name and to ignore the other.
INSTANTIATE_TEST_SUITE_P(
    Platforms, LoadingWordsTest,
    ::testing::Values(WordsCase{"AndroidWithPrefix", engine::Platform::Android, "RRSCLoadText.txt", "LoadText.txt"},
                      WordsCase{"ElsewhereWithoutPrefix", engine::Platform::LinuxPlayer, "LoadText.txt",
                                "RRSCLoadText.txt"}),
    [](const ::testing::TestParamInfo<WordsCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace stunt::test
