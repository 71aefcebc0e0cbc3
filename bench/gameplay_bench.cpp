// One headless frame of the gameplay scene on its busiest course (the most course elements) with
// the car driven by the autopilot, and a whole level-0 autopilot run: simulated over real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "assets/scenes/game_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/io/prefs.h"
#include "gameplay/course/course_data.h"
#include "gameplay/flow/level_manager.h"
#include "sdk/pref_keys.h"
#include "tests/support/engine_fixture.h"

namespace {

const std::string kCourses =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "courses").string();

int busiestCourse() {
    int best = 0;
    std::size_t most = 0;
    for (int i = 0; i < 16; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/level_%02d.course", i);
        if (auto course = CourseData::loadFile(kCourses + name); course && course->elements().size() > most) {
            most = course->elements().size();
            best = i;
        }
    }
    return best;
}

constexpr double kFrame = 0.02;  // one physics step per frame, as the phones run it

// Boots the engine with the autopilot on and loads level `level`.
std::shared_ptr<engine::ManualClock> bootLevel(const std::string& dir, int level) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::EngineConfig config;
    config.dataDir = dir;
    config.clock = clock;
    config.logFile = "-";
    config.consoleLog = false;
    config.settings.emplace("courses_dir", kCourses);
    config.settings.emplace("autopilot", "1");
    engine::Engine::boot(config);
    engine::Scenes::clearBuildList();
    registerGameScenes();
    engine::Prefs::setInt(PrefKeys::LevelSelected, level);
    engine::Scenes::loadNow(engine::Scenes::buildIndexOf("MySceneMobile"));
    return clock;
}

void BM_GameplayFrameBusiestCourse(benchmark::State& state) {
    const std::string dir = stunt::test::makeTempDir("gameplay-bench");
    const int level = busiestCourse();
    auto clock = bootLevel(dir, level);
    for (int i = 0; i < 400; ++i) {  // past the countdown, the car under way
        clock->advance(kFrame);
        engine::Engine::runFrame();
    }
    for (auto _ : state) {
        clock->advance(kFrame);
        engine::Engine::runFrame();
    }
    state.SetLabel("level " + std::to_string(level) + ", car driving");
    engine::Engine::shutdown();
    stunt::test::removeTree(dir);
}

// Level 0 from the start to the finish: how many times faster than real time it simulates.
void BM_AutopilotLevelZero(benchmark::State& state) {
    for (auto _ : state) {
        const std::string dir = stunt::test::makeTempDir("gameplay-bench");
        auto clock = bootLevel(dir, 0);
        int frames = 0;
        const auto began = std::chrono::steady_clock::now();
        while (frames < 6000 && !(LevelManager::m_Instance && LevelManager::m_Instance->optionNumber == 1)) {
            clock->advance(kFrame);
            engine::Engine::runFrame();
            ++frames;
        }
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.counters["simulated_s"] = frames * kFrame;
        state.counters["sim_per_real"] = frames * kFrame / real;
        state.counters["finished"] = LevelManager::m_Instance && LevelManager::m_Instance->optionNumber == 1;
        engine::Engine::shutdown();
        stunt::test::removeTree(dir);
    }
}
BENCHMARK(BM_GameplayFrameBusiestCourse)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AutopilotLevelZero)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
