// Cost of one physics step: 200 dynamic boxes on a static triangle-mesh ground with 20 triggers.
#include <benchmark/benchmark.h>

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

// A booted engine with the benchmark's scene in it. The pointers in bodies refer to components of
// that scene, so they are of use only until the destructor shuts the engine down.
struct BenchWorld {
    std::string dir = stunt::test::makeTempDir("stunt-bench");
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<Rigidbody*> bodies;

    explicit BenchWorld(int substeps) {
        stunt::test::bootQuietEngine(dir, clock);
        Physics::setSubsteps(substeps);
        SceneObject* ground = SceneObject::create("Ground");
        ground->transform().setLocalScale({6, 1, 6});  // 60 x 60 m, 20 x 20 quads (800 triangles)
        ground->addComponent<MeshCollider>(Mesh::plane(20));
        for (int i = 0; i < 200; ++i) {
            SceneObject* b = SceneObject::create("Box");
            // Twenty columns 2 m apart and ten rows 3 m apart, each row starting 0.2 m higher than
            // the one before. Box 57 is column 17 of row 2: x = 15, y = 0.9, z = -8.
            b->transform().setPosition({static_cast<float>(i % 20) * 2 - 19, 0.5f + static_cast<float>(i / 20) * 0.2f,
                                        static_cast<float>(i / 20) * 3 - 14});
            b->addComponent<BoxCollider>();
            bodies.push_back(b->addComponent<Rigidbody>());
        }
        for (int i = 0; i < 20; ++i) {
            SceneObject* t = SceneObject::create("Checkpoint");
            // Five columns by four rows over the same ground: trigger 13 is column 3 of row 2, at
            // x = 10 and z = 4.
            t->transform().setPosition({static_cast<float>(i % 5) * 10 - 20, 1, static_cast<float>(i / 5) * 8 - 12});
            t->addComponent<BoxCollider>(Vec3{6, 2, 2})->setTrigger(true);
        }
        for (int i = 0; i < 10; ++i) frame();
    }
    ~BenchWorld() {
        // The engine goes down first, while its data folder still exists.
        Engine::shutdown();
        stunt::test::removeTree(dir);
    }
    void frame() {
        clock->advance(0.02);
        Engine::runFrame();
    }
};

// Every body awake and moving a little (the expensive case: nothing sleeps).
void BM_PhysicsStep200Awake(benchmark::State& state) {
    BenchWorld w(static_cast<int>(state.range(0)));
    float sign = 1;
    for (auto _ : state) {
        // The alternating sign moves a body about 1 cm one way and then back, so the boxes don't
        // drift over many iterations. These calls are inside the timed loop and count in the
        // figure.
        for (Rigidbody* rb : w.bodies) rb->setVelocity({sign * 0.5f, 0, 0});
        sign = -sign;
        PhysicsWorld::instance().step(0.02f);
    }
    state.SetLabel(std::to_string(state.range(0)) + " substeps");
}
BENCHMARK(BM_PhysicsStep200Awake)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// Everything at rest and asleep: the floor cost of the step (sync, write-back, events).
void BM_PhysicsStep200Asleep(benchmark::State& state) {
    BenchWorld w(2);
    // Four simulated seconds for the boxes to land and fall asleep before timing starts.
    for (int i = 0; i < 200; ++i) w.frame();
    for (auto _ : state) PhysicsWorld::instance().step(0.02f);
    int asleep = 0;
    // Adds 1 for each sleeping body; a count below 200 means the figure includes awake bodies.
    for (Rigidbody* rb : w.bodies) asleep += rb->isSleeping();
    state.counters["asleep"] = asleep;
}
BENCHMARK(BM_PhysicsStep200Asleep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
