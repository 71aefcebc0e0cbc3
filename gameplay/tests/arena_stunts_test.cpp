// The free-drive arena with real physics: its main ramp and a handbrake slide are counted as a
// player would expect.
#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/driven_car.h"
#include "gameplay/level_manager.h"
#include "gameplay/mobile_input.h"
#include "gameplay/stunts_calculator.h"
#include "gameplay/tests/gameplay_scene_fixture.h"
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
    // Puts the car at rest at `at`, facing +Z.
    static void placeCar(Vec3 at) {
        engine::SceneObject* car = DrivenCar::object();
        car->transform().setPosition(at);
        car->transform().setRotation(engine::Quat::identity());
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

}  // namespace
}  // namespace stunt::test
