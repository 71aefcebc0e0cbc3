/*
 * Drives the mouse-look camera in an empty scene by setting input axes directly, then steps frames
 * and reads the angles. An axis keeps its value between frames, so one call stands for a held
 * input.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "gameplay/cameras/look_input.h"
#include "gameplay/cameras/smooth_mouse_look.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class LookCameraTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bootWithEmptyScene();
        setFrameSeconds(0.02);
        camera = SceneObject::create("LookCamera");
        camera->addComponent<LookInput>();
        look = camera->addComponent<SmoothMouseLook>();
        // One frame lets the new components start before a test sets an axis.
        step();
    }
    SceneObject* camera = nullptr;
    SmoothMouseLook* look = nullptr;
};

TEST_F(LookCameraTest, LookInputTurnsTheCameraWithoutRollAndStopsWhilePaused) {
    Input::setAxisValue("Look X", 1.0f);
    step(10);
    EXPECT_GT(look->rotationX, 30.0f);  // 10 frames x 1 x sensitivity 4
    Vec3 e = camera->transform().rotation().eulerAngles();
    // Folding by 360 makes a roll read as 360 count as 0.
    EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0.0f, 0.5f);
    float before = look->rotationX;
    // The axis stays at 1, so only the zero time scale can stop the turning.
    Time::setTimeScale(0);
    step(10);
    EXPECT_TRUE(look->cursorShown());
    EXPECT_FLOAT_EQ(look->rotationX, before);
}

TEST_F(LookCameraTest, PitchIsClampedToItsLimits) {
    Input::setAxisValue("Look Y", 1.0f);
    step(60);
    EXPECT_FLOAT_EQ(look->rotationY, look->maximumY);
}

}  // namespace
