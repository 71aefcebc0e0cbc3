// The free-drive arena with real physics: its main ramp, its flip ramps, a handbrake slide and a
// lopsided landing are counted as a player would expect.
#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/controls/mobile_input.h"
#include "gameplay/flow/level_manager.h"
#include "gameplay/hud/stunts_calculator.h"
#include "gameplay/tests/gameplay_scene_fixture.h"
#include "gameplay/vehicle/driven_car.h"
#include "platform/vehicle/stunt_detector.h"

namespace stunt::test {
namespace {

using engine::Vec3;

class ArenaStuntsTest : public GameplaySceneTest {
protected:
    void SetUp() override {
        GameplaySceneTest::SetUp();
        setFrameSeconds(0.02);
        bootGame();
        startLevel(LevelManager::kFreeDriveLevel);
        stepSeconds(2.5);  // the countdown and the start reset
        input = engine::SceneObject::findObjectOfType<MobileInput>();
        ASSERT_NE(input, nullptr);
        ASSERT_NE(DrivenCar::stunts(), nullptr);
    }
    // Puts the car at rest at `at`, facing +Z, rolled by `roll` degrees.
    static void placeCar(Vec3 at, float roll = 0) {
        engine::SceneObject* car = DrivenCar::object();
        car->transform().setPosition(at);
        car->transform().setRotation(engine::Quat::euler(0, 0, roll));
        DrivenCar::body()->setVelocity({});
        DrivenCar::body()->setAngularVelocity({});
    }
    static float horizontal(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    // The level's running totals: each landed stunt is added from the detector's report.
    static StuntsCalculator& totals() { return *manager().m_stuntHandler; }

    MobileInput* input = nullptr;
};

TEST_F(ArenaStuntsTest, AJumpOffTheMainRampCountsTheDistanceFlown) {
    const float jumpedBefore = totals().TotalJump;
    input->SetAccel(1);
    bool airborne = false, landed = false;
    Vec3 takeOff;
    float farthest = 0;
    runUntil(
        [&] {
            Vec3 p = DrivenCar::object()->transform().position();
            if (!airborne && DrivenCar::groundedWheels() == 0 && p.z > -80) {
                airborne = true;
                takeOff = p;
            }
            if (airborne) farthest = std::max(farthest, horizontal(p, takeOff));
            if (airborne && DrivenCar::groundedWheels() == 4) landed = true;
            return landed;
        },
        20);
    ASSERT_TRUE(landed) << "the car never left the main ramp";
    ASSERT_GT(farthest, 5.0f);
    step(5);  // the landing is counted once the car is down
    EXPECT_NEAR(totals().TotalJump - jumpedBefore, farthest, farthest * 0.1f);
}

TEST_F(ArenaStuntsTest, AHandbrakeSlideCountsADrift) {
    placeCar({-40, 1, -120});
    stepSeconds(1);
    input->SetAccel(1);
    stepSeconds(3);
    input->SetSteer(1);
    input->SetEbrake(1);
    float drifted = 0;
    runUntil(
        [&] {
            drifted = std::max(drifted, DrivenCar::stunts()->driftDistance);
            return drifted > 3;
        },
        4);
    EXPECT_GT(drifted, 3.0f);
}

// The two flip ramps of the arena: x of the ramp, and which way the car's up leans as it goes over.
struct FlipRampCase { float x; float leanSign; };

class ArenaFlipRampTest : public ArenaStuntsTest, public ::testing::WithParamInterface<FlipRampCase> {};

TEST_P(ArenaFlipRampTest, DrivingOffAFlipRampLandsOneBarrelRollOnTheWheels) {
    const FlipRampCase ramp = GetParam();
    placeCar({ramp.x, 1.3f, -140});
    stepSeconds(2);
    const float flipsBefore = totals().TotalFlips;
    input->SetAccel(1);
    ASSERT_TRUE(runUntil([] { return DrivenCar::speed() > 20; }, 10));
    input->SetAccel(0.4f);
    bool flown = false;
    float firstLean = 0;
    const bool landed = runUntil(
        [&] {
            const Vec3 up = DrivenCar::object()->transform().up();
            if (DrivenCar::groundedWheels() == 0) flown = true;
            if (flown && firstLean == 0 && std::abs(up.x) > 0.5f) firstLean = up.x;
            return flown && DrivenCar::groundedWheels() == 4;
        },
        8);
    ASSERT_TRUE(landed) << "the car never came off the flip ramp";
    step(5);
    EXPECT_FLOAT_EQ(totals().TotalFlips - flipsBefore, 1);
    EXPECT_GT(firstLean * ramp.leanSign, 0) << "rolled the wrong way";
    EXPECT_GT(DrivenCar::object()->transform().up().y, 0.9f) << "not back on its wheels";
}

// "left" raises the car's left side first, so it goes over onto its right (up leans to +X).
INSTANTIATE_TEST_SUITE_P(BothSides, ArenaFlipRampTest, ::testing::Values(FlipRampCase{70, 1}, FlipRampCase{100, -1}));

TEST_F(ArenaStuntsTest, AJumpLandingOnSomeWheelsCountsOnlyOnceAllFourAreDown) {
    // Dropped leaning to one side while moving, it touches down on one side first.
    placeCar({-40, 5, -120}, 20);
    DrivenCar::body()->setVelocity({0, 0, 8});
    ASSERT_TRUE(runUntil([] { return DrivenCar::groundedWheels() == 0; }, 1));
    const float jumpedBefore = totals().TotalJump;
    bool partial = false;
    const bool landed = runUntil(
        [&] {
            const int wheels = DrivenCar::groundedWheels();
            if (wheels > 0 && wheels < 4) {
                partial = true;
                EXPECT_EQ(totals().TotalJump, jumpedBefore) << "counted on " << wheels << " wheels";
            }
            return wheels == 4;
        },
        5);
    ASSERT_TRUE(landed);
    ASSERT_TRUE(partial) << "the car came down flat; the case needs a lopsided landing";
    step(1);
    EXPECT_GT(totals().TotalJump, jumpedBefore);
}

}  // namespace
}  // namespace stunt::test
