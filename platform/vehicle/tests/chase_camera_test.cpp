// The chase camera stays out of solids between it and the car, and looks into a bend.
#include "platform/vehicle/chase_camera.h"

#include "engine/physics/box_collider.h"
#include "vehicle_fixture.h"

namespace platform::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

class ChaseCameraTest : public VehicleTest {
protected:
    ChaseCamera& camera() {
        if (!camera_) {
            camera_ = SceneObject::create("Camera")->addComponent<ChaseCamera>();
            camera_->setTarget(carObject);
            camera_->snap();
        }
        return *camera_;
    }
    ChaseCamera* camera_ = nullptr;
};

TEST_F(ChaseCameraTest, AWallBehindTheCarKeepsTheCameraOnTheCarsSide) {
    ground();
    ASSERT_TRUE(car(0));
    // A wall across the road 3 m behind the car: the camera wants to be 7 m or more behind.
    auto* wall = SceneObject::create("Wall");
    wall->transform().setPosition({0, 3, -3});
    wall->addComponent<engine::BoxCollider>(Vec3{20, 6, 0.5f});
    stepSeconds(1);
    const float behind = -camera().transform().position().z;
    EXPECT_LT(behind, 3.0f - 0.25f) << "the camera is in or beyond the wall";
    EXPECT_GT(behind, 1.0f) << "still behind the car";
    // With the wall gone it goes back to its distance.
    SceneObject::destroy(wall);
    stepSeconds(2);
    EXPECT_GT(-camera().transform().position().z, camera().distance);
}

TEST_F(ChaseCameraTest, InABendTheCameraLooksTowardsTheInside) {
    ground();
    ASSERT_TRUE(car(0));
    camera();
    input().setAccelerator(0.6f);
    stepSeconds(3);
    input().setSteering(-1);  // a left bend
    stepSeconds(1.5);
    // Where the camera looks, against where the car points, seen from above: left is negative.
    const Vec3 look = camera().transform().forward(), nose = carObject->transform().forward();
    const float cross = nose.z * look.x - nose.x * look.z;
    // Without the lead it trails the turn and looks outside it, some 13 degrees right of the nose.
    EXPECT_LT(cross, -0.03f) << "the camera does not look into the bend";
}

}  // namespace
}  // namespace platform::test
