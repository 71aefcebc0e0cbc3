// Driving on flat ground: rest, top speed, steering, gearbox, handbrake drift.
#include <cmath>

#include "engine/physics/collider.h"
#include "platform/vehicle/drive_force.h"
#include "platform/vehicle/gas_motor.h"
#include "platform/vehicle/stunt_detector.h"
#include "tests/support/must.h"
#include "vehicle_fixture.h"

namespace platform::test {
namespace {

using engine::Vec3;
using stunt::test::must;

// The start is taken after the car has settled, so the drop onto its springs does not count as
// creeping. Over the next minute it may move less than 1 cm.
TEST_F(VehicleTest, CarAtRestStaysPutForAMinute) {
    ground();
    ASSERT_TRUE(car(0));
    stepSeconds(1.5);  // settle onto the springs
    const Vec3 start = position();
    stepSeconds(60);
    EXPECT_LT(distance(position(), start), 0.01f);
}

// The body's collider is the car's shape: as long as the body along the way the car drives, as
// wide as it across, for every car.
TEST_F(VehicleTest, TheBodyColliderRunsAlongTheCar) {
    // The car drives along z, so the collider's z size is checked against the tuning's x, which
    // holds the length, and its x size against the tuning's z, the width. No ground is laid,
    // because the bounds are read straight after the spawn.
    for (const VehicleTuning& t : VehicleTuningTable::shipped().cars()) {
        must(car(t.number));
        const engine::Collider& body = *must(must(carObject->findChild("chassis"))->getComponent<engine::Collider>());
        const Vec3 size = body.bounds().size();
        EXPECT_NEAR(size.z, t.body.x, 0.15f) << "car " << t.number << " length";  // bounds carry a margin
        EXPECT_NEAR(size.x, t.body.z, 0.15f) << "car " << t.number << " width";
        engine::SceneObject::destroy(carObject);
        step();
    }
}

// The 6 % margin is relative: a tuned top speed of 50 m/s accepts 47 to 53. The `Vehicle` pointer
// belongs to the car destroyed at the end of each round, so it is fetched anew for the next.
TEST_F(VehicleTest, FullThrottleReachesTheTuningsTopSpeed) {
    for (int number : {0, 5}) {
        ground();
        Vehicle* v = car(number);
        ASSERT_TRUE(v);
        input().setAccelerator(1);
        stepSeconds(45);
        const float top = v->tuning().topSpeedMs();
        EXPECT_NEAR(v->speed(), top, top * 0.06f) << "car " << number;
        EXPECT_NEAR(position().x, 0, 1.0f) << "runs straight";
        engine::SceneObject::destroy(carObject);
        step();
    }
}

TEST_F(VehicleTest, SteeringTurnsTheCarTowardsTheSteeredSide) {
    ground();
    car(2);
    input().setAccelerator(0.6f);
    stepSeconds(3);
    input().setSteering(1);
    stepSeconds(2);
    const Vec3 f = carObject->transform().forward();
    // For a level car that set off along z, 0.5 is the sine of 30 degrees, so it must have turned
    // at least that far to the right.
    EXPECT_GT(f.x, 0.5f) << "turned right";
    EXPECT_GT(carObject->transform().up().y, 0.9f) << "stays on its wheels";
}

TEST_F(VehicleTest, GearboxShiftsUpWithSpeed) {
    ground();
    Vehicle* v = must(car(0));
    const GasMotor& motor = *must(v->motor());
    input().setAccelerator(1);
    int lastGear = 1, shifts = 0;
    bool sawShifting = false;
    for (int i = 0; i < 1000; ++i) {
        step();
        // Latched over the whole run, since a shift is brief and may well not be under way at the
        // last step.
        sawShifting = sawShifting || motor.shifting();
        if (motor.gear() > lastGear) ++shifts;
        lastGear = motor.gear();
    }
    EXPECT_GE(shifts, 3);
    EXPECT_TRUE(sawShifting);
    EXPECT_GT(motor.rpm, v->tuning().idleRpm);
    EXPECT_GT(must(v->drive())->feedbackRpm, 1000);
}

TEST_F(VehicleTest, BrakeAtStandstillReverses) {
    ground();
    Vehicle* v = car(0);
    stepSeconds(1);
    // The car is standing when the brake goes on, which is what makes the pedal ask for reverse.
    // Speed is signed, so driving backwards reads below zero.
    input().setBrake(1);
    stepSeconds(2);
    EXPECT_TRUE(v->reversing());
    EXPECT_LT(v->speed(), -2);
}

TEST_F(VehicleTest, HandbrakeTurnCountsADrift) {
    ground();
    Vehicle* v = car(0);
    auto* stunts = carObject->getComponent<StuntDetector>();
    input().setAccelerator(1);
    stepSeconds(6);
    input().setSteering(1);
    input().setHandbrake(1);
    bool drifted = false;
    for (int i = 0; i < 60; ++i) {
        step();
        // Remembers a drift seen at any step, because it may already have ended when the loop
        // does.
        drifted = drifted || stunts->driftInProgress;
    }
    // Releases throttle, steering and handbrake together. The brake must be set after this call,
    // or it would be cleared as well.
    input().clear();
    input().setBrake(1);
    stepSeconds(3);
    EXPECT_TRUE(drifted);
    EXPECT_FALSE(stunts->driftInProgress);
    // The distance of the last drift stays readable after it ends, so it can be checked once the
    // car has calmed down.
    EXPECT_GT(stunts->driftDistance, 3);
    EXPECT_GT(carObject->transform().up().y, 0.8f) << "slides without rolling over";
    (void)v;
}

}  // namespace
}  // namespace platform::test
