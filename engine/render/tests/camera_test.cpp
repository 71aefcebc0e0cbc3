/*
 * Checks how cameras are chosen, ordered and projected, using real scene objects in a booted
 * engine. One test switches cameras and objects off and on and asks for the main one after each
 * change; the other sorts by depth and projects points to pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class CameraTest : public stunt::test::EngineTest {};

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    boot();
    SceneObject* untagged = SceneObject::create("Side");
    untagged->addComponent<Camera>();
    SceneObject* first = SceneObject::create("Main A");
    first->setTag("MainCamera");
    Camera* a = first->addComponent<Camera>();
    SceneObject* second = SceneObject::create("Main B");
    second->setTag("MainCamera");
    Camera* b = second->addComponent<Camera>();
    step();
    EXPECT_EQ(Camera::main(), a);
    a->setEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    second->setActive(false);
    // The untagged camera is still enabled, so this also shows that it is no fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    a->setEnabled(true);
    EXPECT_EQ(Camera::main(), a);
}

TEST_F(CameraTest, DrawOrderFollowsDepthAndProjectsForward) {
    boot();
    SceneObject* o = SceneObject::create("Cams");
    Camera* late = o->addComponent<Camera>();
    // The camera with the larger depth is added first, so creation order alone would fail the
    // test.
    late->depth = 5;
    Camera* early = o->addComponent<Camera>();
    early->depth = -1;
    step();
    auto order = Camera::allByDepth();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], early);
    // A point straight ahead lands in the middle of the screen, one to the right on the right half.
    Vec3 centre = early->worldToScreenPoint({0, 0, 10}, 1280, 720);
    // Half of 1280 x 720 is 640, 360.
    EXPECT_NEAR(centre.x, 640, 0.01f);
    EXPECT_NEAR(centre.y, 360, 0.01f);
    EXPECT_GT(early->worldToScreenPoint({2, 1, 10}, 1280, 720).x, 640);
    // The point lies above the view axis and gets a smaller y, so screen y grows downwards.
    EXPECT_LT(early->worldToScreenPoint({2, 1, 10}, 1280, 720).y, 360);
}

}  // namespace
}  // namespace engine
