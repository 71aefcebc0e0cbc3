// GIF views and the GIF house ad (build index 2): playback at a fixed rate of unscaled time, the
// fit to the GIF's aspect ratio, taps, and the overlay scene's buttons. Frames are 0.25 s of the
// manual clock, so unscaled time lands on whole and quarter seconds exactly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_main_manager_controller.h"
#include "assets/scenes/game_scenes.h"
#include "assets/scenes/native_panels.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "promo/gif_image_view.h"
#include "promo/muni_gif.h"
#include "promo/my_gif_handler.h"
#include "sdk/a_game_utils.h"
#include "sdk/marqel_ads.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {
namespace {

using engine::Log;
using engine::SceneObject;
using engine::Scenes;
using ZebAdSdk::MarqelAds;

constexpr const char* kTruck = "com.rampriders.monstertruck";

// This builds a GIF in memory without the decoder, the cache or the network. The frame count also
// goes in as the loop count, as the loader does it, and a count of 0 gives a GIF that has a size
// but no frames.
std::shared_ptr<MyGifManager> makeGif(const std::string& name, int frameCount, int width, int height) {
    std::vector<platform::GifFrame> frames;
    for (int i = 0; i < frameCount; ++i) {
        auto texture = std::make_shared<engine::Texture>(width, height);
        // Each frame gets its own red level, 40 apart: 0, 40, 80 and so on. The playback test
        // tells frames apart by their texture objects, not by these colours.
        texture->fill(static_cast<std::uint8_t>(40 * i), 0, 0);
        frames.push_back({texture, 5.0f});  // long delays, which playback does not follow
    }
    return std::make_shared<MyGifManager>(name, 0, std::move(frames), frameCount, width, height);
}

class GifViewTest : public EngineTest {
protected:
    // Build indices follow the order of the addToBuild calls. The two empty scenes take 0 and 1 so
    // that the GIF scene lands on 2, the index by which the house ad is loaded, and the assertion
    // stops the test if that ever shifts. Scene 0 is then loaded as the base on which the overlay
    // is later added.
    void SetUp() override {
        EngineTest::SetUp();
        setFrameSeconds(0.25);
        boot();
        Scenes::clearBuildList();
        for (const char* name : {"Base", "Splash"}) Scenes::addToBuild(name, [](engine::Scene&) {});
        ASSERT_EQ(Scenes::addToBuild("GifAdScene", buildGifOverlayScene), MUni_Gif::kGifAdBuildIndex);
        Scenes::loadNow(0);
        engine::EventSystem::reset();
        MarqelAds::isBackFilledEnabled = true;
    }
    // Passing false leaves out the RawImage, which gives a view that has nowhere to draw.
    static GifImageView* makeView(const std::string& name, bool withRawImage = true) {
        SceneObject* o = SceneObject::create(name);
        if (withRawImage) o->addComponent<engine::RawImage>();
        return o->addComponent<GifImageView>();
    }
    // As the component is added to an inactive object, its start-up runs at setActive(true). Tests
    // that need a GIF put it into the handler's store themselves with AddGif, so no download is
    // involved.
    static MyGifHandler* makeHandler() {
        SceneObject* o = SceneObject::create("GifHandler");
        o->setActive(false);
        auto* handler = o->addComponent<MyGifHandler>();
        o->setActive(true);
        return handler;
    }
    // The target must be a multiple of 0.25 that the clock has not passed yet. A target of 2.1
    // would stop at 2.25 and fail the check, which keeps a test from silently reading the wrong
    // frame.
    void stepTo(double unscaled) {
        while (engine::Time::unscaledTime() < unscaled) step();
        ASSERT_DOUBLE_EQ(engine::Time::unscaledTime(), unscaled);
    }
};

TEST_F(GifViewTest, PlaybackRunsElevenFramesASecondOfUnscaledTimeAndEveryViewShowsTheSameFrame) {
    const auto gif = makeGif(kTruck, 4, 8, 8);
    GifImageView* one = makeView("One");
    GifImageView* two = makeView("Two");
    engine::Time::setTimeScale(0);  // a popup holding the game does not hold the GIF
    one->DisplayMyGif(gif);
    two->DisplayMyGif(gif);
    // No step has run since the call, so the picture is set by DisplayMyGif itself and not by the
    // next update.
    EXPECT_EQ(one->rawImage->texture, gif->MyGif[0].texture) << "frame 0 at once";

    struct Case {
        double time;
        int frame;  // floor(time x 11) modulo 4
    };
    // 1.0 x 11 = 11 leaves 3 modulo 4; 1.25 x 11 = 13.75 is cut to 13 and leaves 1; 2.0 x 11 = 22
    // leaves 2. The frame depends on the clock alone and not on when a view began, which is what
    // keeps two views in step.
    for (const Case c : {Case{1.0, 3}, Case{1.25, 1}, Case{2.0, 2}}) {
        SCOPED_TRACE(c.time);
        stepTo(c.time);
        EXPECT_EQ(one->rawImage->texture, gif->MyGif[static_cast<std::size_t>(c.frame)].texture);
        EXPECT_EQ(two->rawImage->texture, one->rawImage->texture);
    }

    // The view is switched off while it shows frame 2 from time 2.0. At 2.25 the clock gives
    // floor(24.75) = 24, frame 0, so the two views must now differ.
    two->setEnabled(false);
    stepTo(2.25);  // frame 0
    EXPECT_EQ(one->rawImage->texture, gif->MyGif[0].texture);
    EXPECT_EQ(two->rawImage->texture, gif->MyGif[2].texture) << "a disabled view stops";
    two->setEnabled(true);
    // At 2.5 the clock gives 27 modulo 4 = 3. A view that counted from this call would be at
    // floor(0.25 x 11) = 2, so the check also shows that a restarted view rejoins the common
    // clock.
    two->DisplayMyGif(gif);
    stepTo(2.5);  // floor(27.5) modulo 4
    EXPECT_EQ(two->rawImage->texture, gif->MyGif[3].texture) << "displaying again restarts it";
}

TEST_F(GifViewTest, TheViewTakesTheLargestBoxOfTheGifsAspectInsideItsAuthoredBox) {
    engine::Canvas* canvas = engine::ui::makeCanvas("Canvas");
    engine::RawImage* image = engine::ui::makeRawImage(canvas, "Gif", nullptr, engine::ui::Layout::centered(0, 0, 400, 300));
    auto* view = image->object().addComponent<GifImageView>();
    auto* rect = image->object().getComponent<engine::RectTransform>();
    // The scale is the smaller of the two ratios between box and GIF. For 200 x 100 they are
    // 400/200 = 2 and 300/100 = 3, so 2 gives 400 x 200. For 100 x 200 they are 4 and 1.5, so 1.5
    // gives 150 x 300. Starting from the previous 400 x 200 instead would give 100 x 200.
    struct Case {
        int width, height;
        float shownWidth, shownHeight;
    };
    // One after another: each fit starts from the authored box, not from the last fit.
    for (const Case c : {Case{200, 100, 400, 200}, Case{100, 200, 150, 300}, Case{4, 3, 400, 300}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The view is turned on purpose, so that the identity rotation checked below can only come
        // from DisplayMyGif.
        view->transform().setLocalEulerAngles({0, 0, 30});
        view->DisplayMyGif(makeGif(kTruck, 1, c.width, c.height));
        EXPECT_FLOAT_EQ(rect->rect().width, c.shownWidth);
        EXPECT_FLOAT_EQ(rect->rect().height, c.shownHeight);
        EXPECT_FLOAT_EQ(rect->canvasCenter().x, canvas->object().getComponent<engine::RectTransform>()->canvasCenter().x);
        EXPECT_EQ(view->transform().localRotation(), engine::Quat::identity());
    }
}

TEST_F(GifViewTest, ATapOpensTheShownGifsStorePageAndNothingToShowIsLogged) {
    GifImageView* view = makeView("View");
    view->OnClick();
    EXPECT_TRUE(Log::contains("No Gif to Click"));
    EXPECT_TRUE(engine::Application::openedURLs().empty());

    // A missing GIF and a GIF that cannot be drawn have different messages. The second message
    // covers two causes, a view without a RawImage and a GIF without frames, hence the count of 2.
    view->DisplayMyGif(nullptr);
    EXPECT_EQ(Log::count("Gif texture get error."), 1);
    makeView("NoRawImage", false)->DisplayMyGif(makeGif(kTruck, 2, 4, 4));
    view->DisplayMyGif(makeGif(kTruck, 0, 4, 4));
    EXPECT_EQ(Log::count("Raw Image or GIF Texture is nothing."), 2);

    view->DisplayMyGif(makeGif(kTruck, 2, 4, 4));
    view->OnClick();
    // The tap before any GIF was shown opened nothing, so this one address belongs to the second
    // tap.
    ASSERT_EQ(engine::Application::openedURLs().size(), 1u);
    EXPECT_EQ(engine::Application::openedURLs().back(), ZebAdSdk::AGameUtils::storeDetailsAddress(kTruck));
}

TEST_F(GifViewTest, TheHouseAdShowsAGifOpensItsStorePageAndItsCloseButtonRaisesCrossbtnAndUnloadsIt) {
    MyGifHandler* handler = makeHandler();  // nothing to load yet
    // AddGif returns the stored GIF, and the picture in the overlay is later compared with that
    // very object, so a copy would not pass.
    const auto gif = handler->Gifs.AddGif(kTruck, 0, makeGif(kTruck, 3, 300, 100)->MyGif, 3, 300, 100);
    // The list has to hold an entry, because the ad hides itself when no GIFs are configured. The
    // GIF that is shown is the one already in the store.
    MarqelAds::arlistgif = {"http://127.0.0.1/gif/com.rampriders.monstertruck.gif"};
    SceneObject::create("AdManager")->addComponent<AdsMainManagerController>();
    int closes = 0;
    AdsMainManagerController::crossbtn.add([&](const void*, const void*) { ++closes; });

    // The load is asynchronous, so the overlay's objects can be looked up only after a few steps.
    Scenes::loadAsync(MUni_Gif::kGifAdBuildIndex, engine::LoadMode::Additive);
    step(3);
    ASSERT_TRUE(Scenes::byBuildIndex(MUni_Gif::kGifAdBuildIndex));
    SceneObject* picture = SceneObject::find("GifAdCanvas/AdCard/GifImage");
    ASSERT_TRUE(picture);
    auto* image = must(picture->getComponent<engine::RawImage>());
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(must(picture->getComponent<GifImageView>())->MyGif, gif);
    const engine::Rect box = must(picture->getComponent<engine::RectTransform>())->rect();
    // The GIF is 300 x 100, so the fitted box must be three times as wide as it is high, whatever
    // size the card gives it.
    EXPECT_FLOAT_EQ(box.width / box.height, 3.0f);

    // Dressed as an ad: the mark, the app's name (from its package id when no list names it), and an
    // install button that opens the same store page as the GIF.
    ASSERT_TRUE(SceneObject::find("GifAdCanvas/AdCard/AdMark"));
    EXPECT_EQ(must(must(SceneObject::find("GifAdCanvas/AdCard/AppName"))->getComponent<engine::Text>())->text, "Monstertruck");
    // The picture's button and the install button each open one page, which makes the two
    // addresses counted below.
    for (const char* button : {"GifAdCanvas/AdCard/GifImage/AdButton", "GifAdCanvas/AdCard/InstallButton"})
        EXPECT_TRUE(engine::EventSystem::clickObject(*SceneObject::find(button))) << button;
    ASSERT_EQ(engine::Application::openedURLs().size(), 2u);
    for (const std::string& opened : engine::Application::openedURLs())
        EXPECT_EQ(opened, ZebAdSdk::AGameUtils::storeDetailsAddress(kTruck));

    // The event is raised within the click itself, so it is counted before any step. The scene
    // goes away later, which is why the steps come before the check that it is unloaded.
    EXPECT_TRUE(engine::EventSystem::clickObject(*SceneObject::find("GifAdCanvas/AdCard/CloseButton")));
    EXPECT_EQ(closes, 1);
    step(3);
    EXPECT_FALSE(Scenes::byBuildIndex(MUni_Gif::kGifAdBuildIndex));
    EXPECT_TRUE(Scenes::byBuildIndex(0)) << "only the overlay goes";
}

// The ad gives way to its icon if cross-promotion is off or the list is empty. With both in order
// but no GIF in memory yet, it stays and waits for the loader.
TEST_F(GifViewTest, TheHouseAdViewHidesForItsSwitchIconWithoutCrossPromotionOrGifsAndElseWaitsForTheLoader) {
    struct Case {
        const char* what;
        bool backFill;
        std::vector<std::string> gifs;
        bool hides;
    };
    MyGifHandler* handler = makeHandler();
    const Case cases[] = {
        {"cross-promotion off", false, {"http://127.0.0.1/gif/com.rampriders.monstertruck.gif"}, true},
        {"no GIFs configured", true, {}, true},
        {"GIFs on their way", true, {"http://127.0.0.1/gif/com.rampriders.monstertruck.gif"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MarqelAds::isBackFilledEnabled = c.backFill;
        MarqelAds::arlistgif = c.gifs;
        // The icon starts inactive, so finding it active afterwards shows that the ad switched it
        // on.
        SceneObject* icon = SceneObject::create("SwitchAdIcon");
        icon->setActive(false);
        SceneObject* holder = SceneObject::create("GifAd");
        // The holder is inactive while its parts are put together, because the ad makes its choice
        // on activation and needs its view and icon fields filled by then.
        holder->setActive(false);
        holder->addComponent<engine::RawImage>();
        auto* view = holder->addComponent<GifImageView>();
        auto* gif = holder->addComponent<MUni_Gif>();
        gif->view = view;
        gif->switchAdicon = icon;
        holder->setActive(true);
        // The check comes right after setActive(true) with no step between, so a hiding ad must
        // switch its own object off during activation.
        EXPECT_EQ(holder->activeSelf(), !c.hides);
        EXPECT_EQ(icon->activeSelf(), c.hides);
        // The case that waits comes last, so the two hiding cases are checked while no earlier
        // view has been left waiting.
        EXPECT_EQ(handler->LastGifCalledForDisplay.get() == view, !c.hides) << "an empty store keeps the view waiting";
    }
    EXPECT_FALSE(Log::contains("Ads Not Initialized"));
}

// A native panel's house content is dressed as an ad too, inside the panel: the mark, the app's
// name over its GIF and an install button, the GIF and the button opening its store page.
TEST_F(GifViewTest, ANativePanelsHouseContentIsAMarkedCardWithAnInstallButton) {
    MyGifHandler* handler = makeHandler();
    // The GIF is in the store before the panel's content is shown, so the card can fill itself
    // without a download.
    handler->Gifs.AddGif(kTruck, 0, makeGif(kTruck, 3, 300, 100)->MyGif, 3, 300, 100);
    MarqelAds::arlistgif = {"http://127.0.0.1/gif/com.rampriders.monstertruck.gif"};
    engine::Canvas* canvas = engine::ui::makeCanvas("Canvas");
    SceneObject* panel = addNativePanel(canvas, "NativePanel", NativeAdtype::Pause, Adplacementtype::Pause, "Panal",
                                        engine::ui::Layout::centered(0, 0, 370, 250), 0.75f);
    SceneObject* house = must(panel->findChild("GifSplash"));
    house->setActive(true);  // as the panel's final failure does
    step(3);
    ASSERT_TRUE(house->activeSelf());
    const engine::Rect card = must(house->getComponent<engine::RectTransform>())->canvasRect();
    // Both rectangles are in canvas coordinates, so a part can be compared with the card however
    // deep it is nested. The edges count as inside: a part that lies flush with the card's border
    // passes.
    auto inside = [&card](const std::string& part) {
        const engine::Rect r = must(must(SceneObject::find("Canvas/NativePanel/GifSplash/" + part))
                                        ->getComponent<engine::RectTransform>())->canvasRect();
        return r.x >= card.x && r.y >= card.y && r.x + r.width <= card.x + card.width && r.y + r.height <= card.y + card.height;
    };
    for (const char* part : {"AdMark", "AppName", "GifImage", "InstallButton"}) EXPECT_TRUE(inside(part)) << part;
    EXPECT_EQ(must(must(SceneObject::find("Canvas/NativePanel/GifSplash/AdMark/Label"))->getComponent<engine::Text>())->text, "Ad");
    EXPECT_EQ(must(must(SceneObject::find("Canvas/NativePanel/GifSplash/AppName"))->getComponent<engine::Text>())->text,
              "Monstertruck");
    // Each button is clicked once and must open a page of its own accord, so exactly two addresses
    // are expected, both for the GIF's package.
    for (const char* button : {"Canvas/NativePanel/GifSplash/GifImage/AdButton", "Canvas/NativePanel/GifSplash/InstallButton"})
        EXPECT_TRUE(engine::EventSystem::clickObject(*must(SceneObject::find(button)))) << button;
    ASSERT_EQ(engine::Application::openedURLs().size(), 2u);
    for (const std::string& opened : engine::Application::openedURLs())
        EXPECT_EQ(opened, ZebAdSdk::AGameUtils::storeDetailsAddress(kTruck));
}

}  // namespace
}  // namespace stunt::test
