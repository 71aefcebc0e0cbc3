/*
 * Gives physics tests a common start and end. PhysicsTest boots the engine before each test and
 * offers factories that return scene objects placed in the world, which the test then steps. An
 * EventRecorder added to such an object collects its messages, to be read once the steps are done.
 * Layer matrix, substeps and gravity outlive a test, so TearDown puts them back before the base
 * class cleans up.
 */
#pragma once
// Boots the engine with 0.02 s frames (one physics step each) and builds simple bodies.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/engine_fixture.h"

namespace engine::test {

// Counts the physics messages its object receives.
struct EventRecorder : Component {
    // Kept in order of arrival, so a test can compare the whole vector and check the sequence too.
    std::vector<std::string> log;  // "enter:Name", "exit:Name", "collide:Name"
    std::vector<Collision> collisions;
    void onTriggerEnter(Collider& other) override { log.push_back("enter:" + other.object().name()); }
    void onTriggerExit(Collider& other) override { log.push_back("exit:" + other.object().name()); }
    void onCollisionEnter(const Collision& c) override {
        log.push_back("collide:" + c.collider->object().name());
        // Stored by value, since tests read it after the handler has returned. Its index matches
        // the order of the "collide:" entries in the log.
        collisions.push_back(c);
    }
    // Counts exact matches over the whole log, which is not cleared between steps.
    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : log) n += e == entry;
        return n;
    }
};

class PhysicsTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        setFrameSeconds(0.02);
    }
    void TearDown() override {
        // The world lives for the process: leave its settings as found.
        for (int a = 0; a < kLayerCount; ++a)
            for (int b = 0; b < kLayerCount; ++b) Physics::setLayerCollision(a, b, true);
        Physics::setSubsteps(2);
        Physics::setGravity({0, -9.81f, 0});
        EngineTest::TearDown();
    }

    // Placed by its top face: the default size puts the centre at y = -0.5 and the surface at y =
    // 0. It has no Rigidbody, so it stays static.
    static SceneObject* ground(Vec3 size = {100, 1, 100}, Vec3 topCenter = {}) {
        SceneObject* g = SceneObject::create("Ground");
        g->transform().setPosition(topCenter - Vec3{0, size.y * 0.5f, 0});
        g->addComponent<BoxCollider>(size);
        return g;
    }
    // The position is the centre, so a unit box rests on the default ground at y = 0.5.
    static SceneObject* box(const std::string& name, Vec3 position, Vec3 size = Vec3::one(), float mass = 1) {
        SceneObject* o = SceneObject::create(name);
        o->transform().setPosition(position);
        o->addComponent<BoxCollider>(size);
        o->addComponent<Rigidbody>()->setMass(mass);
        return o;
    }
    static SceneObject* ball(const std::string& name, Vec3 position, float radius) {
        SceneObject* o = SceneObject::create(name);
        o->transform().setPosition(position);
        o->addComponent<SphereCollider>(radius);
        o->addComponent<Rigidbody>();
        return o;
    }
    static SceneObject* triggerBox(const std::string& name, Vec3 position, Vec3 size) {
        SceneObject* o = SceneObject::create(name);
        o->transform().setPosition(position);
        o->addComponent<BoxCollider>(size)->setTrigger(true);
        return o;
    }
};

}  // namespace engine::test
