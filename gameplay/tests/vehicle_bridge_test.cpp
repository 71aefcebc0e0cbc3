// The input bridge's two control schemes and the camera's orbit input.
#include <limits>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "gameplay/cameras/basic_camera_input.h"
#include "gameplay/controls/mobile_input.h"
#include "gameplay/controls/mobile_input_get.h"
#include "gameplay/hud/canvas_control.h"
#include "gameplay/vehicle/res_mob_to_rvp2.h"
#include "gameplay/vehicle/res_to_rvp2.h"
#include "platform/enginesound/mobile_engine_sound.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Links a bare MobileInput to a bare MobileInputGet, with no level or car physics, so that a test
// can set the first and read the second directly. The objects are made after boot(), and `setter`
// is what joins the two.
class VehicleBridgeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        holder = SceneObject::create("Holder")->addComponent<MobileInput>();
        bridge = SceneObject::create("Car")->addComponent<MobileInputGet>();
        bridge->setter = holder;
    }
    MobileInput* holder = nullptr;
    MobileInputGet* bridge = nullptr;
};

// The setters limit what they are given: 3 becomes 1 for the accelerator and -1 becomes 0 for the
// brake, while steering keeps its sign. In the air the steering value serves twice, as yaw and,
// negated, as pitch.
TEST_F(VehicleBridgeTest, ButtonsFeedPedalsAndSteeringWithFactors) {
    holder->ControlMode = MobileControlMode::Buttons;
    holder->SetAccel(3);
    holder->SetBrake(-1);
    holder->SetEbrake(0.5f);
    holder->SetSteer(-1);
    holder->SetBoost(true);
    // The device is tilted here, yet steering stays at -1, since the acceleration does not count
    // in Buttons mode.
    CarInputs in = bridge->read({0.7f, 0, -0.7f});
    EXPECT_FLOAT_EQ(in.accelerator, 1);
    EXPECT_FLOAT_EQ(in.brake, 0);
    EXPECT_FLOAT_EQ(in.handbrake, 0.5f);
    EXPECT_FLOAT_EQ(in.steering, -1);
    EXPECT_FLOAT_EQ(in.airYaw, -1);
    EXPECT_FLOAT_EQ(in.airPitch, 1);
    EXPECT_TRUE(in.boost);
    // The factors scale different outputs: steering is -1 * 0.5 = -0.5 and air yaw is -1 * 2 = -2.
    bridge->steerFactor = 0.5f;
    bridge->flipFactor = 2;
    in = bridge->read({});
    EXPECT_FLOAT_EQ(in.steering, -0.5f);
    EXPECT_FLOAT_EQ(in.airYaw, -2);
}

TEST_F(VehicleBridgeTest, TiltSteersWithTheWeightedChangeSinceTheLastStep) {
    holder->ControlMode = MobileControlMode::Accelerometer;
    holder->SetSteer(1);  // the buttons' steering does not count while tilting
    CarInputs first = bridge->read({0.2f, 0, -0.9f});
    EXPECT_FLOAT_EQ(first.steering, 0.2f + 0.2f * 10);
    CarInputs steady = bridge->read({0.2f, 0, -0.9f});
    EXPECT_FLOAT_EQ(steady.steering, 0.2f);
    CarInputs jump = bridge->read({0.3f, 0, -0.9f});
    // In floats 0.3 - 0.2 is not exactly 0.1, and the factor of ten enlarges the error, so this
    // check has a tolerance.
    EXPECT_NEAR(jump.steering, 0.3f + 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(jump.airYaw, 0.3f);
    EXPECT_FLOAT_EQ(jump.airPitch, 0.9f);
}

// In the air the keys turn the car as the on-screen arrows do; holding Up only drives.
TEST_F(VehicleBridgeTest, KeysTiltTheCarInTheAirOnlyWithTheSteering) {
    struct Case {
        engine::Key key;
        float accelerator, airYaw, airPitch;
    };
    // Left gives yaw -1 and pitch 1, the same pair the on-screen steering gives at -1, and Right
    // mirrors it. Up must leave both at zero.
    const Case cases[] = {{engine::Key::Up, 1, 0, 0}, {engine::Key::Left, 0, -1, 1}, {engine::Key::Right, 0, 1, -1}};
    for (const Case& c : cases) {
        engine::Input::setKey(c.key, true);
        step(60);  // the keys' axes are smoothed
        // Starts from empty inputs, so whatever comes out was added by the keys.
        const CarInputs in = bridge->withDevices({});
        EXPECT_FLOAT_EQ(in.accelerator, c.accelerator);
        EXPECT_FLOAT_EQ(in.airYaw, c.airYaw);
        EXPECT_FLOAT_EQ(in.airPitch, c.airPitch);
        engine::Input::setKey(c.key, false);
        // The released axis needs time to return to zero, or it would leak into the next case.
        step(60);
    }
}

// NaN compares false with everything, so a plain range check can let it through. The setters must
// turn it into 0.
TEST_F(VehicleBridgeTest, NaNFromAFeedNeverReachesTheCar) {
    holder->SetSteer(std::numeric_limits<float>::quiet_NaN());
    holder->SetAccel(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(holder->steer, 0);
    EXPECT_EQ(holder->accel, 0);
}

// The fixed angle wins in two cases: when SpecificControl is set, and when an axis name is empty
// even though it is not set. BackLeft stands for (-1, -1).
TEST_F(VehicleBridgeTest, FixedAngleDrivesTheOrbitWhenChosenOrWhenAnAxisIsUnnamed) {
    auto* camera = SceneObject::create("Camera")->addComponent<BasicCameraInput>();
    camera->SpecificControl = true;
    camera->m_CameraAngle = CamAngles::BackLeft;
    EXPECT_EQ(camera->orbitInput(), (engine::Vec2{-1, -1}));
    camera->SpecificControl = false;
    EXPECT_EQ(camera->orbitInput(), (engine::Vec2{0, 0})) << "look axes at rest";
    // The x axis keeps its name; one missing name is enough to fall back to the fixed angle.
    camera->yInputAxis.clear();
    EXPECT_EQ(camera->orbitInput(), (engine::Vec2{-1, -1}));
}

TEST_F(VehicleBridgeTest, CameraButtonVisitsFourFixedAnglesThenFreeLook) {
    auto* camera = SceneObject::create("Camera")->addComponent<BasicCameraInput>();
    auto* hud = SceneObject::create("HUD")->addComponent<CanvasControl>();
    hud->m_BasCamIn = camera;
    struct View {
        bool fixed;
        CamAngles angle;
    };
    // One entry for each press. The fifth turns the fixed view off and puts the angle back to
    // FrontLeft, so the sixth starts the round again from the first view.
    const std::vector<View> expected{{true, CamAngles::FrontLeft}, {true, CamAngles::FrontRight},
                                     {true, CamAngles::BackLeft},  {true, CamAngles::BackRight},
                                     {false, CamAngles::FrontLeft}, {true, CamAngles::FrontLeft}};
    for (const View& v : expected) {
        hud->CamChangeButton();
        EXPECT_EQ(camera->SpecificControl, v.fixed);
        EXPECT_EQ(camera->m_CameraAngle, v.angle);
    }
}

// Sound needs both health above zero and the ignition on. Each is taken away in turn, and the last
// step shows that the sound comes back by itself once both hold.
TEST_F(VehicleBridgeTest, EngineSoundGoesOffWithTheEngineAndBackOnWhenItRuns) {
    SceneObject* carObject = SceneObject::create("SoundCar");
    auto* sound = carObject->addComponent<platform::MobileEngineSound>();
    auto* soundBridge = carObject->addComponent<ResMobToRvp2>();
    soundBridge->sound = sound;
    EngineSoundReadings r;
    r.health = 0;
    soundBridge->step(r, 0.02f, 0);
    EXPECT_FALSE(sound->enabled());
    r.health = 0.5f;
    r.ignition = false;
    soundBridge->step(r, 0.02f, 0);
    EXPECT_FALSE(sound->enabled());
    r.ignition = true;
    soundBridge->step(r, 0.02f, 0);
    EXPECT_TRUE(sound->enabled());
}

// Steps the bridge with the accelerator released, first from a high rpm, which falls a little in
// one step, then from below the floor, which is lifted to 900. The rest covers when the pedal
// counts as pressed.
TEST_F(VehicleBridgeTest, ReleasedAcceleratorLetsTheRpmFallWithSpeedDownTo900) {
    SceneObject* carObject = SceneObject::create("SoundCar");
    auto* sound = carObject->addComponent<platform::MobileEngineSound>();
    auto* soundBridge = carObject->addComponent<ResToRvp2>();
    soundBridge->sound = sound;
    sound->engineCurrentRPM = 5000;
    EngineSoundReadings r;
    r.speed = 20;
    soundBridge->step(r, 0.02f, 0);
    EXPECT_NEAR(sound->engineCurrentRPM, 5000 - 17.2f, 1e-3f);
    sound->engineCurrentRPM = 0.5f;
    soundBridge->step(r, 0.02f, 0);
    EXPECT_FLOAT_EQ(sound->engineCurrentRPM, 900);
    EXPECT_FALSE(sound->gasPedalPressing);
    r.acceleratorInput = 1;
    r.shifting = true;
    soundBridge->step(r, 0.02f, 0);
    EXPECT_FALSE(sound->gasPedalPressing) << "released while shifting";
    // The readings stay the same, with the accelerator down and shifting still true; only the
    // shift type has changed, and now the pedal counts as pressed.
    soundBridge->ShiftType();
    soundBridge->step(r, 0.02f, 0);
    EXPECT_TRUE(sound->gasPedalPressing);
    // A value of 3 does not survive a step; it is back at 10 afterwards.
    soundBridge->rpmSensity = 3;
    soundBridge->step(r, 0.02f, 0);
    EXPECT_EQ(soundBridge->rpmSensity, 10);
}

}  // namespace
}  // namespace stunt::test
