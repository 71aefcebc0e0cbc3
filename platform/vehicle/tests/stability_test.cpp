// The hard cases: a ramp at 60 m/s, a 10 m drop, a jump, a car on its roof, a trigger on the road.
#include <cmath>

#include "engine/core/time.h"
#include "platform/vehicle/stunt_detector.h"
#include "platform/vehicle/vehicle_reset.h"
#include "vehicle_fixture.h"

namespace platform::test {
namespace {

using engine::Vec3;

// A static ramp rising along +z from y = 0 at z = start to `height` at z = start + length.
engine::SceneObject* ramp(float start, float length, float height, float width = 10) {
    auto* r = engine::SceneObject::create("Ramp");
    // The wedge is placed by its middle: start 20 and length 14 put it at z = 27, covering 20 to
    // 34.
    r->transform().setPosition({0, 0, start + length * 0.5f});
    r->transform().setLocalScale({width, height, length});
    r->addComponent<engine::MeshCollider>(engine::Mesh::wedge());
    return r;
}

// Height of the ramp's surface at z (0 off the ramp).
float rampSurface(float z, float start, float length, float height) {
    if (z < start || z > start + length) return 0;
    // Halfway up a ramp 14 m long and 2.5 m high that starts at 20, z = 27 gives 7 / 14 * 2.5 =
    // 1.25 m.
    return (z - start) / length * height;
}

TEST_F(VehicleTest, SixtyMetresPerSecondIntoARampGoesOverIt) {
    ground();
    const float start = 20, length = 14, height = 2.5f;
    ramp(start, length, height);
    car(5);
    stepSeconds(0.5);
    body().setVelocity({0, 0, 60});
    input().setAccelerator(1);
    float lowest = 1e9f;
    // 75 steps are 1.5 s, some 90 m at this speed. The car moves 1.2 m per step and crosses the
    // ramp in about 12, so the clearance is taken after every step, not just at the end.
    for (int i = 0; i < 75; ++i) {
        step();
        const Vec3 p = position();
        lowest = std::min(lowest, p.y - rampSurface(p.z, start, length, height));
    }
    EXPECT_GT(position().z, start + length + 10) << "beyond the ramp";
    EXPECT_GT(lowest, 0.0f) << "never inside the ramp";
    EXPECT_GT(position().y, 0.2f) << "above the ground";
}

TEST_F(VehicleTest, TenMetreDropLandsOnItsWheels) {
    ground();
    Vehicle* v = car(0, {0, 10.7f, 0});
    // Falling 10 m takes about 1.4 s, which leaves the rest for the springs to settle.
    stepSeconds(3);
    const Vec3 p = position();
    for (const VehicleWheel& w : v->wheels()) {
        // The same sum that places the wheel visuals: the anchor is the wheel centre at full
        // droop, and compression lifts it along the body.
        const Vec3 centre = carObject->transform().transformPoint(w.anchor + Vec3::up() * w.compression);
        EXPECT_GT(centre.y - w.radius, -0.02f) << "wheel above the ground";
        EXPECT_LT(centre.y, p.y) << "body above the wheels";
        EXPECT_TRUE(w.grounded);
    }
    EXPECT_GT(carObject->transform().up().y, 0.95f);
    EXPECT_LT(body().velocity().length(), 0.3f);
}

TEST_F(VehicleTest, JumpDistanceMatchesTakeOffToLanding) {
    ground();
    const float start = 20, length = 10, height = 2;
    ramp(start, length, height);
    car(3);
    auto* stunts = carObject->getComponent<StuntDetector>();
    stepSeconds(0.3);
    body().setVelocity({0, 0, 28});
    input().setAccelerator(1);
    Vec3 takeOff, landing;
    bool wasAir = false, landed = false;
    for (int i = 0; i < 250 && !landed; ++i) {
        const Vec3 before = position();
        step();
        // The flag turns true within the step, so the take-off is the position from before it.
        // wasAir then stays set, which keeps later steps from overwriting it.
        if (stunts->airborne && !wasAir) takeOff = before;
        if (wasAir && !stunts->airborne) {  // the first wheel touches down
            landing = position();
            landed = true;
        }
        wasAir = wasAir || stunts->airborne;
    }
    ASSERT_TRUE(landed);
    const float measured = std::hypot(landing.x - takeOff.x, landing.z - takeOff.z);
    EXPECT_GT(measured, 10);
    // The detector extends the distance only while airborne, so it can be compared with the first
    // touch. At 28 m/s a step covers 0.56 m, so 2 m allows for between three and four steps of
    // difference.
    EXPECT_NEAR(stunts->jumpDistance, measured, 2.0f) << "take-off z " << takeOff.z << " landing z " << landing.z;
    EXPECT_TRUE(stunts->flipsInProgressText.empty());
}

TEST_F(VehicleTest, ResetRotationRightsACarOnItsRoof) {
    ground();
    Vehicle* v = car(1, {3, 2, 5});
    step();
    carObject->transform().setRotation(engine::Quat::angleAxis(180, Vec3::forward()) *
                                       engine::Quat::angleAxis(30, Vec3::up()));
    stepSeconds(1);
    // Without this the checks below could also pass for a car that had never ended up on its roof.
    ASSERT_LT(carObject->transform().up().y, -0.8f) << "lies on its roof";
    auto* reset = carObject->getComponent<VehicleReset>();
    reset->resetRotation();
    stepSeconds(2);
    EXPECT_GT(carObject->transform().up().y, 0.95f);
    EXPECT_TRUE(v->allWheelsGrounded());
    EXPECT_NEAR(position().x, 3, 0.5f);
    EXPECT_NEAR(position().z, 5, 0.5f);
}

TEST_F(VehicleTest, FallingBelowTheFallLimitPutsTheCarBackAtItsSafePoint) {
    ground(40);
    car(0);
    auto* reset = carObject->getComponent<VehicleReset>();
    reset->setSafePoint({0, 1, 0}, {1, 0, 0});
    body().setVelocity({0, 0, 40});
    // The 40 m ground ends at z = 20, which the car reaches after about 0.5 s; the remaining time
    // covers the fall and the return.
    stepSeconds(4);
    EXPECT_GE(reset->resetCount(), 1);
    EXPECT_GT(position().y, -1.0f);
    // Speed kept through the reset would have carried the car away from z = 0.
    EXPECT_NEAR(position().z, 0, 1.0f);
}

TEST_F(VehicleTest, WheelRaysIgnoreATriggerOnTheRoad) {
    ground();
    auto* zone = engine::SceneObject::create("Checkpoint");
    zone->transform().setPosition({0, 1, 0});
    zone->addComponent<engine::BoxCollider>(Vec3{8, 2, 8})->setTrigger(true);
    Vehicle* v = car(0);
    stepSeconds(1.5);
    for (const VehicleWheel& w : v->wheels()) {
        // A wheel whose ray misses has a null groundCollider, so this must stop the test before
        // the next line reads it.
        ASSERT_TRUE(w.grounded);
        EXPECT_EQ(w.groundCollider->object().name(), "Ground");
    }
    EXPECT_LT(position().y, 1.0f) << "rests on the road, not on the trigger";
}

}  // namespace
}  // namespace platform::test
