// Parts a component found once and keeps across frames may be destroyed later by the game: the
// keeper must then see them as missing, never read what is left of them.
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/chase_camera_input.h"
#include "platform/vehicle/stunt_detector.h"
#include "vehicle_fixture.h"

namespace platform::test {
namespace {

TEST_F(VehicleTest, ACarWhoseEngineAndAWheelAreRemovedStillDrivesOnWithoutThem) {
    ground();
    Vehicle* v = car(0);
    ASSERT_TRUE(v);
    stepSeconds(1);
    ASSERT_TRUE(v->motor() && v->engine() && v->drive());
    engine::SceneObject::destroy(carObject->findChild("engine"));
    engine::SceneObject::destroy(carObject->findChild("wheelFL"));
    step();
    EXPECT_EQ(v->motor(), nullptr);
    EXPECT_EQ(v->engine(), nullptr);
    EXPECT_EQ(v->drive(), nullptr);
    input().setAccelerator(1);
    stepSeconds(3);
    EXPECT_GT(v->speed(), 1.0f) << "without a motor the wheels still drive";
}

TEST_F(VehicleTest, ADetectorWhoseVehicleIsRemovedReportsNoWheelsDown) {
    ground();
    ASSERT_TRUE(car(0));
    stepSeconds(1);
    auto* detector = carObject->getComponent<StuntDetector>();
    ASSERT_EQ(detector->wheelsOnGround(), Vehicle::kWheelCount);
    engine::SceneObject::destroy(carObject->getComponent<Vehicle>());
    stepSeconds(1);
    EXPECT_EQ(detector->wheelsOnGround(), 0);
}

TEST_F(VehicleTest, ACameraInputWhoseCameraIsRemovedLosesIt) {
    auto* rig = engine::SceneObject::create("Rig");
    rig->addComponent<ChaseCamera>();
    auto* feed = rig->addComponent<ChaseCameraInput>();
    step();
    ASSERT_NE(feed->chaseCamera(), nullptr);
    engine::SceneObject::destroy(feed->chaseCamera());
    stepSeconds(1);
    EXPECT_EQ(feed->chaseCamera(), nullptr);
}

}  // namespace
}  // namespace platform::test
