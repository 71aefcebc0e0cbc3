// The HUD's control schemes and touch: each scheme shows its own controls and the HUD marks it,
// two fingers drive and steer at once, and nothing behind a full-screen ad takes input.
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/cameras/basic_camera_input.h"
#include "gameplay/controls/mobile_input.h"
#include "gameplay/controls/mobile_input_get.h"
#include "gameplay/controls/mobile_input_wheel.h"
#include "gameplay/hud/hud_message.h"
#include "gameplay/hud/stunts_calculator.h"
#include "gameplay/hud/tilt_indicator.h"
#include "gameplay/tests/gameplay_scene_fixture.h"
#include "gameplay/vehicle/driven_car.h"
#include "platform/adnetworks/ad_networks.h"

namespace stunt::test {
namespace {

using engine::Input;
using engine::Key;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// The name may itself be a path, such as "TiltControl/Selected", because it is appended to
// "DrivingPanel/" and looked up from the canvas. The result is a reference, so both lookups go
// through must first.
SceneObject& hudObject(const std::string& name) {
    return *must(must(SceneObject::find("GameplayCanvas"))->findChild("DrivingPanel/" + name));
}

// Where a finger touches to be on the middle of `name`, in screen pixels.
Vec2 screenPointOf(const std::string& name, Vec2 offset = {}) {
    // The offset is added in canvas units before the conversion to pixels, so {0, 120} means the
    // same spot on a control whatever the screen's size.
    auto* rt = must(hudObject(name).getComponent<engine::RectTransform>());
    return must(rt->canvas())->canvasToScreen(rt->canvasCenter() + offset);
}

// Signed angle in radians from `heading` to the car's present forward direction, seen on the
// ground plane: atan2 of the cross and dot products of the x and z parts. Height is ignored and
// neither vector needs unit length. From (0, 0, 1) to (1, 0, 0) the cross part is -1 and the dot
// part 0, which gives -pi/2, so a caller that only wants the amount takes the absolute value.
float turnedSince(Vec3 heading) {
    const Vec3 now = must(DrivenCar::object())->transform().forward();
    return std::atan2(heading.x * now.z - heading.z * now.x, heading.x * now.x + heading.z * now.z);
}

// Runs the booted game at 0.02 s a frame and plays it through the HUD. A test calls drive() first
// to enter a level under a scheme, then finger() to touch controls by name, and reads the outcome
// from input(), the car or text().
class TouchControlsTest : public GameplaySceneTest {
protected:
    void SetUp() override {
        GameplaySceneTest::SetUp();
        setFrameSeconds(0.02);
        bootGame();
    }
    void drive(int level, ControlScheme scheme) {
        // The scheme is stored before the level starts, so the level comes up with it already
        // chosen.
        engine::Prefs::setInt("Controls", static_cast<int>(scheme));
        startLevel(level);
        ASSERT_TRUE(runUntil([] { return hud().m_currentPanel == 0; }, 5.0));
    }
    static MobileInput& input() { return *manager().m_mobInp; }
    // Sets one pointer and runs a frame, so the caller can check the result straight away. The
    // same id with `down` still true is a drag of the same finger; a different id is another
    // finger.
    void finger(int id, const std::string& control, bool down, Vec2 offset = {}) {
        Input::setPointer(screenPointOf(control, offset), down, id);
        step();
    }
    // The number of a badge sits in a child named after it: "Speed" is read from
    // "Speed/SpeedValue".
    static std::string text(const std::string& badge) {
        return must(hudObject(badge + "/" + badge + "Value").getComponent<engine::Text>())->text;
    }
};

// The same check runs twice over the four schemes: once with the scheme read from the stored
// preference at level start, and once after a tap on its button in the running level.
TEST_F(TouchControlsTest, EachSchemeShowsItsOwnControlsAndTheHudMarksIt) {
    struct Case {
        ControlScheme scheme;
        std::vector<std::string> shown, hidden;
    };
    const std::vector<Case> cases = {
        {ControlScheme::Arrows, {"Left", "Right", "Accelerator", "Brake"}, {"SteeringWheel", "TiltIndicator", "SteeringPad", "GasPedal"}},
        {ControlScheme::Wheel, {"SteeringWheel", "Accelerator", "Brake"}, {"Left", "TiltIndicator", "SteeringPad"}},
        {ControlScheme::Tilt, {"TiltIndicator", "Accelerator", "Brake"}, {"Left", "Right", "SteeringWheel", "SteeringPad"}},
        {ControlScheme::Pads, {"SteeringPad", "GasPedal", "BrakePedal"}, {"Left", "SteeringWheel", "Accelerator", "Brake"}},
    };
    // Indexed by the scheme's enum value, so the order here must follow ControlScheme, and there
    // must be an entry for each value below kControlSchemes.
    const char* buttons[] = {"ArrowsControl", "WheelControl", "TiltControl", "PadsControl"};
    auto check = [&](const Case& c, const std::string& how) {
        for (const auto& name : c.shown) EXPECT_TRUE(hudObject(name).activeInHierarchy()) << how << ": " << name;
        for (const auto& name : c.hidden) EXPECT_FALSE(hudObject(name).activeInHierarchy()) << how << ": " << name;
        // All the buttons are looked at, not just the chosen one, so a mark left behind on the
        // previous scheme fails too.
        for (int i = 0; i < kControlSchemes; ++i)
            EXPECT_EQ(hudObject(std::string(buttons[i]) + "/Selected").activeSelf(), i == static_cast<int>(c.scheme))
                << how << ": mark on " << buttons[i];
        // Comparing two conditions covers both directions: tilt must use the accelerometer, and
        // the other three must not.
        EXPECT_EQ(input().ControlMode == MobileControlMode::Accelerometer, c.scheme == ControlScheme::Tilt) << how;
    };
    for (const Case& c : cases) {
        drive(0, c.scheme);
        check(c, "stored scheme " + std::to_string(static_cast<int>(c.scheme)));
    }
    // The HUD's own buttons switch from one to any other, and the choice is kept.
    for (const Case& c : cases) {
        // The pass above ended on Pads, so the taps go from Pads to Arrows, then to Wheel, Tilt
        // and back to Pads; each one is a real change.
        EXPECT_TRUE(engine::EventSystem::clickObject(hudObject(buttons[static_cast<int>(c.scheme)])));
        step();
        check(c, std::string("tapped ") + buttons[static_cast<int>(c.scheme)]);
        EXPECT_EQ(engine::Prefs::getInt("Controls"), static_cast<int>(c.scheme));
    }
}

// Follows one drag down the whole chain: the wheel's angle, the shared steer value, the reading
// taken by the car, and the marks drawn on the wheel.
TEST_F(TouchControlsTest, TheWheelTurnsWithTheDragAndTheCarSteersWithIt) {
    drive(LevelManager::kFreeDriveLevel, ControlScheme::Wheel);
    auto& wheel = *must(hudObject("SteeringWheel").getComponent<MobileInputWheel>());
    const float radius = 120;
    // This first touch is where the drag starts from. The next two points lie on the same circle,
    // 45 and 90 degrees clockwise from it, so the expected angles are simply the arc covered.
    finger(1, "SteeringWheel", true, {0, radius});  // the top of the wheel
    finger(1, "SteeringWheel", true, {radius * 0.7071f, radius * 0.7071f});
    EXPECT_NEAR(wheel.angle(), 45, 1);
    finger(1, "SteeringWheel", true, {radius, 0});
    EXPECT_NEAR(wheel.angle(), 90, 1);
    // Steer is the wheel's angle as a share of its maxAngle, not the angle itself.
    EXPECT_NEAR(input().steer, 90 / wheel.maxAngle, 0.02f);
    step(2);
    EXPECT_GT(must(must(DrivenCar::object())->getComponent<MobileInputGet>())->last().steering, 0.8f);
    // A clockwise quarter turn takes a mark at the top, (0, r), to (r, 0): x is large and y is
    // about zero.
    const Vec2 knob = must(wheel.knob->getComponent<engine::RectTransform>())->anchoredPosition;
    EXPECT_GT(knob.x, 50) << "the rim marker has turned to the right";
    EXPECT_NEAR(knob.y, 0, 2);
    // The same turn takes a mark at (r, 0) to (0, -r), hence the negative y.
    const Vec2 rightSpoke = must(wheel.spokes.front().mark->getComponent<engine::RectTransform>())->anchoredPosition;
    EXPECT_LT(rightSpoke.y, -20) << "the spoke that pointed right now points down";
    finger(1, "SteeringWheel", false, {radius, 0});
    EXPECT_EQ(input().steer, 0) << "letting go centres the wheel";
    EXPECT_EQ(wheel.angle(), 0);
}

TEST_F(TouchControlsTest, TiltingTheRightEdgeDownLeansTheIndicatorAndSteersRightAsTheRightArrowDoes) {
    drive(LevelManager::kFreeDriveLevel, ControlScheme::Arrows);
    // The right arrow is read first to fix which sign means right; the tilt reading below must
    // have the same one.
    finger(1, "Right", true);
    const float rightArrow = must(must(DrivenCar::object())->getComponent<MobileInputGet>())->last().steering;
    finger(1, "Right", false);
    EXPECT_TRUE(engine::EventSystem::clickObject(hudObject("TiltControl")));
    // A unit vector for a 30 degree tilt: sin 30 is 0.5 and cos 30 is 0.866. The lean and the
    // steering are both expected to equal its x part.
    Input::setAcceleration({0.5f, 0, -0.866f});
    // Tilt steering also counts the change since the previous reading, so the value has to hold
    // for more than one frame before it settles at 0.5.
    step(3);
    EXPECT_NEAR(must(hudObject("TiltIndicator").getComponent<TiltIndicator>())->lean(), 0.5f, 1e-4f);
    EXPECT_GT(rightArrow, 0);
    EXPECT_NEAR(must(must(DrivenCar::object())->getComponent<MobileInputGet>())->last().steering, 0.5f, 1e-4f);
}

TEST_F(TouchControlsTest, TwoFingersHoldTheGasAndSteerAndAFingerSlidesFromGasOntoAnArrow) {
    drive(LevelManager::kFreeDriveLevel, ControlScheme::Arrows);
    const Vec3 start = must(DrivenCar::object())->transform().position();
    const Vec3 heading = must(DrivenCar::object())->transform().forward();
    finger(1, "Accelerator", true);
    stepSeconds(1);
    // Another pointer id leaves finger 1 down on the gas.
    finger(2, "Right", true);
    stepSeconds(2.5);
    EXPECT_EQ(input().accel, 1) << "the gas stays held while the other thumb steers";
    const Vec3 moved = must(DrivenCar::object())->transform().position() - start;
    // Only x and z count, so bouncing on the suspension does not pass for driving.
    EXPECT_GT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 5.0f);
    // 0.3 rad is about 17 degrees.
    EXPECT_GT(std::abs(turnedSince(heading)), 0.3f) << "the car turns";
    finger(2, "Right", false);
    // The gas thumb slides across onto the left arrow: off the gas, steering left.
    Input::setPointer(screenPointOf("Brake"), true, 1);
    step();
    // Finger 1 is never lifted between the gas, the brake and the arrow, so each control has to
    // let go because the finger left it, not because of a release.
    Input::setPointer(screenPointOf("Left"), true, 1);
    step();
    EXPECT_EQ(input().accel, 0);
    EXPECT_EQ(input().brake, 0) << "the brake it crossed is let go again";
    EXPECT_EQ(input().steer, -1);
    finger(1, "Left", false);
    EXPECT_EQ(input().steer, 0);
}

TEST_F(TouchControlsTest, BehindAFullScreenAdNoKeyOrFingerReachesTheLevel) {
    drive(0, ControlScheme::Arrows);
    // This finger stays down to the end of the test. The checks on accel below depend on that: 1
    // before the ad, 0 under it, and 1 again afterwards with no new touch.
    finger(1, "Accelerator", true);
    ASSERT_EQ(input().accel, 1);
    ASSERT_TRUE(platform::AdNetworks::showFullScreen(platform::AdNetwork::AdMob, platform::AdFormat::Interstitial, "unit",
                                                     {}, {}));
    step();
    EXPECT_EQ(input().accel, 0) << "the held pedal is let go under the ad";
    // Taken after the pedal has been let go, so the distance below covers just what the car does
    // under the ad.
    const Vec3 before = must(DrivenCar::object())->transform().position();
    // Each key is down for one frame and up for one, so it gives both a press and a release. Their
    // effects are looked for together further down: no pause, no change of panel, no fixed camera
    // and no jump of the car.
    for (Key k : {Key::P, Key::R, Key::C, Key::Backspace}) {
        Input::setKey(k, true);
        step();
        Input::setKey(k, false);
        step();
    }
    Input::setKey(Key::Up, true);
    stepSeconds(2);
    EXPECT_FALSE(hud().pause);
    EXPECT_EQ(hud().m_currentPanel, 0);
    EXPECT_FALSE(DrivenCar::cameraInput()->SpecificControl);
    const Vec3 moved = must(DrivenCar::object())->transform().position() - before;
    // Half a metre leaves room for a car that is still settling or rolling a little.
    EXPECT_LT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 0.5f) << "neither driven nor reset behind the ad";
    Input::setKey(Key::Up, false);
    // This press must be used up by the ad: it closes, and the HUD is still not paused afterwards.
    Input::setKey(Key::Escape, true);
    step();
    Input::setKey(Key::Escape, false);
    step(2);
    EXPECT_FALSE(platform::AdNetworks::fullScreenShowing()) << "Escape closes the ad on top, as a back key does";
    EXPECT_FALSE(hud().pause);
    EXPECT_EQ(input().accel, 1) << "the finger still on the gas presses it again";
    Input::setKey(Key::Escape, true);
    step();
    Input::setKey(Key::Escape, false);
    step();
    EXPECT_TRUE(hud().pause) << "with the ad gone, Escape pauses";
}

TEST_F(TouchControlsTest, TheHudShowsTheSpeedTheCoinsPaidInFreeDriveTheStuntCoinsAndShortMessages) {
    drive(0, ControlScheme::Arrows);
    // No stunt has been done yet, so the badge is hidden rather than showing zero.
    EXPECT_FALSE(hudObject("StuntCoins").activeSelf());
    Input::setKey(Key::Up, true);
    stepSeconds(3);
    // Metres per second times 3.6 is km/h, so 10 m/s reads 36. The absolute value keeps the figure
    // positive in reverse, and the check allows 2 km/h either way.
    const long kmh = std::lround(std::abs(DrivenCar::speed()) * 3.6f);
    EXPECT_GT(kmh, 10);
    EXPECT_NEAR(std::stol(text("Speed")), kmh, 2);
    Input::setKey(Key::Up, false);

    drive(LevelManager::kFreeDriveLevel, ControlScheme::Arrows);
    // Called directly, as a coin trigger does when the player enters it, so the test needs no
    // pick-up to drive through.
    manager().CoinsAdder();
    EXPECT_EQ(text("CoinPocket"), "1") << "free drive pays a coin a pick-up";
    StuntsCalculator& stunts = *manager().m_stuntHandler;
    // The totals are written straight into the calculator, and the badge appears with their worth
    // on the next frame.
    stunts.TotalJump = 11;
    stunts.TotalFlips = 1;
    step();
    EXPECT_TRUE(hudObject("StuntCoins").activeSelf());
    EXPECT_EQ(text("StuntCoins"), "53");

    HudMessage::show("Back at the last checkpoint");
    step();
    HudMessage& message = *HudMessage::instance;
    EXPECT_TRUE(message.box->activeInHierarchy());
    EXPECT_EQ(message.line->text, "Back at the last checkpoint");
    // Runs a tenth of a second past the display time, so the box must have switched itself off by
    // then.
    stepSeconds(HudMessage::kSeconds + 0.1);
    EXPECT_FALSE(message.box->activeSelf());
}

}  // namespace
}  // namespace stunt::test
