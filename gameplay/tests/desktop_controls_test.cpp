// Driving from a keyboard or controller: keys steer and drive together, the HUD's keys pause,
// change the camera and reset, and the first level of a run shows the keys.
#include <cmath>

#include "engine/input/input.h"
#include "gameplay/cameras/basic_camera_input.h"
#include "gameplay/controls/mobile_input_get.h"
#include "gameplay/hud/hud_keys.h"
#include "gameplay/tests/gameplay_scene_fixture.h"
#include "gameplay/vehicle/driven_car.h"

namespace stunt::test {
namespace {

using engine::Input;
using engine::Key;

class DesktopControlsTest : public GameplaySceneTest {
protected:
    void SetUp() override {
        GameplaySceneTest::SetUp();
        setFrameSeconds(0.02);
        HudKeys::hintShown = false;
        bootGame();
    }
    void press(Key key) {
        Input::setKey(key, true);
        step();
        Input::setKey(key, false);
        step();
    }
    void drive(int level) {
        startLevel(level);
        ASSERT_TRUE(runUntil([] { return hud().m_currentPanel == 0; }, 5.0));
    }
};

TEST_F(DesktopControlsTest, HoldingUpAndRightDrivesAndTurnsTheCarAtOnce) {
    drive(LevelManager::kFreeDriveLevel);
    engine::SceneObject* car = DrivenCar::object();
    const engine::Vec3 start = car->transform().position();
    const engine::Vec3 heading = car->transform().forward();
    Input::setKey(Key::Up, true);
    Input::setKey(Key::D, true);
    stepSeconds(3);
    const engine::Vec3 moved = car->transform().position() - start;
    const engine::Vec3 now = car->transform().forward();
    EXPECT_GT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 5.0f);
    const float turned = std::atan2(heading.x * now.z - heading.z * now.x, heading.x * now.x + heading.z * now.z);
    EXPECT_GT(std::abs(turned), 0.3f) << "steering while on the gas";
    Input::setKey(Key::Up, false);
    Input::setKey(Key::D, false);
    Input::setKey(Key::Space, true);
    step(2);
    EXPECT_EQ(must(must(DrivenCar::object())->getComponent<MobileInputGet>())->last().handbrake, 1);
}

TEST_F(DesktopControlsTest, EscapePausesAndResumesAndCChangesTheCameraOnlyWhileDriving) {
    drive(0);
    BasicCameraInput& camera = *DrivenCar::cameraInput();
    press(Key::C);
    EXPECT_TRUE(camera.SpecificControl);
    press(Key::Escape);
    EXPECT_EQ(hud().m_currentPanel, 2);
    EXPECT_TRUE(hud().pause);
    press(Key::C);
    EXPECT_EQ(camera.m_CameraAngle, CamAngles::FrontLeft) << "no camera change on the pause panel";
    press(Key::P);
    EXPECT_EQ(hud().m_currentPanel, 0);
    EXPECT_FALSE(hud().pause);
}

TEST_F(DesktopControlsTest, TheKeysHintShowsOnceARunWhenThereIsAKeyboard) {
    drive(0);
    EXPECT_FALSE(engine::SceneObject::findObjectOfType<HudKeys>()->hint->activeSelf()) << "no keyboard";
    Input::setKeyboardAttached(true);
    startLevel(0);
    step(2);
    engine::SceneObject& hint = *engine::SceneObject::findObjectOfType<HudKeys>()->hint;
    EXPECT_TRUE(hint.activeSelf());
    stepSeconds(HudKeys::kHintSeconds + 0.5);
    EXPECT_FALSE(hint.activeSelf());
    startLevel(1);
    step(2);
    EXPECT_FALSE(engine::SceneObject::findObjectOfType<HudKeys>()->hint->activeSelf()) << "once a run";
}

}  // namespace
}  // namespace stunt::test
