// Resting, landing and fast bodies: the cases a stunt game notices first.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/io/log.h"
#include "engine/physics/convex_mesh_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "physics_fixture.h"

namespace engine::test {
namespace {

// Drives bodies through rest, impact and high speed, then through mesh shapes and invalid values,
// and checks where they end up. The rest, drop, wall and ramp tests read the transform after every
// 0.02 s step, because a body can shake, sink or cross a surface for a moment and still finish in
// a plausible place. The last two tests expect unusable input to leave the simulation running.
TEST_F(PhysicsTest, BoxAtRestStaysPutForAMinute) {
    ground();
    SceneObject* b = box("Crate", {0, 0.5f, 0});
    step(50);  // settle
    const Vec3 settled = b->transform().position();
    float maxStepMove = 0;
    Vec3 last = settled;
    for (int i = 0; i < 3000; ++i) {  // 60 s
        step();
        const Vec3 p = b->transform().position();
        // Step movement and total drift are checked separately: a box can shake and return to its
        // start, while a creep of 0.5 mm a step passes the jitter limit yet adds up to 1.5 m over
        // 3000 steps.
        maxStepMove = std::max(maxStepMove, distance(p, last));
        last = p;
    }
    EXPECT_LT(distance(last, settled), 0.01f);
    EXPECT_LT(distance(last, {0, 0.5f, 0}), 0.01f);
    EXPECT_LT(maxStepMove, 1e-3f) << "jitter";
    EXPECT_TRUE(b->getComponent<Rigidbody>()->isSleeping());
}

TEST_F(PhysicsTest, HeavyBoxDroppedFromTenMetresRestsOnTop) {
    ground();
    SceneObject* b = box("Heavy", {0, 10.5f, 0}, {2, 1, 4}, 1500);
    float lowest = 1e9f;
    for (int i = 0; i < 300; ++i) {
        step();
        // Half the 1 m height below the centre is the bottom face, as long as the box stays level.
        // The lowest value is kept because the impact may press in up to 5 cm, while the resting
        // box may sink only 5 mm.
        lowest = std::min(lowest, b->transform().position().y - 0.5f);
    }
    const float bottom = b->transform().position().y - 0.5f;
    EXPECT_GT(bottom, -0.005f) << "sank into the ground";
    EXPECT_LT(bottom, 0.01f);
    EXPECT_GT(lowest, -0.05f) << "passed through on impact";
    EXPECT_LT(b->getComponent<Rigidbody>()->velocity().length(), 0.05f);
}

TEST_F(PhysicsTest, SmallFastSphereDoesNotTunnelThroughAThinWall) {
    Physics::setGravity({0, 0, 0});
    SceneObject* wall = SceneObject::create("Wall");
    wall->transform().setPosition({0, 0, 10});
    wall->addComponent<BoxCollider>(Vec3{4, 4, 0.2f});
    SceneObject* s = ball("Shot", {0, 0, 0}, 0.25f);
    // At 60 m/s the sphere covers 0.6 m per 0.01 s solver step, three times the wall's thickness,
    // so testing overlap only at the end of each step could miss the wall.
    s->getComponent<Rigidbody>()->setVelocity({0, 0, 60});
    for (int i = 0; i < 30; ++i) {
        step();
        ASSERT_LT(s->transform().position().z, 10.0f) << "through the wall at step " << i;
    }
}

TEST_F(PhysicsTest, SmallFastSphereRidesUpARampInsteadOfThroughIt) {
    // Wedge scaled by 4 at (0, -1, 10): its slope is the plane y = z - 9 for z in [8, 12].
    Physics::setGravity({0, 0, 0});
    SceneObject* ramp = SceneObject::create("Ramp");
    ramp->transform().setPosition({0, -1, 10});
    ramp->transform().setLocalScale({4, 4, 4});
    ramp->addComponent<MeshCollider>(Mesh::wedge());
    SceneObject* s = ball("Shot", {0, 0, 0}, 0.25f);
    s->getComponent<Rigidbody>()->setVelocity({0, 0, 60});
    bool deflected = false;
    for (int i = 0; i < 30; ++i) {
        step();
        const Vec3 p = s->transform().position();
        // Signed distance of the sphere's centre from the slope plane, positive above it; the
        // square root of 2 is the length of the plane's normal (0, 1, -1). At y = 0, z = 8.5 it is
        // 0.5 / 1.41, about 0.35.
        const float aboveSlope = (p.y - (p.z - 9)) / std::sqrt(2.0f);
        if (p.z > 8 && p.z < 12) {
            ASSERT_GT(aboveSlope, 0.0f) << "inside the ramp at step " << i;
        }
        // Remembers an upward deflection from any step. Without it the test would also pass if the
        // sphere stopped short of the ramp.
        deflected = deflected || s->getComponent<Rigidbody>()->velocity().y > 1;
    }
    EXPECT_TRUE(deflected);
}

// A cube mesh dropped on the ground: as a convex hull it lands and rests on its face; as a
// triangle mesh a dynamic body cannot use it, so it is left out with an error and the body falls.
TEST_F(PhysicsTest, DynamicMeshCollidersLandAsHullsAndSkipTriangles) {
    struct Case {
        const char* name;
        bool convex;
        bool landed;
    } cases[] = {{"convex hull", true, true}, {"triangle mesh", false, false}};
    for (const Case& c : cases) {
        // Cleared each round, so an error logged in one case cannot count for the other; the hull
        // case must log none.
        Log::clearCaptured();
        SceneObject* g = ground();
        SceneObject* o = SceneObject::create("Crate");
        o->transform().setPosition({0, 2, 0});
        if (c.convex)
            o->addComponent<ConvexMeshCollider>(Mesh::box());
        else
            o->addComponent<MeshCollider>(Mesh::box());
        o->addComponent<Rigidbody>();
        // Two seconds is long enough for the hull to land with its centre at 0.5, and for a body
        // without a shape to fall well past y = -1.
        step(100);
        const float y = o->transform().position().y;
        const bool skipped = std::any_of(Log::captured().begin(), Log::captured().end(), [](const LogEntry& e) {
            return e.message.find("is a triangle mesh on a dynamic body") != std::string::npos;
        });
        EXPECT_EQ(skipped, !c.landed) << c.name;
        if (c.landed)
            EXPECT_NEAR(y, 0.5f, 0.02f) << c.name;
        else
            EXPECT_LT(y, -1.0f) << c.name;
        // Both rounds use the same places, so the old crate and ground must go before the next
        // pair is made.
        SceneObject::destroy(o);
        SceneObject::destroy(g);
        step();
    }
}

TEST_F(PhysicsTest, BadInputIsLoggedNotFatal) {
    SceneObject* flat = SceneObject::create("Flat");
    flat->addComponent<BoxCollider>(Vec3{0, 0, 0});
    auto empty = std::make_shared<Mesh>();
    SceneObject* broken = SceneObject::create("Broken");
    broken->addComponent<MeshCollider>(empty);
    SceneObject* b = box("Crate", {0, 5, 0});
    auto* rb = b->getComponent<Rigidbody>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rb->addForce({nan, 0, 0});
    rb->setVelocity({0, nan, 0});
    rb->setMass(-1);
    step(5);
    // A NaN that reached the body would spread to its position. The check after it shows the crate
    // still falls, so the bad values did not freeze it either.
    EXPECT_TRUE(std::isfinite(b->transform().position().y));
    EXPECT_LT(b->transform().position().y, 5.0f);
    // The crate is in the ray's path, so the miss comes from the NaN distance alone.
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, nan).has_value());
}

}  // namespace
}  // namespace engine::test
