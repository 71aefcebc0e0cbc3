/*
 * Checks how Input turns raw key, pointer, tilt and axis calls into the state that game code
 * reads. Setter calls are queued until a frame begins, so the tests set devices, step, and then
 * read. They cover press and release edges, the cover query, axis smoothing, buttons with two
 * keys, UI clicks and the reset on a new boot.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/io/log.h"
#include "engine/ui/ui_builders.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class InputTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bootWithEmptyScene();
        Input::install();
        step();
    }
};

TEST_F(InputTest, KeyDownAndUpAreTrueOnlyInTheFrameThatSawThem) {
    Input::setKey(Key::Up, true);
    EXPECT_FALSE(Input::getKey(Key::Up));  // applied when the next frame begins
    step();
    EXPECT_TRUE(Input::getKey(Key::Up));
    EXPECT_TRUE(Input::getKeyDown(Key::Up));
    step();
    EXPECT_TRUE(Input::getKey(Key::Up));
    EXPECT_FALSE(Input::getKeyDown(Key::Up));
    Input::setKey(Key::Up, false);
    step();
    EXPECT_TRUE(Input::getKeyUp(Key::Up));
    step();
    EXPECT_FALSE(Input::getKeyUp(Key::Up));

    // A tap between two frames still shows both edges.
    Input::setKey(Key::Space, true);
    Input::setKey(Key::Space, false);
    step();
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    EXPECT_TRUE(Input::getKeyUp(Key::Space));
    EXPECT_FALSE(Input::getKey(Key::Space));
    // The named button sees the same short tap as its key, Space.
    EXPECT_TRUE(Input::getButtonDown("Handbrake"));
}

// Holds the name that coverNow reports. It lives outside the test because setCoverQuery is given a
// plain function, which can't capture a local.
std::string& coverName() {
    static std::string name;
    return name;
}
std::string coverNow() { return coverName(); }

TEST_F(InputTest, WhileSomethingCoversTheGameItsReadsSeeTheDevicesAtRest) {
    Input::setCoverQuery(&coverNow);
    coverName() = "AdMob interstitial";
    Input::setKey(Key::Escape, true);
    Input::setKey(Key::Up, true);
    Input::setPointer({100, 100}, true, 2);
    Input::setAcceleration({0.5f, 0, -0.8f});
    step();
    EXPECT_EQ(Input::coveredBy(), "AdMob interstitial");
    // These reads are false although both keys went down this frame; the OnTop variants further
    // down do see Escape.
    EXPECT_FALSE(Input::getKey(Key::Up) || Input::getKeyDown(Key::Escape) || Input::getButtonDown("Pause") ||
                 Input::getButton("Cancel"));
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 0);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::acceleration().x, 0);
    EXPECT_TRUE(Input::getButtonDownOnTop("Cancel") && Input::getKeyDownOnTop(Key::Escape))
        << "the surface on top still gets its keys";
    // An empty name means nothing covers the game.
    coverName().clear();
    step();
    EXPECT_TRUE(Input::getKey(Key::Up)) << "still held when the surface goes";
    EXPECT_FALSE(Input::getButtonDown("Pause")) << "a press made under the cover is not replayed";
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::acceleration().x, 0.5f);
    // Removes the query so that later tests don't read through coverNow.
    Input::setCoverQuery(nullptr);
}

TEST_F(InputTest, HorizontalAxisRampsReturnsAndSnapsOnReversal) {
    setFrameSeconds(0.05);
    Input::setKey(Key::Right, true);
    // Two frames of 0.05 s at 3 per second give 0.3.
    step(2);  // 0.1 s at 3/s
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1);
    // Ten more frames would add 1.5, so this also shows that the value stops at 1.
    step(10);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1);
    Input::setKey(Key::Right, false);
    Input::setKey(Key::A, true);
    // One frame is worth 0.05 * 3 = 0.15, so starting from 0 gives -0.15, whereas starting from 1
    // would give 0.85.
    step();  // reversal: from 0, not from 1
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.15f, 1e-4f);
    Input::setKey(Key::A, false);
    // The return takes at least 0.15 per frame and stops at 0 without overshooting.
    step();  // released: gravity back toward 0
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0);
    // A stick value adds straight through, unsmoothed.
    Input::setAxisValue("Horizontal", 0.4f);
    step();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.4f);
}

TEST_F(InputTest, ButtonsWithTwoKeysReleaseOnlyWhenBothAreUp) {
    Input::setKey(Key::LeftShift, true);
    Input::setKey(Key::RightShift, true);
    step();
    EXPECT_TRUE(Input::getButton("Boost"));
    Input::setKey(Key::LeftShift, false);
    step();
    // RightShift still holds Boost, so letting go of LeftShift is no release edge.
    EXPECT_FALSE(Input::getButtonUp("Boost"));
    Input::setKey(Key::RightShift, false);
    step();
    EXPECT_TRUE(Input::getButtonUp("Boost"));
    // An unknown name reads as not held and leaves a log message instead of failing.
    EXPECT_FALSE(Input::getButton("No Such Button"));
    EXPECT_TRUE(Log::contains("Input button \"No Such Button\" is not set up"));
}

TEST_F(InputTest, PointerFeedMovesTheMouseAndClicksUiButtons) {
    // 1920 / 1280 = 1.5, so screen (300, 225) is canvas (200, 150), the centre of the button.
    Application::setScreenSize(1920, 1080);  // canvas scale 1.5
    Canvas* canvas = ui::makeCanvas("Canvas");
    Button* b = ui::makeButton(canvas, "Go", "Go", ui::Layout{100, 100, 200, 100});
    int clicks = 0;
    b->onClick += [&] { ++clicks; };
    Input::setPointer({300, 225}, true);  // canvas (200, 150)
    step();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(b->pressed());
    // 310 / 1.5 is about 207, still inside the button's 100 to 300, so the release completes a
    // click.
    Input::setPointer({310, 225}, false);
    step();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    // Ten pixels read as 1.0, a factor of 0.1 per pixel.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 1.0f);  // 10 px this frame
    EXPECT_EQ(Input::mousePosition(), (Vec2{310, 225}));
    EXPECT_EQ(clicks, 1);
    // The mouse axis is movement per frame, so a frame without movement reads 0.
    step();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0);
    // Puts back the 1280 by 720 size that gives a canvas scale of 1.
    Application::setScreenSize(1280, 720);
}

TEST_F(InputTest, AFreshBootStartsFromCleanState) {
    Input::setKey(Key::W, true);
    Input::setAcceleration({0.3f, 0, -0.9f});
    step();
    // W is still held at shutdown, so a leftover state would show in the reads after boot.
    Engine::shutdown();
    boot();
    EXPECT_FALSE(Input::getKey(Key::W));
    // The resting accelerometer value is (0, 0, -1), not zero.
    EXPECT_EQ(Input::acceleration(), (Vec3{0, 0, -1}));
}

}  // namespace
