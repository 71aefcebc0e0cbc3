// A nitro pick-up shoves the car along its forward for one step and widens the view for a moment.
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "gameplay/tests/gameplay_scene_fixture.h"
#include "gameplay/triggers/nos.h"
#include "gameplay/vehicle/driven_car.h"

namespace stunt::test {
namespace {

// The handler is called directly, so the car need not drive to the pick-up. The push shows after
// one step, and the view is followed until it is back at 60.
TEST_F(GameplaySceneTest, NitroPushesOnceHidesItsLookAndWidensTheViewThenRestoresIt) {
    setFrameSeconds(0.02);
    bootGame();
    startLevel(5);
    stepSeconds(1);
    nos* pickUp = engine::SceneObject::findObjectOfType<nos>();
    ASSERT_NE(pickUp, nullptr);
    engine::SceneObject* car = DrivenCar::object();
    engine::Collider* chassis = car->findChild("chassis")->getComponent<engine::Collider>();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Taken before the trigger, so the difference holds just the push and one frame of driving.
    const engine::Vec3 before = DrivenCar::body()->velocity();
    // The flag is static and shared by all pick-ups, so it is cleared to prove that this call sets
    // it.
    nos::NOS = false;
    pickUp->onTriggerEnter(*chassis);
    EXPECT_TRUE(nos::NOS);
    step(1);
    const float gained = engine::dot(DrivenCar::body()->velocity() - before, pickUp->transform().forward());
    // The expected gain is 12 m/s; the margin of 3 leaves room for tyres, drag and gravity in that
    // step.
    EXPECT_NEAR(gained, 30000 * 0.02f * 0.02f, 3.0f);  // 600 m/s² for one 0.02 s step
    for (auto* r : pickUp->object().getComponentsInChildren<engine::MeshRenderer>()) EXPECT_FALSE(r->enabled());
    EXPECT_GT(camera->fieldOfView, 60.0f);
    EXPECT_TRUE(runUntil([] { return !nos::NOS; }, 10));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_TRUE(engine::Log::contains("Nos"));
}

// Each pick-up blends the view in turn, starting from the result of the one before, so more
// pick-ups in a scene widen it faster.
TEST_F(GameplaySceneTest, EveryPickUpInTheSceneBlendsTheViewEachFrameWhileTheEffectRuns) {
    setFrameSeconds(0.02);
    bootGame();
    startLevel(LevelManager::kFreeDriveLevel);
    stepSeconds(1);
    const auto pickUps = engine::SceneObject::findObjectsOfType<nos>();
    ASSERT_GE(pickUps.size(), 2u);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->fieldOfView = 60;
    float expected = 60;
    // Repeats that chain. With a Max of 70 and a t of 0.01, two pick-ups would give 60.1 and then
    // 60.199.
    for (nos* n : pickUps) expected += (static_cast<float>(n->Max) - expected) * n->t;
    // Setting the shared flag starts the effect without a push, so nothing but the blending is
    // measured.
    nos::NOS = true;
    step(1);
    EXPECT_NEAR(camera->fieldOfView, expected, 1e-3f);
    // Requires more than one and a half blends of 0.01, which a single pick-up with that t could
    // not reach.
    EXPECT_GT(camera->fieldOfView - 60, 1.5f * (static_cast<float>(pickUps[0]->Max) - 60) * 0.01f);
}

}  // namespace
}  // namespace stunt::test
