// One physics step of one car driving over a course-like static mesh (a bumpy triangle ground).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/templates.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "platform/vehicle/vehicle_input.h"
#include "tests/support/engine_fixture.h"
#include "platform/vehicle/vehicle_templates.h"

namespace {

// Builds a square grid of (cells + 1) x (cells + 1) vertices centred on the origin, with two
// triangles per cell. With 200 cells of size 4, px and pz run from -400 to 400. The waves keep the
// height within 0.15 of zero, and at the origin it is 0.
std::shared_ptr<engine::Mesh> bumpyGround(int cells, float cellSize) {
    auto m = std::make_shared<engine::Mesh>();
    const float half = static_cast<float>(cells) * cellSize * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const float px = static_cast<float>(x) * cellSize - half, pz = static_cast<float>(z) * cellSize - half;
            m->positions.push_back({px, 0.15f * std::sin(px * 0.3f) * std::cos(pz * 0.2f), pz});
        }
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z)
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
            // With 200 cells, row is 201, so the first cell gets a = 0, b = 1, c = 201, d = 202.
            // Both triangles are wound so that the cross product of their edges points up (+y);
            // swapping two indices would turn a face over.
            const std::uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    m->recalculateNormals();
    return m;
}

void BM_VehicleStep(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    stunt::test::bootQuietEngine((std::filesystem::temp_directory_path() / "vehicle-bench").string(), clock);
    platform::VehicleTemplates::registerAll();
    auto* ground = engine::SceneObject::create("Course");
    ground->addComponent<engine::MeshCollider>(bumpyGround(200, 4));  // 80 000 triangles, 800 m
    auto* car = engine::Templates::instantiate(platform::VehicleTemplates::name(2), {0, 1, 0});
    auto* input = car->getComponent<platform::VehicleInput>();
    input->setAccelerator(0.5f);
    input->setSteering(0.35f);  // circles, staying on the course
    // One simulated second (50 x 0.02 s) runs untimed, which keeps the start-up frames and the
    // drop from y = 1 out of the measurement.
    for (int i = 0; i < 50; ++i) {
        clock->advance(0.02);
        engine::Engine::runFrame();
    }
    // A frame covers 0.02 s of simulated time however long it takes to compute, so the 2000
    // iterations amount to 40 s of driving.
    for (auto _ : state) {
        clock->advance(0.02);
        engine::Engine::runFrame();
    }
    // Read before the shutdown below, while the car still exists.
    state.counters["distance_from_start_m"] = static_cast<double>(car->transform().position().length());
    state.counters["height_m"] = static_cast<double>(car->transform().position().y);
    engine::Engine::shutdown();
}
BENCHMARK(BM_VehicleStep)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
