// The car reset: back to the start pose before any checkpoint, to the checkpoint after one.
#include "engine/io/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/triggers/check_point.h"
#include "gameplay/triggers/player_identity.h"
#include "gameplay/vehicle/vehicle_debug.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Builds a bare car, just a box, a body and the reset component, so the reset is tested without
// wheels or a level. The player tag and layer mark it as the player for the checkpoints.
class CarResetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        car = SceneObject::create("Car");
        car->setTag(kPlayerTag);
        car->setLayer(kPlayerLayer);
        car->transform().setPosition({3, 2, 4});
        car->transform().setRotation(engine::Quat::lookRotation({1, 0, 0}));
        car->addComponent<engine::BoxCollider>(Vec3{2, 1, 4});
        // Without gravity the car keeps the pose it is given, so the heights can be compared
        // exactly.
        car->addComponent<engine::Rigidbody>()->setUseGravity(false);
        reset = car->addComponent<VehicleDebug>();
        // Lets the components start while the car still stands at the pose the first test expects
        // back.
        step(2);
    }
    // Changes position, rotation and velocity together, so a reset that leaves one of them alone
    // fails in expectAt().
    void knockAbout() {
        car->transform().setPosition({40, 7, -9});
        car->transform().setRotation(engine::Quat::euler(80, 30, 120));
        car->getComponent<engine::Rigidbody>()->setVelocity({5, 5, 5});
    }
    void expectAt(Vec3 position, Vec3 forward) {
        EXPECT_NEAR(engine::distance(car->transform().position(), position), 0, 0.05f);
        EXPECT_NEAR(engine::distance(car->transform().forward(), forward), 0, 0.01f);
        EXPECT_NEAR(car->getComponent<engine::Rigidbody>()->velocity().length(), 0, 1e-3f);
    }
    SceneObject* car = nullptr;
    VehicleDebug* reset = nullptr;
};

TEST_F(CarResetTest, BeforeAnyCheckpointTheResetReturnsToTheStartOneUnitUp) {
    knockAbout();
    reset->ResetingFun();
    // The pose is checked a few frames after the call, not straight after it.
    step(6);
    // The start was at y 2, so one unit up gives 3; the heading is the +X set up at the start.
    expectAt({3, 3, 4}, {1, 0, 0});
    EXPECT_TRUE(engine::Log::contains("reset"));
    EXPECT_TRUE(engine::Log::contains("ResetRotation"));
}

TEST_F(CarResetTest, APassedCheckpointBecomesTheResetPointUnlessDisabled) {
    SceneObject* marker = SceneObject::create("Checkpoint 1");
    marker->transform().setPosition({0, 1, 50});
    marker->transform().setRotation(engine::Quat::lookRotation({0, 0, -1}));
    auto* checkpoint = marker->addComponent<CheckPoint>();
    // Calls the trigger directly with the car's collider, so the car need not drive through the
    // marker.
    checkpoint->onTriggerEnter(*car->getComponent<engine::Collider>());
    EXPECT_TRUE(engine::Log::contains("counter :-1"));
    SceneObject* later = SceneObject::create("Checkpoint 2");
    later->transform().setPosition({0, 1, 90});
    auto* disabled = later->addComponent<CheckPoint>();
    // With the flag already set, the later checkpoint must not take over: the car returns to z 50,
    // not 90.
    disabled->check = true;
    disabled->onTriggerEnter(*car->getComponent<engine::Collider>());
    knockAbout();
    reset->ResetingFun();
    step(6);
    // The marker stands at y 1 and the reset again adds one unit; the heading is the marker's own.
    expectAt({0, 2, 50}, {0, 0, -1});
}

}  // namespace
}  // namespace stunt::test
