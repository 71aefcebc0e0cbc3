// Native ad panels on the real ad-manager object and the emulated networks: which ids a panel
// asks for and where it falls back to, what a loaded ad fills in and when it is signalled, the
// click rate, the button lock, the hold-back behind the house ad, restarts, and the splash timer.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_calling_helper.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/tests/ad_manager_fixture.h"
#include "assets/scenes/native_panels.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_builders.h"
#include "platform/adnetworks/admob.h"
#include "promo/full_inster_image_controller.h"
#include "promo/native_ad_panel.h"
#include "startup/marqellocal.h"

namespace stunt::test {
namespace {

namespace ui = engine::ui;
using engine::SceneObject;
using platform::AdFormat;
using platform::AdNetwork;
using platform::AdNetworks;
using ZebAdSdk::AdIDs;
using ZebAdSdk::MarqelAds;

// Every draw answers `value`.
class FixedRandom final : public engine::RandomSource {
public:
    explicit FixedRandom(int value) : value_(value) {}
    // The bounds are ignored, so a test names the exact draw it wants, such as the 10 that goes
    // with a rate of 100. Nothing clamps it: the caller gets that number even if it lies outside
    // the range it asked for.
    int range(int, int) override { return value_; }
    // Fractional draws don't use the fixed value; they answer their lower bound, which keeps them
    // inside the asked range and the same on each run.
    float range(float lo, float) override { return lo; }

private:
    int value_;
};

// Puts one native ad panel at a time on a canvas and reads back what it asked the emulated
// networks for. The ids, switches and rates are statics that outlive a panel, so SetUp gives them
// a known state and a test changes just the ones its case is about.
class NativeAdPanelTest : public AdManagerTest {
protected:
    void SetUp() override {
        AdManagerTest::SetUp();
        // Each id holds a different text, so a recorded load shows which static the panel read.
        // With two equal texts a request for the wrong placement would pass unnoticed.
        const std::pair<ZebAdSdk::NString*, const char*> ids[] = {
            {&AdIDs::FBNativeID_Custom, "native-custom"},        {&AdIDs::FBNativeID, "native"},
            {&AdIDs::FBNativeID_All, "native-all"},              {&AdIDs::FBNativeExitID_Custom, "exit-custom"},
            {&AdIDs::FBNativeExitID, "exit"},                    {&AdIDs::FBNativeExitID_All, "exit-all"},
            {&AdIDs::FBNativeLoadingID_Custom, "loading-custom"}, {&AdIDs::FBNativeLoadingID, "loading"},
            {&AdIDs::FBNativeLoadingID_All, "loading-all"},      {&AdIDs::FBNativeSucessID_Custom, "success-custom"},
            {&AdIDs::FBNativeSucessID, "success"},               {&AdIDs::FBNativeSucessID_All, "success-all"},
            {&AdIDs::FBNativeFailID_Custom, "fail-custom"},      {&AdIDs::FBNativeFailID, "fail"},
            {&AdIDs::FBNativeFailID_All, "fail-all"},            {&AdIDs::FBNativePauseID_Custom, "pause-custom"},
            {&AdIDs::FBNativePauseID, "pause"},                  {&AdIDs::FBNativePauseID_All, "pause-all"},
            {&AdIDs::FBNativeFullScreenID, "full"},              {&AdIDs::AdmobPanalBigBannerID, "big-panel"},
            {&AdIDs::AdmobLoadingBigBannerID, "big-loading"},    {&AdIDs::AdmobBigBannerID, "big-splash"},
        };
        for (const auto& [id, value] : ids) *id = value;
        MarqelAds::AdmobFill = true;
        // The rates must be decimal integers or the panel makes no native request at all, as the
        // end of the click rate test shows. Zero also leaves FBClickFill as the test configured
        // it.
        for (std::string* rate : {&MarqelAds::FBClickFillAdjustLoading, &MarqelAds::FBClickFillAdjustSplash,
                                  &MarqelAds::FBClickFillAdjustPanal})
            *rate = "0";
        // With "fb" alone in the order lists a panel begins with its native ids. The last test
        // overwrites list 7 with "admob,fb" to see the opposite order.
        for (int list : {5, 6, 7}) MarqelAds::setdata_orderstring(list, "fb");
        NativeAdTest::native_Start = true;
        // GIFs configured, so the house content stays up when shown.
        MarqelAds::isBackFilledEnabled = true;
        MarqelAds::arlistgif = {"com.example.game.gif"};
        fill(false, false, false);
        createManager();
    }

    // A panel on a canvas of its own, started on the next frame.
    NativeAdTest& panel(NativeAdtype type, Adplacementtype place, const std::string& tag) {
        // The first call in a test has no canvas to remove. Later calls remove the former panel
        // here, so a reference returned by an earlier call must not be used after this one.
        if (canvas) {
            // Gone before the next panel starts: a panel's close clears the shared IsPanelShowing.
            SceneObject::destroy(canvas.get());
            step();
        }
        canvas = &ui::makeCanvas("Screen")->object();
        SceneObject* p = addNativePanel(canvas.get(), "NativePanel", type, place, tag, ui::Layout::centered(0, 0, 600, 400));
        // Cleared after the panel is built and just before the frame that starts it, so loads()
        // then holds this panel's requests and none from the panel before.
        AdNetworks::clearLoads();
        step();
        return *p->getComponent<NativeAdTest>();
    }
    // Keeps the order in which the requests were made, which is what lets a test compare the whole
    // fallback chain with one expected list.
    static std::vector<std::string> loadsOf(AdNetwork network, AdFormat format) {
        std::vector<std::string> ids;
        for (const auto& r : AdNetworks::loads())
            if (r.network == network && r.format == format) ids.push_back(r.unitId);
        return ids;
    }
    static std::vector<std::string> nativeLoads() { return loadsOf(AdNetwork::AudienceNetwork, AdFormat::Native); }
    static std::vector<std::string> bigBannerLoads() { return loadsOf(AdNetwork::AdMob, AdFormat::BigBanner); }
    // Reads the child's own flag and not its state in the hierarchy. After the panel is closed,
    // false therefore means that the house content was itself switched off, not merely hidden by
    // an inactive parent.
    static bool houseShown(const NativeAdTest& p) { return p.object().findChild("GifSplash")->activeSelf(); }
    static float backgroundAlpha(const NativeAdTest& p) {
        // Rounded to the 0 to 255 scale because the alpha is a float: 150 / 255 multiplied back
        // may miss 150 by a hair, and the tests compare for equality.
        return std::round(must(p.object().getComponent<engine::Image>())->color.a * 255);
    }
    // Steps until `done` holds; the seconds it took, or -1 after `limit` seconds.
    double stepUntil(const std::function<bool()>& done, double limit = 15) {
        const double start = engine::Time::unscaledTime();
        // The condition is tested before the first step, so something already true gives exactly
        // 0. The cases that expect a signal in the same frame as the load depend on this.
        while (!done()) {
            // The result of -1 can't be mistaken for a time, so callers either assert that it is
            // at least 0 or compare it with an expected time it can't be near.
            if (engine::Time::unscaledTime() - start > limit) return -1;
            step();
        }
        return engine::Time::unscaledTime() - start;
    }
    static AdsMainManagerController& manager() { return *AdsMainManagerController::instance; }

    engine::Ref<SceneObject> canvas;
};

// Runs each panel type through a complete failure of its native ids and records the chain: the ids
// in order, then a big banner, the house content or nothing. The switches are varied to show which
// of these ends each type reaches.
TEST_F(NativeAdPanelTest, EachTypeAsksForItsIdsInOrderAndFallsBackToItsBigBannerOrItsHouseContent) {
    // Audience Network never fills; AdMob's big banner does, so a requested banner stays up.
    fill(false, true, false);
    using T = NativeAdtype;
    using P = Adplacementtype;
    struct Case {
        T type;
        P place;
        const char* tag;
        bool typeSwitch;  // the FB...Fill switch of every type
        bool bigBanner;   // AdmobBigBanner
        bool panelBanner; // AdmobBigBannerPanel
        std::vector<std::string> natives;
        std::vector<std::string> banners;
        bool house;
    };
    // Rows one to three show the rule for a Pause or Success panel: the big banner is requested
    // with both AdmobBigBanner and AdmobBigBannerPanel on, and with either one off the house
    // content takes its place. The Panel type asks for the exit ids and gets no banner. Simple and
    // FullScreen have a single id and ask for it even with the type switches off.
    const Case cases[] = {
        {T::Pause, P::Pause, "Panal", true, true, true, {"pause-custom", "pause", "pause-all"}, {"big-panel"}, false},
        {T::Pause, P::Pause, "Panal", true, true, false, {"pause-custom", "pause", "pause-all"}, {}, true},
        {T::Success, P::Success, "Panal", true, false, true, {"success-custom", "success", "success-all"}, {}, true},
        {T::Fail, P::Fail, "Panal", true, true, true, {"fail-custom", "fail", "fail-all"}, {"big-panel"}, false},
        {T::Levelloading, P::LoadingLeft, "Loading", true, true, true, {"loading-custom", "loading", "loading-all"},
         {"big-loading"}, false},
        {T::StartSplash, P::SplashLeft, "Splash", true, true, true, {"native-custom", "native", "native-all"},
         {"big-splash"}, false},
        {T::Exit, P::Exit, "Panal", false, true, true, {}, {"big-panel"}, false},
        {T::Panel, P::CommericalBreak, "Panal", true, true, true, {"exit-custom", "exit", "exit-all"}, {}, false},
        {T::Panel, P::CommericalBreak, "Panal", false, true, true, {}, {}, true},
        {T::Simple, P::SplashRight, "Splash", false, true, true, {"native-all"}, {}, false},
        {T::FullScreen, P::FullScreen, "Panal", false, false, true, {"full"}, {}, true},
        {T::Splashloading, P::LoadingRight, "Loading", true, true, true, {}, {}, true},
        {T::Splashloading, P::LoadingRight, "Loading", false, true, true, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " type " + std::to_string(static_cast<int>(c.type)) + " switch " +
                     std::to_string(c.typeSwitch) + " big " + std::to_string(c.bigBanner) + std::to_string(c.panelBanner));
        // All eight switches get the same value, so these cases show what a type does with the
        // switches on or off, but not which switch belongs to which type.
        for (bool* fb : {&MarqelAds::FBloadingFill, &MarqelAds::FBpanelFill, &MarqelAds::FBSplashFill, &MarqelAds::FBLevelFill,
                         &MarqelAds::FBPauseFill, &MarqelAds::FBSucessFill, &MarqelAds::FBFailFill, &MarqelAds::FBExitFill})
            *fb = c.typeSwitch;
        MarqelAds::AdmobBigBanner = c.bigBanner;
        MarqelAds::AdmobBigBannerPanel = c.panelBanner;
        NativeAdTest& p = panel(c.type, c.place, c.tag);
        EXPECT_EQ(NativeAdTest::native_ins.get(), &p);
        // Just short of the 2 s a panel waits before its first native request. The check that
        // follows would catch a request made at the panel's start.
        stepSeconds(1.9);
        EXPECT_TRUE(nativeLoads().empty()) << "asked before the 2 s wait";
        // Brings the total to 4.9 s. The wait takes 2 s and each failure is answered after 0.5 s,
        // so a chain of three ids ends at about 3.5 s and the fallback has been chosen by now.
        stepSeconds(3);
        EXPECT_EQ(nativeLoads(), c.natives);
        EXPECT_EQ(bigBannerLoads(), c.banners);
        EXPECT_EQ(houseShown(p), c.house);
        EXPECT_EQ(backgroundAlpha(p), 0) << "no ad shown: transparent";
        // Every request was answered with a failure, or none was made.
        const bool failedAtLast = !(c.type == T::Splashloading && c.typeSwitch) &&
                                  !(c.type == T::Panel && !c.typeSwitch);
        // An Exit panel with its switch off sends no request and still ends with fbFail set, which
        // is how it reaches its big banner. Splashloading with the switch on and Panel with it off
        // show the house content without setting the flag.
        EXPECT_EQ(p.fbFail, failedAtLast);
        // The big banner is held by a static of the ad manager and not by the panel's canvas, so
        // it would stay up into the next case. Hiding it and clearing checkbigbanner lets each
        // case begin without one.
        if (AdsManagerMainMenu::big_bannerView) AdsManagerMainMenu::big_bannerView->hide();
        if (AdsManagerMainMenu* admob = AdsManagerMainMenu::instance.get()) admob->checkbigbanner = false;
    }
}

// Separates two moments: the load, when texts, media and background are filled in, and the signal
// through is_nativebanercheck, which a cover delay can hold back.
TEST_F(NativeAdPanelTest, ALoadedAdFillsThePanelAndIsSignalledOnScreenOnlyAfterItsCoverDelay) {
    fill(true, false, false);
    MarqelAds::FBPauseFill = true;
    struct Case { Adplacementtype place; NativeAdtype type; bool delayPanel; double signalledAfter; float alpha; };
    const Case cases[] = {
        {Adplacementtype::Pause, NativeAdtype::Pause, false, 0.0, 150},
        {Adplacementtype::Pause, NativeAdtype::Pause, true, 3.6, 150},  // 12 polls of 0.3 s
        {Adplacementtype::FullScreen, NativeAdtype::FullScreen, true, 0.0, 250},  // not a panel placement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.place)) + (c.delayPanel ? " delayed" : ""));
        MarqelAds::FBDelayPanelFill = c.delayPanel;
        // The flag lives on the manager, which is shared by all the cases. Left over from the case
        // before, it could be taken for this panel's signal.
        manager().is_nativebanercheck = false;
        NativeAdTest& p = panel(c.type, c.place, "Panal");
        // nativeAd is null until the 2 s wait has passed and the request is made, so the condition
        // looks at the pointer before the flag behind it.
        ASSERT_GE(stepUntil([&] { return p.nativeAd && p.nativeAd->fbAd_isload; }), 0);
        EXPECT_TRUE(NativeAdTest::NativeLoaded);
        EXPECT_EQ(p.advertiserName->text, "Audience Network");
        EXPECT_EQ(p.body->text, p.nativeAd->body());
        EXPECT_EQ(p.sponsored->text, "Sponsored");
        EXPECT_EQ(p.socialContext->text, p.nativeAd->socialContext());
        EXPECT_EQ(p.callToActionButton->captionText()->text, "Install Now");
        EXPECT_TRUE(p.callToActionButton->object().activeInHierarchy());
        EXPECT_TRUE(p.adChoices->markShown());
        EXPECT_NE(p.mediaView->findChild(platform::AudienceNetworkNativeAd::kCoverName), nullptr);
        EXPECT_EQ(backgroundAlpha(p), c.alpha);
        // Counted from the frame in which the load was seen. The expected 0.0 means the signal
        // came with the load, and 3.6 is 12 polls of 0.3 s; the 6 s limit leaves room for the
        // longer one.
        const double signalled = stepUntil([] { return manager().is_nativebanercheck; }, 6);
        EXPECT_NEAR(signalled, c.signalledAfter, 0.15);
        EXPECT_FALSE(houseShown(p));
        EXPECT_EQ(p.is_curr_panel, c.place == Adplacementtype::Pause);
    }
    EXPECT_TRUE(AdCallingHelper::PanelActivate);
}

// Fixes the random draw and checks on both sides of the limit whether the button is registered as
// part of the ad. The panel writes its decision into FBClickFill, which is why each case sets that
// flag again.
TEST_F(NativeAdPanelTest, TheClickRateDecidesWhetherTheCallToActionIsPartOfTheAd) {
    fill(true, false, false);
    MarqelAds::FBPauseFill = true;
    struct Case { const char* rate; int r; bool configured; bool clickable; };
    // A rate of 50 accepts a draw of 5 and refuses 6, and 100 accepts 10, so the limit is a tenth
    // of the rate; the spaces around 100 do no harm. These three rows configure the opposite of
    // what they expect, so the flag must really have been written. With 0 or -5 the configured
    // value stands.
    const Case cases[] = {
        {"50", 5, false, true},   {"50", 6, true, false},  {" 100 ", 10, false, true},
        {"0", 0, true, true},     {"0", 0, false, false},  {"-5", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("rate ") + c.rate + " r " + std::to_string(c.r));
        MarqelAds::FBClickFillAdjustPanal = c.rate;
        MarqelAds::FBClickFill = c.configured;
        // Installed before the panel exists, so that whatever moment the panel draws at, it gets
        // this number.
        engine::Random::setSource(std::make_unique<FixedRandom>(c.r));
        NativeAdTest& p = panel(NativeAdtype::Pause, Adplacementtype::Pause, "Panal");
        ASSERT_GE(stepUntil([&] { return p.nativeAd && p.nativeAd->fbAd_isload; }), 0);
        EXPECT_EQ(MarqelAds::FBClickFill, c.clickable);
        EXPECT_EQ(p.nativeAd->isClickable(p.callToActionButton->object()), c.clickable);
        EXPECT_TRUE(p.nativeAd->isClickable(*p.iconImage)) << "the icon is always part of the ad";
        EXPECT_TRUE(p.nativeAd->isClickable(*p.mediaView));
    }

    // Not a decimal integer (as before any document was read): the request is not made.
    MarqelAds::FBClickFillAdjustPanal = "";
    // The captured log keeps the lines of the cases above, so the count before is taken and
    // exactly one more is expected.
    const int errors = logged("Ads Not Initialized");
    NativeAdTest& p = panel(NativeAdtype::Pause, Adplacementtype::Pause, "Panal");
    stepSeconds(4);
    EXPECT_TRUE(nativeLoads().empty());
    EXPECT_EQ(logged("Ads Not Initialized"), errors + 1);
    // A refused request isn't treated as a failed one: fbFail stays false, so this path must not
    // be mixed up with a chain whose ids have all been answered.
    EXPECT_FALSE(p.fbFail);
}

// Measures how long the screen's buttons stay locked, and checks that a tap made meanwhile is
// carried out once at the end. The lock must not change what the screen itself decided about a
// button.
TEST_F(NativeAdPanelTest, TheButtonLockHoldsTheScreensButtonsUntilTheAdIsUpOrTheRequestIsOld) {
    MarqelAds::FBBtnInteractableFill = true;
    MarqelAds::FBSucessFill = true;
    struct Case { bool fills; bool delayPanel; double unlockedAfter; };
    const Case cases[] = {
        {true, false, 2.5},   // loaded after 0.5 s, success at once, unlocked 2 s later
        {true, true, 7.0},    // success after 4.1 s would unlock at 8.1: the 7 s routine is first
        {false, false, 1.5},  // three failures: the final failure unlocks at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fills ? "fills" : "fails") + (c.delayPanel ? " delayed" : ""));
        fill(c.fills, false, false);
        MarqelAds::FBDelayPanelFill = c.delayPanel;
        NativeAdTest& p = panel(NativeAdtype::Success, Adplacementtype::Success, "Panal");
        // Both buttons are added while the panel is still in its 2 s wait, so they are on the
        // canvas by the time the lock begins with the first request.
        engine::Button* replay = ui::makeButton(canvas.get(), "Replay", "Replay", ui::Layout{0, 0, 100, 50});
        engine::Button* off = ui::makeButton(canvas.get(), "NextLevel", "Next", ui::Layout{0, 60, 100, 50});
        off->interactable = false;  // switched off by its screen
        int replays = 0;
        replay->onClick += [&replays] { ++replays; };
        ASSERT_GE(stepUntil([&] { return replay->locked(); }), 0) << "never locked";
        // The player taps during the lock: the tap is kept, not lost.
        engine::EventSystem::clickObject(replay->object());
        EXPECT_EQ(replays, 0);
        // Timed from the frame in which the lock was first seen. Three failures of 0.5 s each give
        // the 1.5 s of the last case; the tolerance of 0.15 s absorbs whole frames.
        EXPECT_NEAR(stepUntil([&] { return !replay->locked(); }), c.unlockedAfter, 0.15);
        step(1);
        EXPECT_EQ(replays, 1) << "the tap made during the lock is made when it ends";
        EXPECT_FALSE(off->locked());
        EXPECT_FALSE(off->interactable) << "a button its screen switched off stays off";
        EXPECT_TRUE(p.btn_Array.empty());
    }

    // Closed while the lock holds: the screen gets its buttons back.
    fill(true, false, false);
    NativeAdTest& p = panel(NativeAdtype::Success, Adplacementtype::Success, "Panal");
    engine::Button* replay = ui::makeButton(canvas.get(), "Replay", "Replay", ui::Layout{0, 0, 100, 50});
    ASSERT_GE(stepUntil([&] { return replay->locked(); }), 0);
    // No step follows, so the button must be free as soon as the panel is deactivated. A panel
    // that is switched off can't be relied on to release the lock from a routine later.
    p.object().setActive(false);
    EXPECT_FALSE(replay->locked());
}

TEST_F(NativeAdPanelTest, ARequestDueWhileTheHouseAdIsUpWaitsForIt) {
    fill(true, false, false);
    MarqelAds::FBPauseFill = true;
    FullInster_ImageController::HomeadIsShowing = true;
    NativeAdTest& p = panel(NativeAdtype::Pause, Adplacementtype::Pause, "Panal");
    // Twice the 2 s wait, so the request has come due and was held back. Without the house ad the
    // first id would have been asked for and answered by now.
    stepSeconds(4);
    EXPECT_TRUE(nativeLoads().empty());
    EXPECT_TRUE(NativeAdTest::nativeShowing);
    // The house ad goes and hands the held-back request on.
    FullInster_ImageController::HomeadIsShowing = false;
    // The test makes this call itself, in the place of the house ad. It goes through native_ins,
    // which is the panel started last, so no reference to the panel is needed.
    NativeAdTest::native_ins->showfbNative();
    stepSeconds(1);
    // The first id fills, so the chain stops there and the list has one entry. A second entry
    // would mean that the held-back request was made twice.
    EXPECT_EQ(nativeLoads(), std::vector<std::string>{"pause-custom"});
    EXPECT_TRUE(p.nativeAd && p.nativeAd->fbAd_isload);
}

// Takes one panel through three lives: all ids failed, closed during its wait, and filled then
// closed. The loads aren't cleared in between, so the counts add up: 3, still 3, then 4.
TEST_F(NativeAdPanelTest, ClosingAPanelDropsItsAdAndReopeningStartsItAfresh) {
    MarqelAds::FBPauseFill = true;
    NativeAdTest& p = panel(NativeAdtype::Pause, Adplacementtype::Pause, "Panal");
    stepSeconds(5);
    ASSERT_TRUE(p.fbFail);
    ASSERT_TRUE(houseShown(p));
    p.admobFail = true;  // as the big banner's failure would
    ASSERT_EQ(nativeLoads().size(), 3u);

    // Closed during its 2 s wait: no request follows.
    fill(true, false, false);
    p.object().setActive(false);
    EXPECT_FALSE(houseShown(p));
    EXPECT_FALSE(NativeAdTest::IsPanelShowing);
    p.object().setActive(true);
    // The count is 1 after a start and one reopening, so this line belongs to the reopening and
    // the first start doesn't write it.
    EXPECT_EQ(logged("enable"), 1);
    EXPECT_FALSE(p.fbFail);
    EXPECT_FALSE(p.admobFail);
    EXPECT_TRUE(NativeAdTest::IsPanelShowing);
    // Closes the panel 1 s into its 2 s wait, then runs 3 s more. A wait that survived the closing
    // would have asked for a fourth id in that time.
    stepSeconds(1);
    p.object().setActive(false);
    stepSeconds(3);
    EXPECT_EQ(nativeLoads().size(), 3u);

    // Reopened and filled, then closed: the ad is disposed and no longer on screen.
    p.object().setActive(true);
    ASSERT_GE(stepUntil([&] { return manager().is_nativebanercheck; }), 0);
    EXPECT_EQ(nativeLoads().size(), 4u);
    // A weak pointer doesn't keep the ad alive, so expired() shows that no owner is left anywhere,
    // which the panel's own null pointer alone would not prove.
    std::weak_ptr<NativeAdTest::FbNativeAd> shown = p.nativeAd;
    p.object().setActive(false);
    EXPECT_FALSE(manager().is_nativebanercheck);
    EXPECT_EQ(p.nativeAd, nullptr);
    EXPECT_TRUE(shown.expired());
    // Gives the cover a frame to leave the hierarchy before the children are counted.
    step();
    EXPECT_EQ(p.mediaView->childCount(), 0) << "the cover left with the ad";
}

TEST_F(NativeAdPanelTest, BeforeNativeAdsAreAllowedAPanelStaysEmpty) {
    NativeAdTest::native_Start = false;
    // Both networks could fill and the switches are on, so the empty load lists can be due to
    // native_Start alone.
    fill(true, true, false);
    MarqelAds::AdmobBigBanner = true;
    MarqelAds::FBPauseFill = true;
    NativeAdTest& p = panel(NativeAdtype::Pause, Adplacementtype::Pause, "Panal");
    stepSeconds(5);
    EXPECT_EQ(NativeAdTest::native_ins.get(), &p);
    EXPECT_FALSE(NativeAdTest::IsPanelShowing);
    EXPECT_TRUE(nativeLoads().empty());
    EXPECT_TRUE(bigBannerLoads().empty());
    EXPECT_FALSE(houseShown(p));
    EXPECT_EQ(backgroundAlpha(p), 0);
    EXPECT_FALSE(p.callToActionButton->object().activeSelf());
}

// Reads the splash timer after the load and again after the signal, to see each of the two
// extensions by itself.
TEST_F(NativeAdPanelTest, ASplashAdExtendsTheSplashTimerWhenItLoadsAndWhenItIsSignalled) {
    fill(true, false, false);
    MarqelAds::FBSplashFill = true;
    engine::Scenes::clearBuildList();
    engine::Scenes::addToBuild("Consent", [](engine::Scene&) {});
    engine::Scenes::addToBuild("Splash", [](engine::Scene&) {});
    engine::Scenes::loadNow(1);
    struct Case { bool camera; bool delay; float afterLoad; float afterSignal; };
    // The timer begins at 25 and each extension adds 8. Without a delay both come with the load,
    // so 25 + 8 + 8 = 41 is seen at once; with the delay it is 33 first and 41 after the signal.
    // With no main camera neither is applied and it stays at 25.
    const Case cases[] = {{true, false, 41, 41}, {true, true, 33, 41}, {false, false, 25, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.camera ? "camera" : "no camera") + (c.delay ? " delayed" : ""));
        MarqelAds::FBDelayFill = c.delay;
        SceneObject* camera = SceneObject::create("SplashCamera");
        // The timer's component is reached through the main camera's tag. In the last case the
        // object exists but has another tag, so the lookup finds nothing.
        camera->setTag(c.camera ? "MainCamera" : "Untagged");
        auto* splash = camera->addComponent<Marqellocal>();
        splash->setEnabled(false);  // only its timer is needed
        const int errors = logged("main camera or marqelal not found");
        NativeAdTest& p = panel(NativeAdtype::StartSplash, Adplacementtype::SplashLeft, "Splash");
        ASSERT_GE(stepUntil([&] { return p.nativeAd && p.nativeAd->fbAd_isload; }), 0);
        EXPECT_EQ(splash->scenetime, c.afterLoad);
        // Longer than the 3.6 s that a cover delay lasts, so the second extension has been made in
        // the delayed case too.
        stepSeconds(4);
        EXPECT_EQ(splash->scenetime, c.afterSignal);
        // One line for each extension that found no camera: one at the load and one at the signal.
        EXPECT_EQ(logged("main camera or marqelal not found") - errors, c.camera ? 0 : 2);
        EXPECT_FALSE(manager().is_nativebanercheck) << "the splash signals through its timer instead";
        EXPECT_EQ(backgroundAlpha(p), 150) << "shown either way";
        // Removed before the next case creates its own, so that a lookup by tag can't find the
        // timer of the case before.
        SceneObject::destroy(camera);
    }
}

// With the AdMob manager's big-banner failure handling the panel (admobFail, then its house
// content or its delayed request).
TEST_F(NativeAdPanelTest, WhenTheBigBannerFailsToo) {
    MarqelAds::AdmobBigBanner = true;
    MarqelAds::FBPauseFill = true;

    // After every native id failed: the house content.
    NativeAdTest& afterNatives = panel(NativeAdtype::Pause, Adplacementtype::Pause, "Panal");
    // The three native failures are over about 3.5 s after the start, and the big banner is asked
    // for then. The further second below leaves time for its failure to reach the panel.
    stepSeconds(5);
    ASSERT_EQ(bigBannerLoads(), std::vector<std::string>{"big-panel"});
    stepSeconds(1);
    ASSERT_TRUE(afterNatives.admobFail) << "the big banner's failure did not reach the panel";
    EXPECT_TRUE(houseShown(afterNatives));

    // AdMob first: its banner fails before any native request, so the native request follows.
    MarqelAds::setdata_orderstring(7, "admob,fb");
    NativeAdTest& admobFirst = panel(NativeAdtype::Pause, Adplacementtype::Pause, "Panal");
    // Seen straight after the panel's first frame, so with AdMob first the banner is requested
    // without the 2 s wait that native requests have.
    EXPECT_EQ(bigBannerLoads(), std::vector<std::string>{"big-panel"});
    // Past the usual 2 s and still no native request: after a banner failure it runs on a delay of
    // its own. The next 2.5 s must hold the rest of that delay and three failures of 0.5 s.
    stepSeconds(2.3);
    EXPECT_TRUE(nativeLoads().empty());
    stepSeconds(2.5);
    EXPECT_EQ(nativeLoads(), (std::vector<std::string>{"pause-custom", "pause", "pause-all"}));
    EXPECT_TRUE(admobFirst.fbFail);
    EXPECT_TRUE(houseShown(admobFirst)) << "admobFail set: no second banner";
    EXPECT_EQ(bigBannerLoads().size(), 1u);
}

}  // namespace
}  // namespace stunt::test
