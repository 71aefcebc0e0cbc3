// Driving a course as a player would: the keyboard autopilot has only the keys, a fall puts the
// car back at its last checkpoint with a note on the HUD, and C names the camera it chose.
#include "engine/input/input.h"
#include "gameplay/controls/autopilot.h"
#include "gameplay/controls/mobile_input.h"
#include "gameplay/hud/hud_message.h"
#include "gameplay/tests/gameplay_scene_fixture.h"
#include "gameplay/vehicle/driven_car.h"
#include "gameplay/vehicle/vehicle_debug.h"
#include "tests/support/must.h"

namespace stunt::test {
namespace {

using engine::Input;
using engine::Key;

class CourseDrivingTest : public GameplaySceneTest {
protected:
    void SetUp() override {
        GameplaySceneTest::SetUp();
        setFrameSeconds(0.02);
    }
    static std::string message() {
        const HudMessage* m = HudMessage::instance.get();
        return m && m->box && m->box->activeInHierarchy() && m->line ? m->line->text : std::string();
    }
};

TEST_F(CourseDrivingTest, TheAutopilotSettingChoosesItsHands) {
    const std::pair<const char*, Autopilot::Hands> cases[] = {
        {"1", Autopilot::Hands::Analog}, {"keys", Autopilot::Hands::Keys}, {"0", Autopilot::Hands::Off}};
    for (const auto& [setting, hands] : cases) {
        bootGame({{"autopilot", setting}});
        startLevel(0);
        const Autopilot& pilot = *must(manager().getComponent<Autopilot>());
        EXPECT_EQ(pilot.hands, hands) << setting;
        EXPECT_EQ(pilot.enabled(), hands != Autopilot::Hands::Off) << setting;
    }
}

// Nothing but key presses: the on-screen pedals and steering stay untouched all the way.
TEST_F(CourseDrivingTest, TheKeyboardAutopilotDrivesOnlyByKeys) {
    bootGame({{"autopilot", "keys"}});
    startLevel(1);
    const MobileInput& screen = *manager().m_mobInp;
    bool gas = false, left = false, analog = false;
    ASSERT_TRUE(runUntil(
        [&] {
            gas = gas || Input::getKey(Key::Up);
            left = left || Input::getKey(Key::Left);
            analog = analog || screen.accel != 0 || screen.brake != 0 || screen.steer != 0;
            return manager().optionNumber == 1;
        },
        120));
    EXPECT_TRUE(gas && left) << "held Up and Left on the way round the first left bend";
    EXPECT_FALSE(analog);
}

TEST_F(CourseDrivingTest, AFallPutsTheCarBackAtTheLastCheckpointWithANote) {
    bootGame({{"autopilot", "1"}});
    startLevel(1);
    VehicleDebug& reset = *must(DrivenCar::reset());
    engine::SceneObject& car = *must(DrivenCar::object());
    // Off the edge before any checkpoint: back at the start.
    car.transform().setPosition({300, reset.fallLimit - 1, 0});
    step(3);
    EXPECT_EQ(message(), "Off the track: back at the start");
    EXPECT_LT(engine::distance(car.transform().position(), reset.spawnPos), 2.0f);
    ASSERT_TRUE(runUntil([&] { return reset.spawnCheckpoint == 1; }, 60));
    const engine::Vec3 checkpoint = reset.spawnPos;
    car.transform().setPosition({300, reset.fallLimit - 1, 0});
    step(3);
    EXPECT_EQ(message(), "Off the track: back at checkpoint 1");
    // Above the road, not thrown out of it.
    EXPECT_LT(engine::distance(car.transform().position(), checkpoint), 1.5f);
    stepSeconds(3);
    EXPECT_EQ(message(), "") << "the note goes after a few seconds";
}

TEST_F(CourseDrivingTest, CNamesTheCameraItSwitchedTo) {
    bootGame();
    startLevel(1);
    stepSeconds(4.5);  // past the countdown
    const char* expected[] = {"Camera: front left", "Camera: front right", "Camera: back left", "Camera: back right",
                              "Camera: chase"};
    for (const char* name : expected) {
        Input::setKey(Key::C, true);
        step(1);
        Input::setKey(Key::C, false);
        step(1);
        EXPECT_EQ(message(), name);
    }
}

}  // namespace
}  // namespace stunt::test
