// Per-frame costs of the engine core: component dispatch, routine resumption, scene loads.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

struct Ticker : Component {
    int n = 0;
    void update() override { ++n; }
    void fixedUpdate() override { ++n; }
    void lateUpdate() override { ++n; }
};

struct Waiter : Component {
    Routine loop() {
        for (;;) co_await NextFrame{};
    }
};

struct BenchEngine {
    std::string dir = stunt::test::makeTempDir("stunt-bench");
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    BenchEngine() {
        stunt::test::bootQuietEngine(dir, clock);
    }
    ~BenchEngine() {
        Engine::shutdown();
        stunt::test::removeTree(dir);
    }
    void frame() {
        clock->advance(0.02);  // one physics step per frame
        Engine::runFrame();
    }
};

// All phases of one frame over 10,000 active components (each ticks three times).
void BM_FrameDispatch10k(benchmark::State& state) {
    BenchEngine e;
    for (int i = 0; i < 10000; ++i) SceneObject::create("o")->addComponent<Ticker>();
    e.frame();
    for (auto _ : state) e.frame();
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch10k)->Unit(benchmark::kMicrosecond);

// One frame over 1,000 active components beside a varying number of inactive ones: half of
// them under an inactive parent (a hidden course), half disabled. The frame should cost the
// same whatever the argument.
void BM_FrameDispatch1kActiveBesideInactive(benchmark::State& state) {
    BenchEngine e;
    for (int i = 0; i < 1000; ++i) SceneObject::create("o")->addComponent<Ticker>();
    SceneObject* hidden = SceneObject::create("hidden");
    hidden->setActive(false);
    const auto inactive = static_cast<int>(state.range(0));
    for (int i = 0; i < inactive; ++i) {
        if (i % 2 == 0) SceneObject::create("h", hidden)->addComponent<Ticker>();
        else SceneObject::create("d")->addComponent<Ticker>()->setEnabled(false);
    }
    e.frame();
    for (auto _ : state) e.frame();
    state.counters["ns_per_active"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch1kActiveBesideInactive)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One frame in which 10,000 routines each resume once.
void BM_Resume10kRoutines(benchmark::State& state) {
    BenchEngine e;
    SceneObject* o = SceneObject::create("host");
    auto* w = o->addComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) w->startRoutine(w->loop());
    e.frame();
    for (auto _ : state) e.frame();
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

// Building and loading a scene of 5,000 objects (replacing the previous one).
void BM_LoadScene5k(benchmark::State& state) {
    BenchEngine e;
    Scenes::addToBuild("Big", [](Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            SceneObject* root = s.createObject("root");
            root->addComponent<Ticker>();
            for (int k = 0; k < 4; ++k) SceneObject::create("child", root)->addComponent<Ticker>();
        }
    });
    for (auto _ : state) Scenes::loadNow(1);
}
BENCHMARK(BM_LoadScene5k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
