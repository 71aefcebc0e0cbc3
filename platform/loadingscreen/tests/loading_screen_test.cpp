/*
 * Runs the loading screen through real engine frames with two small scenes, checking the overlay,
 * the scene change, the minimum display time and the refused requests. Each test starts in the
 * Menu scene with the default minimum time, and then advances the engine by frames or seconds to
 * reach the moment it wants to look at.
 */
#include "platform/loadingscreen/loading_screen.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "platform/loadingscreen/loading_screen_overlay.h"
#include "tests/support/engine_fixture.h"

namespace platform {
namespace {

class LoadingScreenTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        // At 0.05 s per frame the default minimum of 0.5 s spans about ten frames, so the load can
        // finish well before the overlay may go.
        setFrameSeconds(0.05);
        engine::Scenes::addToBuild("Menu", [](engine::Scene& s) { s.createObject("MenuRoot"); });
        engine::Scenes::addToBuild("Game", [](engine::Scene& s) { s.createObject("GameRoot"); });
        engine::Scenes::loadNow(0);
        // The minimum is a static that outlives a single test, so it is put back here.
        LoadingScreen::setMinimumDisplaySeconds(LoadingScreen::kDefaultMinimumDisplaySeconds);
    }
    static bool overlayObjectExists() { return engine::SceneObject::find("LoadingScreen") != nullptr; }
    // The bar's fill, or -1 without an overlay (written so that nothing is dereferenced unchecked).
    static float shownFill() {
        LoadingScreenOverlay* overlay = LoadingScreen::overlay();
        engine::Image* fill = overlay ? overlay->progressFill() : nullptr;
        return fill ? fill->fillAmount : -1.0f;
    }
    static bool fillIsHorizontal() {
        LoadingScreenOverlay* overlay = LoadingScreen::overlay();
        engine::Image* fill = overlay ? overlay->progressFill() : nullptr;
        return fill && fill->type == engine::Image::Type::FilledHorizontal;
    }
    static int overlaySortingOrder() {
        LoadingScreenOverlay* overlay = LoadingScreen::overlay();
        engine::Canvas* canvas = overlay ? overlay->object().getComponent<engine::Canvas>() : nullptr;
        // -1 stands for no overlay or no canvas, and cannot be mistaken for kSortingOrder.
        return canvas ? canvas->sortingOrder : -1;
    }
};

TEST_F(LoadingScreenTest, LoadsSceneBehindOverlayThenRemovesIt) {
    ASSERT_TRUE(LoadingScreen::load("Game"));
    EXPECT_TRUE(LoadingScreen::isLoading());
    EXPECT_EQ(overlaySortingOrder(), LoadingScreenOverlay::kSortingOrder);
    EXPECT_TRUE(fillIsHorizontal());
    EXPECT_FLOAT_EQ(shownFill(), 0.0f);
    EXPECT_NE(engine::SceneObject::find("LoadingScreen/LoadingText"), nullptr);

    // Three frames are 0.15 s, short of the 0.5 s minimum: the scene has changed and the bar is
    // full, yet the overlay must still be up.
    step(3);  // the asynchronous load completes on a later frame; the overlay survives it
    EXPECT_NE(engine::Scenes::byName("Game"), nullptr);
    EXPECT_EQ(engine::Scenes::byName("Menu"), nullptr);
    EXPECT_EQ(engine::SceneObject::find("MenuRoot"), nullptr);
    EXPECT_TRUE(LoadingScreen::isLoading());
    EXPECT_FLOAT_EQ(shownFill(), 1.0f);

    stepSeconds(0.5);  // minimum display time
    EXPECT_FALSE(LoadingScreen::isLoading());
    EXPECT_FALSE(overlayObjectExists());
    EXPECT_NE(engine::SceneObject::find("GameRoot"), nullptr);
}

TEST_F(LoadingScreenTest, MinimumDisplayTimeRunsInUnscaledTime) {
    // At scale 0 scaled time stands still, so an overlay measuring it would stay for ever. The 0.6
    // s below pass the 0.5 s minimum in unscaled time.
    engine::Time::setTimeScale(0);
    ASSERT_TRUE(LoadingScreen::load("Game"));
    stepSeconds(0.6);
    EXPECT_FALSE(LoadingScreen::isLoading());
    EXPECT_NE(engine::SceneObject::find("GameRoot"), nullptr);
}

TEST_F(LoadingScreenTest, SecondRequestWhileLoadingIsRefused) {
    ASSERT_TRUE(LoadingScreen::load("Game"));
    EXPECT_FALSE(LoadingScreen::load("Menu"));
    // One second covers both the load and the minimum display time. Finding Game afterwards shows
    // that the refused request did not displace the first.
    stepSeconds(1);
    EXPECT_NE(engine::Scenes::byName("Game"), nullptr);
    EXPECT_TRUE(LoadingScreen::load("Menu"));  // free again once the first is done
}

TEST_F(LoadingScreenTest, UnknownSceneLogsAndShowsNothing) {
    EXPECT_FALSE(LoadingScreen::load("Nowhere"));
    EXPECT_TRUE(engine::Log::contains("LoadingScreen: no scene named \"Nowhere\" in the build list"));
    EXPECT_FALSE(LoadingScreen::isLoading());
    // A frame is run before looking, so that an overlay or a scene change arriving late would be
    // caught as well.
    step();
    EXPECT_FALSE(overlayObjectExists());
    EXPECT_NE(engine::SceneObject::find("MenuRoot"), nullptr);
}

}  // namespace
}  // namespace platform
