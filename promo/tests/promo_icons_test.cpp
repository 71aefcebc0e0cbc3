// Promoted-app icons: which app shows, where its picture comes from, the rotation, failures, and
// the icons authored on the menu and the gameplay panels.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "assets/scenes/game_scenes.h"
#include "assets/scenes/promo_icons.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "engine/io/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_builders.h"
#include "promo/mini_add_icon_script.h"
#include "promo/promo_download.h"
#include "engine/io/player_settings.h"
#include "sdk/a_game_utils.h"
#include "sdk/marqel_ads.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_test_server.h"

namespace stunt::test {
namespace {

using engine::Log;
using engine::Platform;
using ZebAdSdk::MarqelAds;

// Draws in a scripted order; once the script is used up, always the first index.
class ScriptedRandom final : public engine::RandomSource {
public:
    // Each number stands for one integer draw, in the order in which the code under test asks for
    // them.
    explicit ScriptedRandom(std::deque<int> draws) : draws_(std::move(draws)) {}
    // The modulo keeps a scripted number inside the half-open range: a draw of 2 from range(0, 3)
    // gives 2, and 3 from range(0, 2) gives 1. An empty range returns lo before the script is
    // touched, so it uses up no draw.
    int range(int lo, int hi) override {
        if (draws_.empty() || hi <= lo) return lo;
        const int d = draws_.front();
        draws_.pop_front();
        return lo + d % (hi - lo);
    }
    // Float draws leave the script alone, so they cannot shift the integer sequence.
    float range(float lo, float) override { return lo; }

private:
    std::deque<int> draws_;
};

// Pictures reach an icon in one of two ways: served over HTTP with serve(), or placed in the cache
// with cache() before the icon exists. Request counts then tell which way was used. A test calls
// bootOn() before it adds icons, because that creates the canvas they hang on.
class PromoIconTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A failure here ends SetUp, and the test framework then skips the test body, while
        // TearDown still runs.
        ASSERT_TRUE(server.start());
        // These are static and outlive a test, so lists left by the previous one would otherwise
        // change which apps can be drawn.
        MarqelAds::isBackFilledEnabled = true;
        MarqelAds::arlist.clear();
        MarqelAds::arrpackages = {};
    }
    void TearDown() override {
        // Some tests pause the game, and the time scale is global, so it is put back for whatever
        // runs next.
        engine::Time::setTimeScale(1);
        server.stop();
        EngineTest::TearDown();
    }

    // The canvas pointer is null until this has run.
    void bootOn(Platform platform) {
        engine::EngineConfig config;
        config.platform = platform;
        boot(config);
        loadEmptyScene();
        ZebAdSdk::AGameUtils::loadBuildSettings();
        engine::EventSystem::reset();
        canvas = engine::ui::makeCanvas("Canvas");
    }
    // The icon is 130 units wide, which is also how far it slides; the timings in the rotation
    // tests are worked out from that. Without rotating, the icon gets no child to load a next app
    // into.
    MiniADdIcon_script* addIcon(bool rotating) {
        return buildPromoIcon(canvas, "PromoIcon", engine::ui::Layout::anchored({0, 1}, {24, -24}, {130, 130}), rotating);
    }

    // The file name in the address doubles as the package id, so the same string leads to the
    // served picture, the request count and the cache file.
    std::string iconUrl(const std::string& package) const { return server.url("/icons/" + package + ".png"); }
    int requests(const std::string& package) const { return server.requestCount("/icons/" + package + ".png"); }
    static std::string cachePath(const std::string& package) {
        return engine::Files::persistentDataPath() + "/" + package + ".png";
    }
    // A real 4 x 4 PNG of one colour; the colour tells the apps apart on screen.
    static std::vector<std::uint8_t> picture(std::uint8_t red) {
        engine::Texture t(4, 4);
        t.fill(red, 40, 90);
        return t.encodeToPNG();
    }
    // Packed as red, green, blue, alpha from the highest byte down: 200 gives 0xC8285AFF. The
    // green and blue parts must match the fill in picture(). Alpha is 0xFF, so no colour can be
    // confused with the 0 that shown() returns for no picture.
    static std::uint32_t colourOf(std::uint8_t red) { return (std::uint32_t{red} << 24) | (40u << 16) | (90u << 8) | 0xFFu; }
    void serve(const std::string& package, std::uint8_t red) {
        server.serveBytes("/icons/" + package + ".png", picture(red), "image/png");
    }
    // The assertion leaves just this helper when the write fails; the test is marked as failed but
    // runs on.
    static void cache(const std::string& package, std::uint8_t red) {
        ASSERT_TRUE(engine::Files::writeAllBytes(cachePath(package), picture(red)));
    }

    // The colour of the picture an image shows; 0 when it shows none.
    static std::uint32_t shown(const engine::Image* image) {
        // A hidden or disabled image counts as showing nothing, even if it still holds a sprite.
        if (!image || !image->isActiveAndEnabled() || !image->sprite || !image->sprite->texture) return 0;
        return image->sprite->texture->pixel(0, 0);
    }
    static engine::Image* imageOf(MiniADdIcon_script* icon) { return icon->object().getComponent<engine::Image>(); }
    // Null when the icon has no such child, which shown() accepts and reports as 0.
    static engine::Image* nextImageOf(MiniADdIcon_script* icon) {
        engine::SceneObject* next = icon->object().findChild("NextIcon");
        return next ? next->getComponent<engine::Image>() : nullptr;
    }
    // The offset from the resting place: 0 at rest, negative while the icon slides to the left.
    static float slideX(MiniADdIcon_script* icon) {
        return must(icon->object().getComponent<engine::RectTransform>())->anchoredPosition.x;
    }

    HttpTestServer server;
    engine::Canvas* canvas = nullptr;
};

TEST_F(PromoIconTest, PackageIdIsTheFileNameWithoutItsExtension) {
    struct Case { const char* address; const char* package; };
    // Just the part from the last dot on is cut, so the dots inside com.rampriders.dune.png
    // survive. The second case would lose ".plain" if the cut were made without checking for a
    // slash first.
    for (const Case& c : {Case{"http://cdn.example.com/icons/com.rampriders.dune.png", "com.rampriders.dune"},
                          Case{"com.rampriders.plain", "com.rampriders.plain"},  // no "/": the address itself
                          Case{"icons/dune", "icons/dune"},                      // no ".": the address itself
                          Case{"http://cdn.example.com/icons/dune", "dune"},     // no extension to cut
                          Case{"http://cdn.example.com/icons/.png", ""}}) {
        EXPECT_EQ(MiniADdIcon_script::packageIdOf(c.address), c.package) << c.address;
    }
}

TEST_F(PromoIconTest, TheFirstIconIsDownloadedOnceThenShownFromTheCacheAndATapOpensItsStorePage) {
    // On the desktop the apps come from arrpackages; on Android they come from arlist, which is
    // why the tests fill one or the other depending on the platform.
    bootOn(Platform::LinuxPlayer);
    const std::string package = "com.rampriders.dune";
    serve(package, 200);
    MarqelAds::arrpackages[4] = iconUrl(package);  // the only filled slot: every draw lands on it

    MiniADdIcon_script* first = addIcon(false);
    // The mark hangs beside the icon under a shared parent, not below the icon, so it has to be
    // looked up from there.
    engine::SceneObject* mark = first->object().parent()->findChild("AdMark");
    ASSERT_NE(mark, nullptr);
    step(1);
    EXPECT_FALSE(mark->activeSelf()) << "no Ad mark on an empty icon";
    // The answer comes over a real connection, so the number of frames it takes is not fixed;
    // hence a wait for the condition instead of a step count.
    ASSERT_TRUE(stepUntil([&] { return shown(imageOf(first)) != 0; }));
    EXPECT_EQ(shown(imageOf(first)), colourOf(200));
    step(1);
    EXPECT_TRUE(mark->activeInHierarchy()) << "the promoted icon is marked as an ad";
    // Compared byte by byte, so decoding the picture and encoding it again on the way to the cache
    // would be noticed.
    EXPECT_EQ(engine::Files::readAllBytes(cachePath(package)), picture(200)) << "cached exactly as downloaded";
    ASSERT_NE(engine::EventSystem::clickObject(first->object()), nullptr);
    ASSERT_FALSE(engine::Application::openedURLs().empty());
    EXPECT_EQ(engine::Application::openedURLs().back(), "market://details?id=" + package);

    // Another icon (and a 3D one) later in the run finds the picture cached: no second request.
    MiniADdIcon_script* second = addIcon(false);
    engine::SceneObject* quad = engine::SceneObject::create("QuadIcon");
    auto* renderer = quad->addComponent<engine::MeshRenderer>();
    auto* third = quad->addComponent<MiniADdIcon_script>();
    // No frame runs between adding the component and this line, so the mesh is in place when the
    // script first gets a frame.
    third->quadmesh = engine::Mesh::quad();
    step(4);
    EXPECT_EQ(shown(imageOf(second)), colourOf(200));
    ASSERT_TRUE(renderer->material && renderer->material->texture);
    EXPECT_EQ(renderer->material->texture->pixel(0, 0), colourOf(200));
    EXPECT_EQ(renderer->mesh, third->quadmesh);
    // One request covers three icons: the first downloaded the picture, and the flat and the 3D
    // one after it read the file.
    EXPECT_EQ(requests(package), 1);
}

TEST_F(PromoIconTest, AnIconHidesItselfWhenThereIsNothingToPromote) {
    bootOn(Platform::Android);
    // With the picture already cached, visibility depends on the switches in the table and not on
    // the network.
    cache("com.rampriders.dune", 200);
    struct Case { const char* what; Platform platform; bool backFill; bool listed; bool visible; };
    for (const Case& c : {Case{"android, on, listed", Platform::Android, true, true, true},
                          Case{"android, cross-promotion off", Platform::Android, false, true, false},
                          Case{"android, every app installed", Platform::Android, true, false, false},
                          Case{"desktop, on", Platform::LinuxPlayer, true, false, true},
                          Case{"desktop, cross-promotion off", Platform::LinuxPlayer, false, false, false}}) {
        SCOPED_TRACE(c.what);
        // The platform changes inside the running engine, so the rows share one cache and one
        // canvas.
        engine::Application::setPlatform(c.platform);
        MarqelAds::isBackFilledEnabled = c.backFill;
        MarqelAds::arlist.clear();
        if (c.listed) MarqelAds::arlist = {iconUrl("com.rampriders.dune")};
        // Filled in each row on purpose: the Android row with an empty arlist must still hide,
        // which shows that this list is no fallback there.
        MarqelAds::arrpackages[0] = iconUrl("com.rampriders.dune");
        MiniADdIcon_script* icon = addIcon(false);
        step(4);
        EXPECT_EQ(icon->object().activeSelf(), c.visible);
        EXPECT_EQ(shown(imageOf(icon)), c.visible ? colourOf(200) : 0u);
    }
    EXPECT_EQ(requests("com.rampriders.dune"), 0);
}

TEST_F(PromoIconTest, AFailedFirstIconHidesTheIconAndCachesNothingAndABrokenCachedFileIsFetchedAgain) {
    bootOn(Platform::LinuxPlayer);
    // The file exists but holds no picture, and the server has none for this package either. The
    // icon therefore has to notice the bad file, remove it, ask once more and then give up.
    ASSERT_TRUE(engine::Files::writeAllBytes(cachePath("com.rampriders.brokencache"), {0x89, 'P', 'N', 'G', 1, 2}));
    // The answer arrives normally and claims to be a PNG, so only a look at the content can reject
    // it.
    server.serveBytes("/icons/com.rampriders.garbage.png", {'<', 'h', 't', 'm', 'l', '>'}, "image/png");
    struct Case { const char* package; const char* address; const char* warning; };
    // Declared outside the loop because the table keeps a bare pointer into this string, which
    // must stay alive while the rows are used.
    const std::string unsafe = "http://127.0.0.1:" + std::to_string(server.port()) + "/icons/a\\..\\b.png";
    for (const Case& c : {Case{"com.rampriders.missing", nullptr, "download of "},
                          Case{"com.rampriders.garbage", nullptr, "did not send a PNG or JPEG picture"},
                          Case{"com.rampriders.brokencache", nullptr, "is unreadable or not a picture: removed, downloading it again"},
                          Case{"a\\..\\b", unsafe.c_str(), "is not a safe file name"}}) {
        SCOPED_TRACE(c.package);
        // Otherwise a line logged for one package could satisfy the check for the next.
        Log::clearCaptured();
        MarqelAds::arrpackages = {};
        MarqelAds::arrpackages[0] = c.address ? std::string(c.address) : iconUrl(c.package);
        MiniADdIcon_script* icon = addIcon(false);
        ASSERT_TRUE(stepUntil([&] { return !icon->object().activeSelf(); }));
        EXPECT_TRUE(Log::contains("this run"));
        bool explained = false;
        // The level matters as well as the text, so the entries are searched one by one; a reason
        // logged at a lower level does not count.
        for (const engine::LogEntry& e : Log::captured())
            explained |= e.level == engine::LogLevel::Warning && e.message.find(c.warning) != std::string::npos;
        EXPECT_TRUE(explained) << "a line saying why";
    }
    EXPECT_FALSE(engine::Files::exists(cachePath("com.rampriders.missing")));
    EXPECT_FALSE(engine::Files::exists(cachePath("com.rampriders.garbage")));
    EXPECT_FALSE(engine::Files::exists(cachePath("com.rampriders.brokencache"))) << "removed; the server had no picture";
    EXPECT_EQ(requests("com.rampriders.brokencache"), 1);
    // The address is turned down before a request for it goes out, not merely when the file would
    // be written.
    EXPECT_EQ(server.requestCount("/icons/a\\..\\b.png"), 0);
    int files = 0;
    // Counting by extension also catches a picture stored under an unexpected name, which the
    // exists() checks above would miss. Subfolders are not searched.
    for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(engine::Files::persistentDataPath()))
        files += f.path().extension() == ".png";
    EXPECT_EQ(files, 0);
}

TEST_F(PromoIconTest, AnIconWithNothingToDrawWithOnlyCachesThePicture) {
    bootOn(Platform::LinuxPlayer);
    serve("com.rampriders.dune", 200);
    // The failing pass goes first, and the log is cleared in each, so both have to produce their
    // own final line.
    for (const bool reachable : {false, true}) {
        SCOPED_TRACE(reachable ? "served" : "missing");
        Log::clearCaptured();
        MarqelAds::arrpackages[0] = iconUrl(reachable ? "com.rampriders.dune" : "com.rampriders.missing");
        // Neither an image nor a mesh renderer is attached. Unlike an icon that fails to load its
        // first picture, this object must stay active in both passes.
        engine::SceneObject* bare = engine::SceneObject::create("Bare");
        bare->addComponent<MiniADdIcon_script>();
        if (reachable) {
            ASSERT_TRUE(stepUntil([] { return engine::Files::exists(cachePath("com.rampriders.dune")); }));
            EXPECT_EQ(engine::Files::readAllBytes(cachePath("com.rampriders.dune")), picture(200));
        } else {
            ASSERT_TRUE(stepUntil([] { return Log::contains("Internet not connected-- couldnot find icon"); }));
        }
        EXPECT_TRUE(Log::contains("this run2"));
        EXPECT_TRUE(bare->activeSelf());
    }
}

TEST_F(PromoIconTest, IconsRotateInRealTimeAndATapDuringTheSlideStillOpensTheOutgoingApp) {
    setFrameSeconds(0.05);
    bootOn(Platform::Android);
    const std::vector<std::string> apps{"com.rampriders.dune", "com.rampriders.monster"};
    // Both pictures are cached, so the timings below depend on the stepped clock alone.
    cache(apps[0], 100);
    cache(apps[1], 220);
    MarqelAds::arlist = {iconUrl(apps[0]), iconUrl(apps[1])};
    auto colourOfApp = [&](const std::string& p) { return p == apps[0] ? colourOf(100) : colourOf(220); };
    MiniADdIcon_script* icon = addIcon(true);
    // Had the rotation used game time, nothing after this line would move.
    engine::Time::setTimeScale(0);  // the game paused: rotation runs on real time

    step(3);
    ASSERT_TRUE(Log::contains("Count-2"));
    // The first app is drawn at random, so the test reads which one it was and derives the other
    // from it.
    const std::string first = icon->tempaddpackage;
    const std::string second = first == apps[0] ? apps[1] : apps[0];
    ASSERT_EQ(shown(imageOf(icon)), colourOfApp(first));
    EXPECT_FALSE(icon->isNicon);

    stepSeconds(2.0);
    EXPECT_TRUE(icon->isNicon) << "the next app loads into the child 2 s after the first";
    EXPECT_EQ(shown(nextImageOf(icon)), colourOfApp(second));
    EXPECT_FALSE(icon->checktransition);

    // About 4.35 s have now passed. The slide began near 4 s, so at 200 units per second it has
    // covered roughly 70 of its 130 units, which is why the offset must lie strictly between -130
    // and 0.
    stepSeconds(2.2);
    ASSERT_TRUE(icon->checktransition) << "the slide starts 4 s after the first icon";
    EXPECT_LT(slideX(icon), 0.0f);
    EXPECT_GT(slideX(icon), -130.0f);
    // The click goes to the parent, which stays in place while the icon moves; the address must
    // still be that of the app sliding out.
    ASSERT_NE(engine::EventSystem::clickObject(*icon->object().parent()), nullptr);
    EXPECT_EQ(engine::Application::openedURLs().back(), "market://details?id=" + first);

    // The whole slide takes 130 / 200 = 0.65 s, and with the 0.35 s already run this is well past
    // its end.
    stepSeconds(0.6);  // 130 units at 200 per second
    EXPECT_FALSE(icon->checktransition);
    EXPECT_EQ(slideX(icon), 0.0f);
    EXPECT_EQ(shown(imageOf(icon)), colourOfApp(second));
    EXPECT_EQ(icon->miniicon_url, "market://details?id=" + second);

    // The wait of 2 s and the slide of 0.65 s both fit into these 3 s, while the slide after that
    // is not yet due. With two apps, the next one must be the first again.
    stepSeconds(3.0);  // the next slide is due 2 s after the change
    EXPECT_EQ(icon->tempaddpackage, first);
    EXPECT_EQ(shown(imageOf(icon)), colourOfApp(first));
    EXPECT_EQ(requests(apps[0]) + requests(apps[1]), 0) << "cached pictures need no network";
}

// A 3D icon slides by its transform, as far as its scale is wide, and keeps its own picture.
TEST_F(PromoIconTest, A3DIconSlidesAlongItsTransform) {
    setFrameSeconds(0.05);
    bootOn(Platform::Android);
    cache("com.rampriders.dune", 100);
    cache("com.rampriders.monster", 220);
    MarqelAds::arlist = {iconUrl("com.rampriders.dune"), iconUrl("com.rampriders.monster")};
    engine::SceneObject* quad = engine::SceneObject::create("QuadIcon");
    // The y and z values differ from zero and from each other, so a slide that reset or mixed up
    // the axes would show.
    quad->transform().setLocalPosition({3, 1, 2});
    quad->transform().setLocalScale({2, 2, 1});
    // A child is what allows an icon to rotate; this one has no renderer, and its name differs
    // from that of the flat icon's child.
    engine::SceneObject::create("NextQuad", quad);
    auto* renderer = quad->addComponent<engine::MeshRenderer>();
    auto* icon = quad->addComponent<MiniADdIcon_script>();
    icon->switchadicon = true;
    // The way runs from x = 3 to minus the width, -2, which makes 5 units.
    icon->speed = 2;  // 5 units: 2.5 s
    float leftmost = 3;
    // At most 100 frames, or 5 s, so a slide that does not start ends in a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 100 && !icon->checktransition; ++i) step(1);
    ASSERT_TRUE(icon->checktransition);
    while (icon->checktransition) {
        step(1);
        const engine::Vec3 p = quad->transform().localPosition();
        EXPECT_EQ(p.y, 1.0f);
        EXPECT_EQ(p.z, 2.0f);
        leftmost = std::min(leftmost, p.x);
    }
    // One frame moves the icon 2 * 0.05 = 0.1 units, so the last position seen before it snaps
    // back can be that much short of -2.
    EXPECT_LE(leftmost, -1.9f) << "slides to minus its width";
    EXPECT_EQ(quad->transform().localPosition().x, 3.0f) << "snaps back";
    ASSERT_TRUE(renderer->material && renderer->material->texture);
}

TEST_F(PromoIconTest, ASinglePromotedAppSlidesToItself) {
    setFrameSeconds(0.05);
    bootOn(Platform::Android);
    cache("com.rampriders.dune", 100);
    MarqelAds::arlist = {iconUrl("com.rampriders.dune")};
    MiniADdIcon_script* icon = addIcon(true);
    float leftmost = 0;
    // 100 frames are 5 s, enough for the slide that starts at about 4 s and takes 0.65 s. The icon
    // is back at 0 by then, so the leftmost position has to be recorded on the way.
    for (int i = 0; i < 100; ++i) {
        step(1);
        leftmost = std::min(leftmost, slideX(icon));
    }
    // A frame covers 10 units and the end of the slide is followed by the jump back to 0, so the
    // bound stays clear of the full -130.
    EXPECT_LT(leftmost, -100.0f) << "accepted after 13 draws of the same app";
    EXPECT_EQ(icon->tempaddpackage, "com.rampriders.dune");
    EXPECT_EQ(shown(imageOf(icon)), colourOf(100));
}

TEST_F(PromoIconTest, AnIconWithoutAChildNeverRotates) {
    setFrameSeconds(0.05);
    bootOn(Platform::Android);
    cache("com.rampriders.dune", 100);
    cache("com.rampriders.monster", 220);
    MarqelAds::arlist = {iconUrl("com.rampriders.dune"), iconUrl("com.rampriders.monster")};
    MiniADdIcon_script* icon = addIcon(false);
    // Rotation is requested by hand although the icon was built without the child it needs; the
    // script is expected to take the request back.
    icon->switchadicon = true;
    step(3);
    const std::uint32_t first = shown(imageOf(icon));
    ASSERT_NE(first, 0u);
    // 200 frames are 10 s, more than twice the time after which a rotating icon begins its first
    // slide.
    for (int i = 0; i < 200; ++i) {
        step(1);
        ASSERT_EQ(slideX(icon), 0.0f);
    }
    EXPECT_FALSE(icon->switchadicon);
    EXPECT_EQ(shown(imageOf(icon)), first);
}

TEST_F(PromoIconTest, AnUnreachableNextAppIsPassedOverWhileTheIconOnShowStays) {
    setFrameSeconds(0.05);
    bootOn(Platform::Android);
    cache("com.rampriders.dune", 100);
    serve("com.rampriders.truck", 180);
    MarqelAds::arlist = {iconUrl("com.rampriders.dune"), iconUrl("com.rampriders.gone"), iconUrl("com.rampriders.truck")};
    // First dune, then gone (404), then truck.
    engine::Random::setSource(std::make_unique<ScriptedRandom>(std::deque<int>{0, 1, 2}));
    MiniADdIcon_script* icon = addIcon(true);
    // The flag turns true once a next app has loaded, which here means after the failed one was
    // skipped. One request for each of the two shows that the missing picture was not asked for
    // again.
    ASSERT_TRUE(stepUntil([&] { return icon->isNicon; }));
    EXPECT_EQ(requests("com.rampriders.gone"), 1);
    EXPECT_EQ(requests("com.rampriders.truck"), 1);
    EXPECT_EQ(shown(imageOf(icon)), colourOf(100));
    EXPECT_EQ(icon->tempaddpackage, "com.rampriders.dune");
    // Waiting for the package alone is not enough: the slide must be over too before the icon's
    // own picture is compared.
    ASSERT_TRUE(stepUntil([&] { return icon->tempaddpackage == "com.rampriders.truck" && !icon->checktransition; }));
    EXPECT_EQ(shown(imageOf(icon)), colourOf(180));
    // That text belongs to a first icon that failed; a failure further on must not be handled as
    // one.
    EXPECT_FALSE(Log::contains("this run"));
}

TEST_F(PromoIconTest, ASlowFirstPictureDoesNotCoverTheAppThatReplacedIt) {
    bootOn(Platform::Android);
    // Manual time runs far ahead of the real wait: a slow answer, not a stalled one.
    engine::PlayerSettings::set(PromoDownload::kStallSetting, "100000");
    // The lambda is called on the spot and turns the picture's bytes into the string that the
    // server sends as its delayed answer.
    server.serveDelayed("/icons/com.rampriders.slow.png", [] {
        const auto bytes = picture(60);
        return std::string(bytes.begin(), bytes.end());
    }(), 1500);
    cache("com.rampriders.dune", 100);
    MarqelAds::arlist = {iconUrl("com.rampriders.slow"), iconUrl("com.rampriders.dune")};
    engine::Random::setSource(std::make_unique<ScriptedRandom>(std::deque<int>{0, 1}));
    MiniADdIcon_script* icon = addIcon(true);
    // Long enough for the next app to load at 2 s, start sliding at 4 s and finish 0.65 s later,
    // while the first picture is still on its way.
    stepSeconds(5.5);  // manual time runs far ahead of the slow answer
    ASSERT_EQ(icon->tempaddpackage, "com.rampriders.dune");
    // The cache file is the sign that the late answer has arrived; it is kept for later icons even
    // though its turn has passed.
    ASSERT_TRUE(stepUntil([] { return engine::Files::exists(cachePath("com.rampriders.slow")); }));
    // One more frame gives the late picture a chance to reach the image, so the check below would
    // see it if it did.
    step(1);
    EXPECT_EQ(shown(imageOf(icon)), colourOf(100));
    EXPECT_EQ(icon->miniicon_url, "market://details?id=com.rampriders.dune");
}

TEST_F(PromoIconTest, TheCrossHidesTheIconForElevenSecondsOfGameTime) {
    setFrameSeconds(0.1);
    bootOn(Platform::Android);
    cache("com.rampriders.dune", 100);
    MarqelAds::arlist = {iconUrl("com.rampriders.dune")};
    MiniADdIcon_script* icon = addIcon(false);
    step(3);
    ASSERT_NE(shown(imageOf(icon)), 0u);
    icon->OnCrossbtn();
    EXPECT_FALSE(icon->object().activeSelf());
    engine::Time::setTimeScale(0);
    // Far longer than the eleven seconds, so a timer on real time would have brought the icon back
    // by now.
    stepSeconds(20);
    EXPECT_FALSE(icon->object().activeSelf()) << "game time stands still while paused";
    engine::Time::setTimeScale(1);
    // 10.8 s is just short of the limit, and the 0.4 s after it make 11.2 s; the paused 20 s add
    // nothing to either sum.
    stepSeconds(10.8);
    EXPECT_FALSE(icon->object().activeSelf());
    stepSeconds(0.4);
    ASSERT_TRUE(icon->object().activeSelf());
    step(3);
    EXPECT_EQ(shown(imageOf(icon)), colourOf(100)) << "a new first icon is drawn";
}

// The icons authored on the main menu and on the pause, complete and fail panels show a picture
// and leave every button of their screen uncovered.
TEST_F(PromoIconTest, TheAuthoredIconsShowAndCoverNoButton) {
    engine::EngineConfig config;
    // The folder is found from this source file: three steps up from
    // promo/tests/promo_icons_test.cpp lead to the root that holds assets/courses. The result does
    // not depend on the working directory as long as the compiler recorded a full path.
    config.settings.emplace(
        "courses_dir",
        (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "courses").string());
    boot(config);
    ZebAdSdk::AGameUtils::loadBuildSettings();
    // Scenes are loaded by index below, so entries left in the list would shift the numbers.
    engine::Scenes::clearBuildList();
    registerGameScenes();
    engine::EventSystem::reset();
    cache("com.rampriders.dune", 100);
    MarqelAds::arlist = {iconUrl("com.rampriders.dune")};

    // The comparisons are strict, so rectangles that just touch do not overlap: 0 to 10 and 10 to
    // 20 are clear of each other.
    auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    auto checkScreen = [&](const std::string& screen) {
        SCOPED_TRACE(screen);
        // Exactly one icon is expected, so the panels that are not being checked have to be
        // switched off before this is called.
        std::vector<MiniADdIcon_script*> icons = engine::SceneObject::findObjectsOfType<MiniADdIcon_script>();
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(shown(imageOf(icons[0])), colourOf(100));
        // The parent's rectangle is used because it stays put while the icon slides. Both sides
        // are taken in canvas coordinates, so objects at different depths of the tree can be
        // compared.
        const engine::Rect window = icons[0]->object().parent()->getComponent<engine::RectTransform>()->canvasRect();
        int buttons = 0;
        for (engine::Button* b : engine::SceneObject::findObjectsOfType<engine::Button>()) {
            // The icon can be tapped and may be a button itself; it would always overlap its own
            // window.
            if (&b->object() == &icons[0]->object()) continue;
            ++buttons;
            EXPECT_FALSE(overlaps(window, b->object().getComponent<engine::RectTransform>()->canvasRect()))
                << b->object().path();
        }
        // Without this, a screen on which no button was found would pass with nothing compared.
        EXPECT_GT(buttons, 0);
    };

    engine::Scenes::loadNow(4);
    stepSeconds(2.5);
    checkScreen("main menu");

    // Set before the scene is loaded, so the gameplay scene finds a chosen level when it starts.
    engine::Prefs::setInt("LevelSelected", 1);
    engine::Scenes::loadNow(engine::Scenes::buildIndexOf("MySceneMobile"));
    step(1);
    engine::SceneObject* hud = engine::SceneObject::find("GameplayCanvas");
    ASSERT_NE(hud, nullptr);
    for (const char* panel : {"PausePanel", "CompletePanel", "FailPanel"}) {
        for (int i = 0; i < hud->childCount(); ++i) {
            engine::SceneObject* p = hud->child(i);
            // Children of the canvas that carry an image are treated as panels: the named one is
            // turned on and the others off. Children without an image keep their state.
            if (p->getComponent<engine::Image>()) p->setActive(p->name() == panel);
        }
        step(3);
        checkScreen(panel);
    }
}

}  // namespace
}  // namespace stunt::test
