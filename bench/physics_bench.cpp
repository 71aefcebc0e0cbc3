// Cost of one physics step: 200 dynamic boxes on a static triangle-mesh ground with 20 triggers;
// and 50 to 800 boxes beside the same scene in plain Bullet with the same settings.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Times PhysicsWorld::step() directly, so the rest of the engine frame stays out of the
// measurement. BenchWorld boots the engine and builds the scene through components, while
// PlainBullet assembles a matching world by hand from the same position functions and ground mesh.
// Both constructors run ten settling steps, outside the timed loops. Two benchmarks time the
// engine alone, with bodies awake or after a long rest, and the third alternates both worlds
// inside one iteration. A change to a size, margin, friction or damping on one side has to be
// mirrored on the other, or the ratio compares different scenes.
constexpr Vec3 kGroundScale{6, 1, 6};  // 60 x 60 m, 20 x 20 quads (800 triangles)
constexpr int kTriggers = 20;

// Five columns by four rows: x runs from -20 to 20 and z from -12 to 12. With a height of 2 and
// its centre at y = 1, each trigger rests on the ground.
Vec3 triggerPosition(int i) { return {static_cast<float>(i % 5) * 10 - 20, 1, static_cast<float>(i / 5) * 8 - 12}; }
const Vec3 kTriggerSize{6, 2, 2};

// 200 boxes keep the original layout (rows of 20, 3 m apart); other counts fill a square grid.
Vec3 boxPosition(int i, int count) {
    if (count == 200) {
        return {static_cast<float>(i % 20) * 2 - 19, 0.5f + static_cast<float>(i / 20) * 0.2f,
                static_cast<float>(i / 20) * 3 - 14};
    }
    // Rounding up gives every box a cell. For 800 boxes, side is 29 and spacing 56/29, about 1.93,
    // so the grid spans about -27 to 27 and stays on the ground; for 50, side is 8 and the 2 m cap
    // applies.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float spacing = std::min(2.0f, 56.0f / static_cast<float>(side));
    const float origin = -0.5f * spacing * static_cast<float>(side - 1);
    // The height varies by up to 6 cm in a cycle of seven, so the boxes do not all start at the
    // same level.
    return {origin + spacing * static_cast<float>(i % side), 0.5f + 0.01f * static_cast<float>(i % 7),
            origin + spacing * static_cast<float>(i / side)};
}

struct BenchWorld {
    std::string dir = stunt::test::makeTempDir("stunt-bench");
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<Rigidbody*> bodies;

    explicit BenchWorld(int substeps, int boxes = 200) {
        stunt::test::bootQuietEngine(dir, clock);
        Physics::setSubsteps(substeps);
        SceneObject* ground = SceneObject::create("Ground");
        ground->transform().setLocalScale(kGroundScale);
        ground->addComponent<MeshCollider>(Mesh::plane(20));
        for (int i = 0; i < boxes; ++i) {
            SceneObject* b = SceneObject::create("Box");
            b->transform().setPosition(boxPosition(i, boxes));
            b->addComponent<BoxCollider>();
            bodies.push_back(b->addComponent<Rigidbody>());
        }
        for (int i = 0; i < kTriggers; ++i) {
            SceneObject* t = SceneObject::create("Checkpoint");
            t->transform().setPosition(triggerPosition(i));
            t->addComponent<BoxCollider>(kTriggerSize)->setTrigger(true);
        }
        // Ten frames of 0.02 s let the boxes begin settling before anything is timed.
        for (int i = 0; i < 10; ++i) frame();
    }
    ~BenchWorld() {
        Engine::shutdown();
        stunt::test::removeTree(dir);
    }
    void frame() {
        // The manual clock moves only when told to, so it is advanced before each frame.
        clock->advance(0.02);
        Engine::runFrame();
    }
};

// Every body awake and moving a little (the expensive case: nothing sleeps).
void BM_PhysicsStep200Awake(benchmark::State& state) {
    BenchWorld w(static_cast<int>(state.range(0)));
    float sign = 1;
    for (auto _ : state) {
        for (Rigidbody* rb : w.bodies) rb->setVelocity({sign * 0.5f, 0, 0});
        // Reversing the push on each step makes the boxes shuffle about 1 cm back and forth
        // instead of drifting across the ground.
        sign = -sign;
        PhysicsWorld::instance().step(0.02f);
    }
    state.SetLabel(std::to_string(state.range(0)) + " substeps");
}
BENCHMARK(BM_PhysicsStep200Awake)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// Everything at rest and asleep: the floor cost of the step (sync, write-back, events).
void BM_PhysicsStep200Asleep(benchmark::State& state) {
    BenchWorld w(2);
    // Another 4 s of simulated time for the boxes to come to rest before the timed loop.
    for (int i = 0; i < 200; ++i) w.frame();
    for (auto _ : state) PhysicsWorld::instance().step(0.02f);
    int asleep = 0;
    for (Rigidbody* rb : w.bodies) asleep += rb->isSleeping();
    // Reported so a reader can check that the boxes really slept; a value below 200 means some
    // were still being simulated.
    state.counters["asleep"] = asleep;
}
BENCHMARK(BM_PhysicsStep200Asleep)->Unit(benchmark::kMicrosecond);

// The same scene in Bullet alone: the same world, solver and shapes (margins, continuous
// collision, damping, friction), triggers as static objects without contact response, the same
// two substeps of 0.01 s per step.
struct PlainBullet {
    btDefaultCollisionConfiguration config;
    // Declaration order matters: the world points at the four members above it, and members are
    // destroyed in reverse order, so the world goes before them.
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btTriangleMesh triangles{true, false};
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    // Bullet's box takes half extents, hence the factor 0.5: a 6 x 2 x 2 trigger becomes (3, 1,
    // 1).
    btBoxShape triggerShape{btVector3(kTriggerSize.x, kTriggerSize.y, kTriggerSize.z) * 0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Bullet multiplies the two frictions of a contact; ours averages them (0.6 by default).
    static constexpr float kFriction = 0.7745967f;  // sqrt(0.6)

    explicit PlainBullet(int boxes) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = 10;
        world.getSolverInfo().m_splitImpulse = 1;

        const auto plane = Mesh::plane(20);
        auto at = [&](std::uint32_t index) {
            const Vec3 p = plane->positions[index];
            return btVector3(p.x * kGroundScale.x, p.y * kGroundScale.y, p.z * kGroundScale.z);
        };
        // The bound i + 2 skips an incomplete last triple and also copes with an empty index list.
        for (std::size_t i = 0; i + 2 < plane->indices.size(); i += 3)
            triangles.addTriangle(at(plane->indices[i]), at(plane->indices[i + 1]), at(plane->indices[i + 2]), false);
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
        addStatic(groundShape.get(), btVector3(0, 0, 0), 0);
        triggerShape.setMargin(0.04f);
        for (int i = 0; i < kTriggers; ++i) {
            const Vec3 p = triggerPosition(i);
            addStatic(&triggerShape, btVector3(p.x, p.y, p.z), btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }

        boxShape.setMargin(0.04f);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < boxes; ++i) {
            const Vec3 p = boxPosition(i, boxes);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_friction = kFriction;
            auto body = std::make_unique<btRigidBody>(info);
            // Bullet scales angular velocity by (1 - damping)^dt, so this value gives exp(-0.05 *
            // dt), an exponential decay at rate 0.05 per second.
            body->setDamping(0.0f, 1.0f - std::exp(-0.05f));
            // Sweeping starts when a body moves more than 0.1 m in one substep, which at 0.01 s
            // means faster than 10 m/s.
            body->setCcdMotionThreshold(0.5f * 0.2f);
            body->setCcdSweptSphereRadius(0.5f * 0.9f);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        for (int i = 0; i < 10; ++i) step();
    }
    ~PlainBullet() {
        // The bodies and statics are declared after the world and so are freed before it; they
        // must be removed first, or the world would be left with dangling pointers.
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    PlainBullet(const PlainBullet&) = delete;
    PlainBullet& operator=(const PlainBullet&) = delete;

    void addStatic(btCollisionShape* shape, btVector3 position, int flags) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | flags);
        o->setFriction(kFriction);
        o->getWorldTransform().setOrigin(position);
        // The mask leaves out other statics, so triggers touching the ground create no pairs,
        // while the moving boxes still pair with both.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    }
    void step() {
        // With zero maximum substeps Bullet advances exactly the time given, without accumulating
        // or interpolating, so two calls make up 0.02 s.
        for (int i = 0; i < 2; ++i) world.stepSimulation(0.01f, 0, 0.01f);
    }
};

// Ours and plain Bullet in turn within every iteration, every body kept awake and moving a
// little; "ratio" is our step's time over plain Bullet's.
void BM_PhysicsStepBesidePlainBullet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int boxes = static_cast<int>(state.range(0));
    BenchWorld ours(2, boxes);
    PlainBullet plain(boxes);
    Clock::duration oursTime{};
    Clock::duration plainTime{};
    float sign = 1;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (Rigidbody* rb : ours.bodies) rb->setVelocity({sign * 0.5f, 0, 0});
        PhysicsWorld::instance().step(0.02f);
        const auto middle = Clock::now();
        for (auto& body : plain.bodies) {
            body->setLinearVelocity(btVector3(sign * 0.5f, 0, 0));
            // Setting a velocity does not wake a Bullet body, so it is activated explicitly.
            body->activate(true);
        }
        plain.step();
        const auto end = Clock::now();
        sign = -sign;
        oursTime += middle - start;
        plainTime += end - middle;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(oursTime).count() / n;
    state.counters["bullet_us"] = std::chrono::duration<double, std::micro>(plainTime).count() / n;
    // Both sides include the cost of setting velocities. A ratio of 1.2 means the engine's step
    // took 20% longer.
    state.counters["ratio"] = std::chrono::duration<double>(oursTime) / std::chrono::duration<double>(plainTime);
}
BENCHMARK(BM_PhysicsStepBesidePlainBullet)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
