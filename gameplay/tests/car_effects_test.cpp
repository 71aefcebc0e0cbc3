// What the world shows of the driven car and round the course: the shadow under it, dust where it
// lands or slides, and scenery built only for the course played, merged into a few meshes.
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "gameplay/controls/mobile_input.h"
#include "gameplay/tests/gameplay_scene_fixture.h"
#include "gameplay/vehicle/car_effects.h"
#include "gameplay/vehicle/driven_car.h"

namespace stunt::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Runs in the free-drive level with the real scene, so the effects react to the same car, ground
// and input the game uses.
class CarEffectsTest : public GameplaySceneTest {
protected:
    void SetUp() override {
        GameplaySceneTest::SetUp();
        setFrameSeconds(0.02);
        bootGame();
        startLevel(LevelManager::kFreeDriveLevel);
        // Waits out the countdown and the start reset, so each test begins with the car settled
        // and no dust left in the air.
        stepSeconds(2.5);
        effects = SceneObject::findObjectOfType<CarEffects>();
        ASSERT_NE(effects, nullptr);
    }
    static SceneObject& shadow() { return *engine::SceneObject::find("CarEffects/Shadow"); }
    CarEffects* effects = nullptr;
};

TEST_F(CarEffectsTest, TheShadowLiesOnTheGroundUnderTheCarAndALandingRaisesDust) {
    SceneObject* car = DrivenCar::object();
    ASSERT_TRUE(shadow().activeSelf());
    // Kept from before the lift, as the ground height the shadow must still have while the car is
    // in the air.
    const Vec3 below = shadow().transform().position();
    EXPECT_NEAR(below.x, car->transform().position().x, 0.01f);
    EXPECT_LT(below.y, car->transform().position().y - 0.2f);
    EXPECT_EQ(effects->puffsShown(), 0) << "a car at rest raises no dust";
    // It has the drawn car's footprint: longer than wide, and a little larger all round.
    const auto* paint = must(car->findChild("chassis/Body/paint"))->getComponent<engine::MeshRenderer>();
    // The factor 10 treats the shadow's mesh as 10 units across at scale 1, which makes its spread
    // comparable with the paint mesh's size.
    const Vec3 drawn = must(paint)->mesh->bounds().size(), spread = shadow().transform().localScale() * 10;
    EXPECT_GT(spread.x, drawn.x);
    EXPECT_LT(spread.x, drawn.x * 1.5f);
    EXPECT_GT(spread.z, drawn.z);
    EXPECT_LT(spread.z, drawn.z * 1.5f);

    // Lifted 6 m and stopped, the car falls from rest; three frames of 0.02 s later it has dropped
    // only a few centimetres, so the shadow is checked with the car well off the ground.
    car->transform().setPosition(car->transform().position() + Vec3{0, 6, 0});
    DrivenCar::body()->setVelocity({});
    step(3);
    EXPECT_NEAR(shadow().transform().position().y, below.y, 0.05f) << "the shadow stays on the ground";
    ASSERT_TRUE(runUntil([] { return DrivenCar::groundedWheels() > 0; }, 4));
    step(2);
    EXPECT_GT(effects->puffsShown(), 0);
    // The half second on top of a puff's lifetime leaves room for puffs raised shortly after the
    // first wheel touched.
    stepSeconds(CarEffects::kPuffSeconds + 0.5);
    EXPECT_EQ(effects->puffsShown(), 0) << "every puff clears away";
}

TEST_F(CarEffectsTest, ASlideRaisesDustAtTheRear) {
    auto* input = SceneObject::findObjectOfType<MobileInput>();
    input->SetAccel(1);
    // Builds up speed first, since steering with the handbrake on needs a moving car to make it
    // slide.
    stepSeconds(3);
    input->SetSteer(1);
    input->SetEbrake(1);
    EXPECT_TRUE(runUntil([this] { return effects->puffsShown() >= 3; }, 3));
}

TEST_F(CarEffectsTest, OnlyTheCourseShownIsDressedAndItsSceneryIsAFewMergedMeshes) {
    for (const Level& level : manager().m_level) {
        SCOPED_TRACE(level.MissionObject->name());
        SceneObject* scenery = level.MissionObject->findChild("Scenery");
        const bool shown = level.MissionObject->activeSelf();
        // Scenery must exist for the active course and be absent from each inactive one, so a
        // course dressed too early fails here as well.
        ASSERT_EQ(scenery != nullptr, shown);
        if (!shown) continue;
        const auto parts = scenery->getComponentsInChildren<engine::MeshRenderer>(true);
        EXPECT_GT(parts.size(), 3u);
        EXPECT_LE(parts.size(), 13u) << "one mesh per scenery material";
    }
}

}  // namespace
}  // namespace stunt::test
