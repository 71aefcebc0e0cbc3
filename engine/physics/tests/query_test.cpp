// Raycasts, sphere casts and overlaps; kinematic bodies and interpolation.
#include "physics_fixture.h"

namespace engine::test {
namespace {

// Checks queries and body motion by building small scenes with the PhysicsTest fixture and
// comparing the results with numbers worked out by hand. The query tests never call step(): a
// raycast, sphere cast or overlap has to see objects just created, moved, rescaled or reparented,
// because the world brings pending changes in when it is queried. The motion tests do call step(),
// since poses, velocities and accumulated forces only show their effect after one.
TEST_F(PhysicsTest, RaycastHitsTheNearestColliderWithItsBody) {
    ground();
    SceneObject* crate = box("Crate", {0, 3, 0});
    auto hit = Physics::raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    // The crate is 1 m high and centred on y = 3, so its top is at 3.5 and the ray from y = 10
    // travels 10 - 3.5 = 6.5.
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit->collider, crate->getComponent<Collider>());
    EXPECT_EQ(hit->rigidbody, crate->getComponent<Rigidbody>());
    // A 5 m ray ends at y = 5, still 1.5 m above the crate.
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 5.0f)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, 1, 0}));
    auto all = Physics::raycastAll({0, 10, 0}, {0, -1, 0});
    // Hits must come nearest first: the crate at 6.5, then the ground at 10. The ground has no
    // Rigidbody, so its hit carries a null one.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].rigidbody, crate->getComponent<Rigidbody>());
    EXPECT_EQ(all[1].rigidbody, nullptr);
    EXPECT_NEAR(all[1].distance, 10.0f, 1e-3f);
}

TEST_F(PhysicsTest, QueryFiltersMaskLayersTriggersAndTheCallersOwnBody) {
    ground();
    SceneObject* zone = triggerBox("Zone", {0, 5, 0}, {2, 2, 2});
    SceneObject* car = box("Car", {0, 9, 0});
    car->setLayer(3);
    const Vec3 from{0, 9, 0}, down{0, -1, 0};  // starts inside the car, as a wheel ray does
    // Turns a miss into "none", so hits and misses can share one table of expected names.
    auto name = [](const std::optional<RaycastHit>& h) { return h ? h->collider->object().name() : std::string("none"); };
    struct Case {
        QueryFilter filter;
        const char* expected;
    };
    // The ray starts at the car's centre, so the car is not hit in any row, even the last, where
    // its layer is the only one left with an object. Ignoring triggers lets the ray pass the zone
    // (top at y = 6) and reach the ground.
    const Case cases[] = {
        {{kAllLayers, QueryTriggerInteraction::Collide, nullptr}, "Zone"},  // rays starting inside a box miss it
        {{kAllLayers, QueryTriggerInteraction::Ignore, nullptr}, "Ground"},
        {{kAllLayers, QueryTriggerInteraction::Collide, car->getComponent<Rigidbody>()}, "Zone"},
        {{~(1u << 0), QueryTriggerInteraction::Collide, nullptr}, "none"},  // everything but the car is on layer 0
    };
    for (const Case& c : cases) EXPECT_EQ(name(Physics::raycast(from, down, 100, c.filter)), c.expected);
    // From above the car: only `ignore` or the mask skip it.
    EXPECT_EQ(name(Physics::raycast({0, 20, 0}, down)), "Car");
    // Both calls ignore triggers, because the zone lies between the car and the ground and would
    // otherwise take the hit. What remains under test is how the car is skipped: by its body here,
    // by clearing its layer bit in the next call.
    EXPECT_EQ(name(Physics::raycast({0, 20, 0}, down, 100, {kAllLayers, QueryTriggerInteraction::Ignore, car->getComponent<Rigidbody>()})), "Ground");
    EXPECT_EQ(name(Physics::raycast({0, 20, 0}, down, 100, {~(1u << 3), QueryTriggerInteraction::Ignore, nullptr})), "Ground");
    (void)zone;
}

TEST_F(PhysicsTest, SphereCastAndOverlapSphere) {
    ground();
    SceneObject* crate = box("Crate", {3, 0.5f, 0});
    auto hit = Physics::sphereCast({0, 0.5f, 0}, 0.25f, {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, crate->getComponent<Rigidbody>());
    // The distance is how far the sphere's centre travels, not where it touches: the crate's near
    // face is at x = 2.5, so 2.5 - 0.25 = 2.25. The hit point lies on the face itself.
    EXPECT_NEAR(hit->distance, 2.25f, 0.02f);
    EXPECT_NEAR(hit->point.x, 2.5f, 0.02f);
    auto wheel = Physics::sphereCast({0, 2, 0}, 0.3f, {0, -1, 0}, 5);
    ASSERT_TRUE(wheel);
    // Again centre travel: from y = 2 down to 0.3 above the ground is 1.7.
    EXPECT_NEAR(wheel->distance, 1.7f, 0.02f);
    auto found = Physics::overlapSphere({3, 1.2f, 0}, 0.3f);
    // This sphere reaches down to y = 0.9, just into the crate's top at 1.0 and clear of the
    // ground. The 1 m sphere below reaches y = -0.5 and so finds both.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], crate->getComponent<Collider>());
    EXPECT_EQ(Physics::overlapSphere({3, 0.5f, 0}, 1.0f).size(), 2u);
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirTransform) {
    SceneObject* g = ground();
    EXPECT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}));
    g->transform().setPosition({50, -100, 0});
    // No step runs after the move, so the query itself must pick up the new transform. The ray
    // ends at y = -40, far above the moved ground.
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 50));
    g->transform().setPosition({0, -0.5f, 0});
    // The scale works about the centre at y = -0.5, so half of the 4 m goes up: -0.5 + 2 = 1.5.
    g->transform().setLocalScale({1, 4, 1});  // 4 m thick now, top at y = 1.5
    auto hit = Physics::raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
}

// A static collider re-syncs when anything above it moves or it changes parent or layer, and only
// then: after a reparenting, its old ancestors no longer move it.
TEST_F(PhysicsTest, StaticCollidersFollowTheirAncestorsParentAndLayer) {
    SceneObject* base = SceneObject::create("Base");
    SceneObject* arm = SceneObject::create("Arm", base);
    SceneObject* plate = SceneObject::create("Plate", arm);
    plate->addComponent<BoxCollider>(Vec3{2, 0.2f, 2});
    SceneObject* other = SceneObject::create("Other");
    other->transform().setPosition({-20, 0, 0});
    auto hitsBelow = [](float x, std::uint32_t mask = kAllLayers) {
        return Physics::raycast({x, 10, 0}, {0, -1, 0}, 50, QueryFilter{mask}).has_value();
    };
    EXPECT_TRUE(hitsBelow(0));

    base->transform().setPosition({20, 0, 0});
    EXPECT_FALSE(hitsBelow(0));
    EXPECT_TRUE(hitsBelow(20));

    // With false the arm keeps its local offset of zero instead of its world place, so the plate
    // jumps from x = 20 to x = -20 along with its new parent.
    arm->setParent(other, false);
    EXPECT_TRUE(hitsBelow(-20));
    // Moves the old and the new ancestor together: the plate must turn up at -30 and not at 40,
    // which shows that only the current chain carries it.
    base->transform().setPosition({40, 0, 0});
    other->transform().setPosition({-30, 0, 0});
    EXPECT_FALSE(hitsBelow(-20));
    EXPECT_FALSE(hitsBelow(40));
    EXPECT_TRUE(hitsBelow(-30));

    // Only the layer changes here, so the collider has to re-sync without any movement.
    plate->setLayer(5);
    EXPECT_FALSE(hitsBelow(-30, kAllLayers & ~(1u << 5)));
    EXPECT_TRUE(hitsBelow(-30, 1u << 5));
}

TEST_F(PhysicsTest, KinematicMovePositionPushesDynamicBodies) {
    // There is no ground in this scene; with gravity on, the crate would drop out of the pusher's
    // path.
    Physics::setGravity({0, 0, 0});
    SceneObject* pusher = box("Pusher", {0, 0, 0});
    auto* k = pusher->getComponent<Rigidbody>();
    k->setKinematic(true);
    SceneObject* crate = box("Crate", {0, 0, 2});
    for (int i = 1; i <= 50; ++i) {
        // Targets are absolute positions 0.05 m apart, which is 2.5 m/s at 0.02 s a step and ends
        // at z = 2.5.
        k->movePosition({0, 0, 0.05f * static_cast<float>(i)});
        step();
    }
    EXPECT_NEAR(pusher->transform().position().z, 2.5f, 1e-4f) << "moved exactly where asked";
    EXPECT_NEAR(k->position().z, 2.5f, 1e-4f);
    // The pusher's front face ends at z = 3.0, so a crate touching it is centred near 3.5; 3.4
    // leaves room for slight overlap.
    EXPECT_GT(crate->transform().position().z, 3.4f) << "pushed ahead";
    EXPECT_GT(crate->getComponent<Rigidbody>()->velocity().z, 0.5f);
}

TEST_F(PhysicsTest, DynamicBodiesKeepPreviousAndCurrentPoseForDrawing) {
    SceneObject* b = ball("Ball", {0, 10, 0}, 0.5f);
    auto* rb = b->getComponent<Rigidbody>();
    step(10);
    const Pose prev = rb->previousPose(), cur = rb->currentPose();
    EXPECT_LT(cur.position.y, prev.position.y);
    EXPECT_EQ(cur.position, b->transform().position());
    EXPECT_NEAR(rb->interpolatedPose(0.5f).position.y, (prev.position.y + cur.position.y) * 0.5f, 1e-5f);
    // Written before later physics-step hooks run.
    float seenInHook = 0;
    Engine::hooks().physicsStep.push_back([&](float) { seenInHook = b->transform().position().y; });
    step();
    EXPECT_EQ(seenInHook, b->transform().position().y);
    // Proves the ball moved during this step; without movement the equality above would hold even
    // for a hook that ran too early.
    EXPECT_LT(seenInHook, cur.position.y);
}

TEST_F(PhysicsTest, ForcesFollowTheirModes) {
    Physics::setGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float amount;
        float expectedSpeed;  // after one 0.02 s step, 2 kg body
    };
    // Force and Acceleration build up over both 0.01 s solver steps: 100 N on 2 kg gives 50 x 0.01
    // x 2 = 1 m/s. Linear drag is 0 by default, so nothing slows the body before the check.
    const Case cases[] = {
        {ForceMode::Force, 100, 1.0f},        // a = 50, v = a dt
        {ForceMode::Acceleration, 100, 2.0f}, // v = a dt
        {ForceMode::Impulse, 10, 5.0f},       // v = J / m
        {ForceMode::VelocityChange, 3, 3.0f},
    };
    for (const Case& c : cases) {
        SceneObject* b = box("B", {0, 0, 0});
        auto* rb = b->getComponent<Rigidbody>();
        rb->setMass(2);
        rb->setAngularDrag(0);
        step();
        rb->addForce({c.amount, 0, 0}, c.mode);
        step();
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
        // Each round puts its box at the origin, so the old one must be gone first, or contact
        // between the two would alter the speed.
        SceneObject::destroy(b);
        step();
    }
    // Off-centre force spins; frozen rotation does not.
    SceneObject* b = box("Spin", {0, 0, 0});
    auto* rb = b->getComponent<Rigidbody>();
    step();
    // The push along z acts 0.5 m out on x, so the angular impulse is 0.5 x 10 = 5 about y. Its
    // sign is negative, hence the fabs below.
    rb->addForceAtPosition({0, 0, 10}, {0.5f, 0, 0}, ForceMode::Impulse);
    step();
    EXPECT_GT(std::fabs(rb->angularVelocity().y), 1.0f);
    // Clears the first spin, so any rotation left after the next step would have to come from the
    // second impulse.
    rb->setAngularVelocity({});
    rb->setConstraints(kFreezeRotation);
    rb->addForceAtPosition({0, 0, 10}, {0.5f, 0, 0}, ForceMode::Impulse);
    step();
    EXPECT_LT(rb->angularVelocity().length(), 1e-4f);
}

// A course's ground is one large box; rays onto it must land on its top face.
TEST_F(PhysicsTest, RaysHitTheTopFaceOfALargeBoxExactly) {
    ground({400, 4, 4000});
    // The points stay within the half extents of 200 and 2000, with 190 and 1950 close to the
    // edges.
    for (float x : {-150.0f, -3.0f, 0.0f, 42.0f, 190.0f}) {
        for (float z : {-1900.0f, -10.0f, 0.0f, 333.0f, 1950.0f}) {
            auto hit = Physics::raycast({x, 5, z}, {0, -1, 0}, 20, {});
            ASSERT_TRUE(hit) << x << "," << z;
            EXPECT_NEAR(hit->point.y, 0.0f, 0.01f) << x << "," << z;
        }
    }
}

}  // namespace
}  // namespace engine::test
