// Trigger and collision messages: who receives them, how often, and what filters them.
#include "physics_fixture.h"

namespace engine::test {
namespace {

// A ball thrown through a trigger box without gravity.
struct Pass {
    SceneObject* zone;
    SceneObject* car;
    EventRecorder* zoneLog;
    EventRecorder* carLog;
};

// The zone covers z = 4 to 6 (centre 5, full depth 2). The car starts at the origin with radius
// 0.5, so it touches the zone at z = 3.5 and is clear of it at z = 6.5.
Pass throwThrough(float speed) {
    Physics::setGravity({0, 0, 0});
    Pass p{};
    p.zone = SceneObject::create("Zone");
    p.zone->transform().setPosition({0, 0, 5});
    p.zone->addComponent<BoxCollider>(Vec3{4, 4, 2})->setTrigger(true);
    p.zoneLog = p.zone->addComponent<EventRecorder>();
    p.car = SceneObject::create("Car");
    p.car->addComponent<SphereCollider>(0.5f);
    p.car->addComponent<Rigidbody>()->setVelocity({0, 0, speed});
    p.carLog = p.car->addComponent<EventRecorder>();
    return p;
}

TEST_F(PhysicsTest, BodyPassingThroughATriggerEntersAndExitsOnceOnBothSides) {
    for (float speed : {5.0f, 20.0f}) {
        Pass p = throwThrough(speed);
        // Steps enough for about 20 units at either speed: 20 / 5 / 0.02 is about 200 steps, 20 /
        // 20 / 0.02 about 50. Both runs end well past z = 6.5, so the exit is due as well as the
        // enter.
        step(static_cast<int>(20 / speed / 0.02f));
        EXPECT_EQ(p.zoneLog->log, (std::vector<std::string>{"enter:Car", "exit:Car"})) << speed;
        EXPECT_EQ(p.carLog->log, (std::vector<std::string>{"enter:Zone", "exit:Zone"})) << speed;
        // Both objects must be gone before the next speed is tried: a leftover zone at the same
        // place would send the new car a second "enter:Zone".
        SceneObject::destroy(p.zone);
        SceneObject::destroy(p.car);
        step();
    }
}

// The bumper has a collider but no Rigidbody of its own, so it belongs to the car's body. Its
// front starts at z = 1 + 0.25 and has 2.75 to go to the zone's face at z = 4, which takes 0.55 s
// at speed 5. After 50 steps it has moved 5 units and its back is at z = 5.75, still inside, so
// just the enter is checked.
TEST_F(PhysicsTest, TriggerMessagesReachTheBodyObjectOfAChildCollider) {
    Physics::setGravity({0, 0, 0});
    SceneObject* zone = triggerBox("Zone", {0, 0, 5}, {4, 4, 2});
    SceneObject* car = SceneObject::create("Car");
    auto* carLog = car->addComponent<EventRecorder>();
    car->addComponent<Rigidbody>()->setVelocity({0, 0, 5});
    SceneObject* bumper = SceneObject::create("Bumper", car);
    bumper->transform().setLocalPosition({0, 0, 1});
    bumper->addComponent<BoxCollider>(Vec3{1, 0.5f, 0.5f});
    auto* bumperLog = bumper->addComponent<EventRecorder>();
    step(10);  // bumper front reaches z = 4 at t = 0.55 s at the latest
    step(40);
    EXPECT_EQ(bumperLog->count("enter:Zone"), 1);
    EXPECT_EQ(carLog->count("enter:Zone"), 1) << "the body's object hears its colliders' triggers";
    EXPECT_EQ(zone->getComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(bumper->getComponent<Collider>()->attachedRigidbody(), car->getComponent<Rigidbody>());
}

// The layers change after the colliders and the body have been created, so the step has to notice
// the change and filter again. The matrix is set as (8, 9) and read as (9, 8) to show that the
// order of the pair does not matter.
TEST_F(PhysicsTest, LayerMatrixFiltersTriggersAndContacts) {
    Pass p = throwThrough(10);
    p.car->setLayer(8);
    p.zone->setLayer(9);
    Physics::setLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::layersCollide(9, 8));
    // 3 s at speed 10 is 30 units, far beyond the zone, so an empty log means the pair was
    // filtered and not that the car never arrived.
    step(150);
    EXPECT_TRUE(p.zoneLog->log.empty());
    // Solid contacts too: a ball on a layer that ignores the ground falls through it.
    Physics::setGravity({0, -9.81f, 0});
    SceneObject* g = ground();
    g->setLayer(9);
    SceneObject* b = ball("Ghost", {0, 1, 0}, 0.5f);
    b->setLayer(8);
    // One second of free fall is about 4.9 units, from y = 1 to about -3.9. A ball held by the
    // ground would rest at y = 0.5.
    step(50);
    EXPECT_LT(b->transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, CollisionEnterReportsTheContactOnceToBothSides) {
    SceneObject* g = ground();
    auto* groundLog = g->addComponent<EventRecorder>();
    SceneObject* b = box("Crate", {0, 2, 0});
    auto* crateLog = b->addComponent<EventRecorder>();
    step(100);
    // These are ASSERTs because front() below is undefined on an empty vector.
    ASSERT_EQ(crateLog->count("collide:Ground"), 1);
    ASSERT_EQ(groundLog->count("collide:Crate"), 1);
    const Collision& c = crateLog->collisions.front();
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.thisCollider, b->getComponent<Collider>());
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_GT(c.contacts[0].normal.y, 0.9f) << "from the ground towards the crate";
    // The crate's centre drops from 2 to 0.5, so it lands at about sqrt(2 * 9.81 * 1.5) = 5.4.
    // Seen from the crate the ground comes up at that speed, hence the positive sign and the bound
    // of 4.
    EXPECT_GT(c.relativeVelocity.y, 4.0f) << "ground approaches the falling crate";
    EXPECT_GT(c.impulse.y, 0.0f);
    // The same contact from the other side: the body is now the crate's and the normal points the
    // opposite way.
    const Collision& seenByGround = groundLog->collisions.front();
    EXPECT_EQ(seenByGround.rigidbody, b->getComponent<Rigidbody>());
    EXPECT_LT(seenByGround.contacts[0].normal.y, -0.9f);
}

TEST_F(PhysicsTest, DestroyingAnObjectInsideATriggerIsSafeAndSilent) {
    Physics::setGravity({0, 0, 0});
    SceneObject* zone = triggerBox("Zone", {0, 0, 0}, {4, 4, 4});
    auto* zoneLog = zone->addComponent<EventRecorder>();
    SceneObject* a = ball("A", {0, 0, 0}, 0.5f);
    SceneObject* b = ball("B", {1, 0, 0}, 0.5f);
    step(2);
    EXPECT_EQ(zoneLog->count("enter:A"), 1);
    EXPECT_EQ(zoneLog->count("enter:B"), 1);
    SceneObject::destroy(a);
    step(3);
    b->getComponent<Collider>()->setEnabled(false);
    step(3);
    EXPECT_EQ(zoneLog->count("exit:A"), 0) << "a collider leaving the world drops its pairs";
    EXPECT_EQ(zoneLog->count("exit:B"), 0);
    b->getComponent<Collider>()->setEnabled(true);
    step(2);
    EXPECT_EQ(zoneLog->count("enter:B"), 2) << "re-enabled inside: a new enter";
    // The trigger itself goes while a body is inside.
    SceneObject::destroy(zone);
    step(3);
    // The probe reaches B alone, as A's old place is 0.4 short of it. A result of one therefore
    // shows that B survived and the zone is gone.
    EXPECT_TRUE(Physics::overlapSphere({1, 0, 0}, 0.1f).size() == 1);
}

// Destroys whatever enters, from inside the message.
struct Shredder : Component {
    void onTriggerEnter(Collider& other) override { SceneObject::destroy(&other.object()); }
};

// Shredder and EventRecorder share the zone, so both handle the same enter. Two balls give two
// enters; an exit sent for a destroyed ball would push the log past 2.
TEST_F(PhysicsTest, HandlerDestroyingTheOtherObjectIsSafe) {
    Physics::setGravity({0, 0, 0});
    SceneObject* zone = triggerBox("Zone", {0, 0, 0}, {4, 4, 4});
    zone->addComponent<Shredder>();
    auto* zoneLog = zone->addComponent<EventRecorder>();
    ball("A", {0, 0, 0}, 0.5f);
    ball("B", {1, 0, 0}, 0.5f);
    step(5);
    EXPECT_EQ(zoneLog->log.size(), 2u);
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, 3).size() == 1) << "only the zone is left";
}

}  // namespace
}  // namespace engine::test
