// The full-screen house ad: the saver on the ad-manager object caching the promoted pictures from
// a loopback server, and the overlay scene (build index 3) showing them and handing on when one
// of its buttons is pressed. Frames are 0.1 s of the manual clock; real time passes only while a
// loopback request is awaited.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ads/ad_calling_helper.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/tests/ad_manager_fixture.h"
#include "assets/scenes/native_panels.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/image/texture.h"
#include "engine/input/input_script.h"
#include "engine/io/files.h"
#include "engine/io/player_settings.h"
#include "engine/net/web_request.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builders.h"
#include "platform/adnetworks/admob.h"
#include "promo/full_inster_image_controller.h"
#include "promo/full_inster_image_saver.h"
#include "promo/native_ad_panel.h"
#include "promo/promo_cache_folder.h"
#include "sdk/a_game_utils.h"
#include "startup/marqellocal.h"
#include "tests/support/http_test_server.h"

namespace stunt::test {
namespace {

using engine::Files;
using engine::Log;
using engine::SceneObject;
using engine::Scenes;
using ZebAdSdk::MarqelAds;
using Controller = FullInster_ImageController;
using Saver = FuLLInster_ImageSaver;
using Bytes = std::vector<std::uint8_t>;

// A real picture whose width tells which promoted app it belongs to.
Bytes picture(int width, bool jpeg = false) {
    // The height is the same for all pictures, so the width alone identifies one, and unlike pixel
    // values it survives JPEG compression. The x * 9 ramp wraps from x = 29 on (261 is stored as
    // 5), which does not matter here because the tests compare sizes and whole files, not colours.
    engine::Texture texture(width, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < width; ++x)
            texture.setPixel(x, y, static_cast<std::uint8_t>(x * 9), static_cast<std::uint8_t>(y * 40), 90);
    return jpeg ? texture.encodeToJPG() : texture.encodeToPNG();
}

// Matches on the prefix only, so a test can count a message without knowing the error details that
// follow it.
int linesStartingWith(const std::string& prefix) {
    const auto& lines = Log::captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const engine::LogEntry& e) { return e.message.starts_with(prefix); }));
}
// Searches from the newest line back. With no match it returns an empty string, which makes the
// caller's comparison fail with a readable message.
std::string lastLineStartingWith(const std::string& prefix) {
    const auto& lines = Log::captured();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->message.starts_with(prefix)) return it->message;
    return "";
}

class FullScreenHouseAdTest : public AdManagerTest {
protected:
    void SetUp() override {
        AdManagerTest::SetUp();
        ASSERT_TRUE(server.start());
        // Scenes left in the list by an earlier test would push the overlay away from its index.
        Scenes::clearBuildList();
        // Three empty scenes take indices 0 to 2, so that the overlay added next lands on 3, the
        // number by which it is loaded.
        for (const char* name : {"Base", "Splash", "GifAdScene"}) Scenes::addToBuild(name, [](engine::Scene&) {});
        ASSERT_EQ(Scenes::addToBuild("FullScreenAdScene", buildFullScreenOverlayScene), Controller::kOverlayBuildIndex);
        Scenes::loadNow(0);
        engine::EventSystem::reset();
        // The saver caches nothing while this is off, so every test starts with it on.
        MarqelAds::isBackFilledEnabled = true;
    }
    void TearDown() override {
        AdManagerTest::TearDown();  // the engine first, so no request is still in flight
        server.stop();
    }

    static std::string path(const std::string& package) { return "/promo/fullscreen/" + package + ".png"; }
    // The name ends in .png whatever the format is: a JPEG is stored byte for byte under the same
    // kind of name.
    static std::string cacheFile(const std::string& package) {
        return Files::persistentDataPath() + "/" + package + "%fullinster.png";
    }
    // Serves each picture and lists the apps in arlistfullinster.
    void promote(const std::vector<std::pair<std::string, Bytes>>& apps) {
        // Each call replaces the list, while addresses served earlier stay on the server until it
        // is cleared. The order of apps is kept, and it matters: the first entry is the one shown
        // until all are cached.
        MarqelAds::arlistfullinster.clear();
        for (const auto& [package, bytes] : apps) {
            server.serveBytes(path(package), bytes, "image/png");
            MarqelAds::arlistfullinster.push_back(server.url(path(package)));
        }
    }

    // A downloaded picture is checked on the promotion worker and taken up on the next frame,
    // which may start the next download: the client idle at the end of three frames in a row
    // means every download chain has ended.
    void settle() {
        int idleFrames = 0;
        ASSERT_TRUE(stepUntil([&] {
            idleFrames = engine::WebClient::runningCount() == 0 ? idleFrames + 1 : 0;
            return idleFrames >= 3;
        }));
    }
    // The saver of a new run (the one on the ad-manager object stays where it is).
    Saver& newRunSaver() {
        Saver* saver = SceneObject::create("NextRunSaver")->addComponent<Saver>();
        settle();
        return *saver;
    }

    // Loads the overlay additively and waits until its picture is up (or has given up).
    Controller& showOverlay() {
        auto loading = Scenes::loadAsync(Controller::kOverlayBuildIndex, engine::LoadMode::Additive);
        EXPECT_TRUE(stepUntil([&] { return loading->isDone(); }));
        settle();
        Controller* controller = SceneObject::findObjectOfType<Controller>(true);
        EXPECT_NE(controller, nullptr);
        EXPECT_TRUE(controller && controller->started());
        return *must(controller);
    }
    static bool overlayLoaded() { return Scenes::byBuildIndex(Controller::kOverlayBuildIndex) != nullptr; }
    // Taps a button of the overlay the way a finger would, then lets the unload finish.
    void tap(const std::string& button) {
        ASSERT_TRUE(engine::InputScript::loadText("at 0 click FullScreenAdCanvas/" + button));
        step(1);
        const std::string clicked = "Input script: click FullScreenAdCanvas/" + button;
        EXPECT_EQ(lastLineStartingWith(clicked), clicked) << "the tap did not land";
        step(3);
    }
    void closeDirectly(Controller& controller) {
        controller.on_CloseButton();
        step(3);
        ASSERT_FALSE(overlayLoaded());
    }
    static engine::Image& pictureImage(Controller& controller) {
        return *must(controller.object().getComponent<engine::Image>());
    }
    // Width of the picture on screen; 0 when none is.
    static int shownWidth(Controller& controller) {
        const engine::Image& image = pictureImage(controller);
        if (!controller.object().activeInHierarchy() || !image.enabled() || !image.sprite) return 0;
        return static_cast<int>(image.sprite->rect.width);
    }

    HttpTestServer server;
};

// ---- the saver ----

TEST_F(FullScreenHouseAdTest, TheAdManagersSaverCachesEachPictureOnceAsReceived) {
    const std::vector<std::pair<std::string, Bytes>> apps{
        {"com.rampriders.monstertruck", picture(20)},
        {"com.rampriders.dunebuggy", picture(21, true)},
        {"com.rampriders.skyramp", picture(22)},
    };
    promote(apps);
    createManager();
    settle();
    ASSERT_TRUE(Saver::instance);
    EXPECT_TRUE(Saver::instance->is_firstAvailable);
    EXPECT_TRUE(Saver::instance->is_iterationdone);
    for (const auto& [package, bytes] : apps) {
        SCOPED_TRACE(package);
        EXPECT_EQ(Files::readAllBytes(cacheFile(package)), bytes);
        EXPECT_EQ(server.requestCount(path(package)), 1);
    }

    // The next run walks the cache without a single wait or request; asked in the very call that
    // makes its saver (as the start-up asks for the home ad), the cached picture is found at once.
    Saver::instance = {};
    Saver* next = SceneObject::create("NextRunSaver")->addComponent<Saver>();
    EXPECT_FALSE(next->is_firstAvailable) << "its walk has not begun";
    EXPECT_TRUE(Saver::firstAvailable());
    step(2);  // created, then started
    EXPECT_TRUE(next->is_firstAvailable);
    EXPECT_TRUE(next->is_iterationdone);
    for (const auto& [package, bytes] : apps) EXPECT_EQ(server.requestCount(path(package)), 1) << package;
}

TEST_F(FullScreenHouseAdTest, AnEntryThatCannotBeCachedCostsOnlyItselfAndAFailedDownloadEndsTheWalk) {
    const std::string blocker = writeDataFile("blocker", "a file where the data folder should be");
    const std::string dataFolder = Files::persistentDataPath();
    struct Case {
        const char* name;
        int bad;  // index of the entry that cannot be cached
        std::function<std::string(HttpTestServer&)> serveBad;  // returns the address to list
        const char* expectedLog;                               // a captured line starts with it
        std::vector<int> available;                            // entries the overlay may show
        bool walkGoesOn;
    };
    const Bytes png = picture(30);
    const std::vector<Case> cases{
        {"download fails at 0", 0, [](HttpTestServer& s) { return s.url(path("com.rampriders.bad")); },
         "Internet not connected-- couldnot find icon", {}, false},
        {"download fails at 1", 1, [](HttpTestServer& s) { return s.url(path("com.rampriders.bad")); },
         "Internet not connected-- couldnot find icon", {0}, false},
        {"an error page instead of a picture", 1,
         [](HttpTestServer& s) {
             s.serveText(path("com.rampriders.bad"), "<html>maintenance</html>", 200, "text/html");
             return s.url(path("com.rampriders.bad"));
         },
         "Full-screen house ad of com.rampriders.bad not cached:", {0, 2}, true},
        {"a truncated picture", 0,
         [png](HttpTestServer& s) {
             s.serveBytes(path("com.rampriders.bad"), Bytes(png.begin(), png.begin() + png.size() / 2));
             return s.url(path("com.rampriders.bad"));
         },
         "Full-screen house ad of com.rampriders.bad not cached:", {1, 2}, true},
        {"a package id that is not a file name", 1, [](HttpTestServer& s) { return s.url("/promo/fullscreen/...png"); },
         "Full-screen house ad of .. not cached: package id \"..\"", {0, 2}, true},
        {"a data folder that cannot be written", 0,
         [blocker](HttpTestServer& s) {
             Files::setPersistentDataPath(blocker + "/data");
             s.serveBytes(path("com.rampriders.bad"), picture(31));
             return s.url(path("com.rampriders.bad"));
         },
         "Picture com.rampriders.bad%fullinster is held in memory for this run", {0, 1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clearCaptured();
        server.clear();
        Files::setPersistentDataPath(dataFolder);
        for (const char* p : {"com.rampriders.good", "com.rampriders.bad", "com.rampriders.later"})
            Files::remove(cacheFile(p));
        promote({{"com.rampriders.good", picture(10)}, {"com.rampriders.later", picture(12)}});
        MarqelAds::arlistfullinster.insert(MarqelAds::arlistfullinster.begin() + c.bad, c.serveBad(server));

        const Saver& saver = newRunSaver();
        EXPECT_EQ(linesStartingWith(c.expectedLog), 1);
        EXPECT_EQ(saver.availableEntries, c.available);
        EXPECT_EQ(saver.is_firstAvailable, !c.available.empty());
        EXPECT_EQ(saver.is_iterationdone, c.walkGoesOn);
        EXPECT_FALSE(Files::exists(cacheFile("com.rampriders.bad")));
        EXPECT_EQ(server.requestCount(path("com.rampriders.later")), c.walkGoesOn ? 1 : 0);
        EXPECT_EQ(server.requestCount("/promo/fullscreen/...png"), 0);
    }
}

// The free-space floor refuses every file: the pictures still serve the run, from memory.
TEST_F(FullScreenHouseAdTest, PicturesTheFolderRefusesAreShownFromMemoryForTheRun) {
    engine::PlayerSettings::set(PromoCacheFolder::kFreeSpaceFloorSetting, "100000000");
    promote({{"com.rampriders.first", picture(20)}, {"com.rampriders.second", picture(21)}});
    createManager();
    settle();
    ASSERT_TRUE(Saver::instance->is_iterationdone);
    EXPECT_EQ(Saver::instance->availableEntries, (std::vector<int>{0, 1}));
    std::set<int> shown;
    for (int i = 0; i < 16; ++i) {
        Controller& overlay = showOverlay();
        shown.insert(shownWidth(overlay));
        closeDirectly(overlay);
    }
    EXPECT_EQ(shown, (std::set<int>{20, 21}));
    for (const char* package : {"com.rampriders.first", "com.rampriders.second"}) {
        EXPECT_FALSE(Files::exists(cacheFile(package))) << package;
        EXPECT_EQ(server.requestCount(path(package)), 1) << package << ": never downloaded again";
    }
}

TEST_F(FullScreenHouseAdTest, NothingIsCachedOffAndroidWithoutCrossPromotionOrWithoutPictures) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"not Android", [] { engine::Application::setPlatform(engine::Platform::LinuxPlayer); }},
        {"cross-promotion off", [] { MarqelAds::isBackFilledEnabled = false; }},
        {"empty list", [] { MarqelAds::arlistfullinster.clear(); }},
    };
    // Each round first restores all three conditions and then breaks exactly one, so a failure
    // points to that condition. promote() must come before arrange(), since the empty-list case
    // clears what promote() has filled in.
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        engine::Application::setPlatform(engine::Platform::Android);
        MarqelAds::isBackFilledEnabled = true;
        promote({{"com.rampriders.only", picture(10)}});
        arrange();
        const Saver& saver = newRunSaver();
        EXPECT_FALSE(saver.is_firstAvailable);
        // An empty list does not count as a finished walk either: the flag stays false when there
        // was nothing to do.
        EXPECT_FALSE(saver.is_iterationdone);
        EXPECT_EQ(server.requestCount(path("com.rampriders.only")), 0);
    }
}

// ---- the overlay ----

TEST_F(FullScreenHouseAdTest, ShowsTheFirstPictureUntilEveryOneIsCachedThenAnyAtRandom) {
    MarqelAds::AdmobFill = true;
    fill(false, true, false);
    promote({{"com.rampriders.first", picture(20)}, {"com.rampriders.second", picture(21, true)},
             {"com.rampriders.third", picture(22)}});
    // Replaces the picture that promote() has just served. The walk caches the first entry, fails
    // on the second and never reaches the third, which gives the state wanted here: first
    // available, walk not done.
    server.serveStatus(path("com.rampriders.second"), 404);  // offline for it this run
    AdsMainManagerController& manager = createManager();
    settle();
    ASSERT_TRUE(Saver::instance->is_firstAvailable);
    ASSERT_FALSE(Saver::instance->is_iterationdone);

    MarqelAds::setdata_orderstring(3, "admob");
    manager.Load_Banner_Ad();
    ASSERT_EQ(platform::AdNetworks::visibleBanners(), 1);
    // Repeated because a single showing could hit the first picture by chance. An even pick among
    // three entries would give the first one five times in a row only once in 243 runs.
    for (int i = 0; i < 5; ++i) {
        Controller& overlay = showOverlay();
        EXPECT_EQ(platform::AdNetworks::visibleBanners(), 0) << "the house ad hides the banners";
        EXPECT_EQ(shownWidth(overlay), 20);
        EXPECT_EQ(overlay.temp_addpackage, "com.rampriders.first");
        EXPECT_TRUE(Controller::HomeadIsShowing);
        closeDirectly(overlay);
    }

    // The address works again, so a new saver skips the first entry, fetches the other two and
    // finishes the walk.
    server.serveBytes(path("com.rampriders.second"), picture(21, true));
    ASSERT_TRUE(newRunSaver().is_iterationdone);
    std::set<int> shown;
    // With an even, independent pick, the chance that 30 showings miss at least one of three
    // pictures is about 3 * (2/3)^30, or 1 in 64,000.
    for (int i = 0; i < 30; ++i) {
        Controller& overlay = showOverlay();
        shown.insert(shownWidth(overlay));
        const std::shared_ptr<engine::Sprite>& sprite = pictureImage(overlay).sprite;
        ASSERT_TRUE(sprite);
        // The sprite has to span the whole texture from its origin, 6 being the height that
        // picture() gives every image, with the pivot in the middle.
        EXPECT_EQ(sprite->rect, (engine::Rect{0, 0, sprite->rect.width, 6}));
        EXPECT_FLOAT_EQ(sprite->pivotX, 0.5f);
        EXPECT_FLOAT_EQ(sprite->pivotY, 0.5f);
        EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 128.0f);
        closeDirectly(overlay);
    }
    EXPECT_EQ(shown, (std::set<int>{20, 21, 22}));
    EXPECT_EQ(server.requestCount(path("com.rampriders.first")), 1) << "shown from the cache";
}

TEST_F(FullScreenHouseAdTest, TheHomeAdIsDrawnAtFourFifthsAndTheNextHouseAdAtFullSize) {
    promote({{"com.rampriders.first", picture(20)}});
    createManager();
    settle();
    // A one-time request for the reduced size: the overlay that comes up next uses it and resets
    // it, so the showing after that is back at scale 1.
    Controller::isLoadingScene = true;
    Controller& home = showOverlay();
    EXPECT_EQ(home.transform().localScale(), (engine::Vec3{0.8f, 0.8f, 0.8f}));
    EXPECT_FALSE(Controller::isLoadingScene);
    closeDirectly(home);
    Controller& next = showOverlay();
    EXPECT_EQ(next.transform().localScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(FullScreenHouseAdTest, EitherButtonResumesTheGameUnloadsTheOverlayAndBringsTheBigBannerBack) {
    MarqelAds::AdmobFill = true;
    fill(false, true, false);
    promote({{"com.rampriders.first", picture(20)}});
    createManager();
    settle();
    // AdMob's rewarded video shows itself once loaded; out of the way, so taps reach the house ad.
    if (platform::AdNetworks::fullScreenShowing()) platform::AdNetworks::closeFullScreen();
    AdsManagerMainMenu& admob = *AdsManagerMainMenu::instance;
    admob.request_Big_banner("big-id");
    // Gives the banner time to load; the assertion below needs it on screen before the cases
    // begin.
    stepSeconds(1);
    ASSERT_TRUE(AdsManagerMainMenu::big_bannerView && AdsManagerMainMenu::big_bannerView->onScreen());

    int crossEvents = 0;
    // The static event outlives this test, while the handler refers to a local counter. The
    // returned token is kept so that the handler can be removed at the end.
    const auto counting = AdsMainManagerController::crossbtn.add([&](const void*, const void*) { ++crossEvents; });
    struct Case {
        const char* button;
        bool panelActive;
    };
    // Both buttons are tried with the panel flag on and off, because they share some effects and
    // differ in others. CloseButton without a panel, for example, must raise one cross event and
    // open no page, and leave the big banner hidden.
    for (const Case& c : {Case{"CloseButton", true}, Case{"CloseButton", false},
                          Case{"FullInsterImage/AdButton", true}, Case{"FullInsterImage/AdButton", false}}) {
        SCOPED_TRACE(std::string(c.button) + (c.panelActive ? ", panel up" : ", no panel"));
        const bool close = c.button == std::string("CloseButton");
        AdCallingHelper::PanelActivate = c.panelActive;
        // A round without the panel ends with the banner hidden, so it is shown again before the
        // next one.
        admob.show_Big_banner();
        ASSERT_TRUE(AdsManagerMainMenu::big_bannerView->onScreen());
        crossEvents = 0;
        // Opened addresses pile up over the rounds, so each round compares with the count it
        // started from.
        const std::size_t urls = engine::Application::openedURLs().size();

        showOverlay();
        EXPECT_FALSE(AdsManagerMainMenu::big_bannerView->onScreen()) << "hidden under the house ad";
        // With time stopped, the tap and the unload must still go through, and it is the button
        // that has to set the scale back to 1.
        engine::Time::setTimeScale(0);  // as the home ad holds the splash
        tap(c.button);

        EXPECT_FALSE(overlayLoaded());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Controller::HomeadIsShowing);
        EXPECT_EQ(crossEvents, close ? 1 : 0) << "only closing brings the banners back";
        // The big banner depends on the panel flag alone, whichever button was pressed.
        EXPECT_EQ(AdsManagerMainMenu::big_bannerView->onScreen(), c.panelActive);
        const auto& opened = engine::Application::openedURLs();
        ASSERT_EQ(opened.size(), urls + (close ? 0 : 1));
        if (!close) {
            EXPECT_EQ(opened.back(), ZebAdSdk::AGameUtils::storeDetailsAddress("com.rampriders.first"));
        }
    }
    AdsMainManagerController::crossbtn.remove(counting);
}

// The pause panel's request fell due while the house ad was up: when the house ad goes, the panel
// asks as it would have, though the pause had cleared PanelActivate.
TEST_F(FullScreenHouseAdTest, APanelRequestHeldBackByTheHouseAdIsMadeWhenItGoes) {
    promote({{"com.rampriders.first", picture(20)}});
    fill(true, false, false);
    createManager();
    settle();
    MarqelAds::FBPauseFill = true;
    MarqelAds::setdata_orderstring(7, "fb,admob");  // the panels' list: Audience Network first
    MarqelAds::FBClickFillAdjustPanal = "-1";
    Controller& overlay = showOverlay();
    ASSERT_TRUE(Controller::HomeadIsShowing);
    AdCallingHelper::PanelActivate = false;
    NativeAdTest::native_Start = true;
    engine::SceneObject* canvas = &engine::ui::makeCanvas("PauseScreen")->object();
    engine::SceneObject* panelObject = addNativePanel(canvas, "NativePanel", NativeAdtype::Pause, Adplacementtype::Pause,
                                                      "Panal", engine::ui::Layout::centered(0, 0, 600, 400));
    platform::AdNetworks::clearLoads();
    stepSeconds(3);
    ASSERT_TRUE(NativeAdTest::nativeShowing) << "held back while the house ad is up";
    auto nativeLoads = [] {
        int n = 0;
        for (const auto& r : platform::AdNetworks::loads()) n += r.format == platform::AdFormat::Native ? 1 : 0;
        return n;
    };
    EXPECT_EQ(nativeLoads(), 0);
    closeDirectly(overlay);
    stepSeconds(4);
    EXPECT_GE(nativeLoads(), 1) << "the panel asked once the house ad went";
    EXPECT_TRUE(must(must(panelObject)->getComponent<NativeAdTest>())->nativeAd);
}

TEST_F(FullScreenHouseAdTest, LeavingTheHouseAdHandsOnToTheSplashsNextAd) {
    promote({{"com.rampriders.first", picture(20)}});
    createManager();
    settle();
    // A splash that only takes hand-offs: its document steps and safety timer have run already.
    Marqellocal::phase = SplashPhase::TimedOut;
    SceneObject* splash = SceneObject::create("Splash");
    splash->addComponent<Marqellocal>();
    step(2);
    ASSERT_TRUE(Marqellocal::Marqellocal_ins);

    struct Case {
        const char* name;
        bool disableStartApp, startAppCalled, fbNativeCalled;
        int startApps, natives;  // hand-offs seen within 1.9 s
        bool startAppAfter;
    };
    const std::vector<Case> cases{
        {"splash interstitial next", false, false, false, 1, 0, true},
        {"native ad next", false, true, false, 0, 1, true},
        {"native ad next, splash interstitial off", true, false, false, 0, 1, false},
        {"everything handed on already", false, true, true, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarqelAds::AD_DisableStartApp = c.disableStartApp;
        Marqellocal::StartAppCalled = c.startAppCalled;
        Marqellocal::fbNativeCalled = c.fbNativeCalled;
        Controller& overlay = showOverlay();
        Log::clearCaptured();
        closeDirectly(overlay);
        EXPECT_EQ(Marqellocal::StartAppCalled, c.startAppAfter);
        stepSeconds(1.0);  // 1.3 s after the close
        EXPECT_EQ(Log::count("ShowStartApp FuctionCalled*****************"), 0) << "the interstitial waits 1.5 s";
        stepSeconds(0.6);
        EXPECT_EQ(Log::count("ShowStartApp FuctionCalled*****************"), c.startApps);
        EXPECT_EQ(Log::count("loading Native called . . . . . . . . ."), c.natives);
        EXPECT_EQ(Marqellocal::fbNativeCalled, c.fbNativeCalled || c.natives == 1);
        stepSeconds(1.5);  // the splash interstitial's own hand-off, before the next case
    }

    // Once the splash is gone the hand-off fails like any missing peer, and the overlay still closes.
    SceneObject::destroy(splash);
    step(1);
    Marqellocal::StartAppCalled = false;
    Controller& overlay = showOverlay();
    Log::clearCaptured();
    closeDirectly(overlay);
    EXPECT_EQ(Log::count("Ads Not Initialized"), 1);
}

TEST_F(FullScreenHouseAdTest, APictureThatCannotBeShownLeavesTheButtonsWorking) {
    const Bytes bytes = picture(20);
    promote({{"com.rampriders.first", bytes}});
    createManager();
    settle();
    const std::string file = cacheFile("com.rampriders.first");
    ASSERT_TRUE(Files::exists(file));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int width;            // of the picture shown, 0 for none
        bool pictureObject;   // the picture object is still active
        const char* log;      // a captured line starts with it, when given
        bool cachedAfter;     // the cache file is a picture afterwards
    };
    const std::vector<Case> cases{
        {"picture file gone, offline", [&] { Files::remove(file); server.serveStatus(path("com.rampriders.first"), 404); },
         0, false, "this run", false},
        {"picture file gone, online",
         [&] { Files::remove(file); server.serveBytes(path("com.rampriders.first"), bytes); }, 20, true, nullptr, true},
        // Left in place it would never be fetched again: it is replaced by a fresh download.
        {"cached file broken", [&] { Files::writeAllBytes(file, Bytes{0x89, 'P', 'N', 'G', 0, 1, 2}); }, 20, true,
         "Cached picture ", true},
        {"nothing cached yet", [] { Saver::instance->is_firstAvailable = false; }, 0, true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clearCaptured();
        c.arrange();
        Controller& overlay = showOverlay();
        EXPECT_EQ(shownWidth(overlay), c.width);
        EXPECT_EQ(overlay.object().activeSelf(), c.pictureObject);
        EXPECT_EQ(Controller::HomeadIsShowing, c.width != 0);
        if (c.log) {
            EXPECT_EQ(linesStartingWith(c.log), 1);
        }
        if (c.cachedAfter) {
            EXPECT_EQ(Files::readAllBytes(file), bytes);
        } else {
            EXPECT_FALSE(Files::exists(file));
        }
        tap("CloseButton");
        EXPECT_FALSE(overlayLoaded());
    }
}

}  // namespace
}  // namespace stunt::test
