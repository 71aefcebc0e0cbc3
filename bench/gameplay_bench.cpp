// One headless frame of the gameplay scene on its busiest course (the most course elements).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "assets/scenes/game_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/io/prefs.h"
#include "gameplay/course_data.h"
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

void BM_GameplayFrameBusiestCourse(benchmark::State& state) {
    const std::string dir = stunt::test::makeTempDir("gameplay-bench");
    auto clock = std::make_shared<engine::ManualClock>();
    engine::EngineConfig config;
    config.dataDir = dir;
    config.clock = clock;
    config.logFile = "-";
    config.consoleLog = false;
    config.settings.emplace("courses_dir", kCourses);
    engine::Engine::boot(config);
    engine::Scenes::clearBuildList();
    registerGameScenes();
    const int level = busiestCourse();
    engine::Prefs::setInt("LevelSelected", level);
    engine::Scenes::loadNow(engine::Scenes::buildIndexOf("MySceneMobile"));
    for (int i = 0; i < 240; ++i) {  // past the countdown
        clock->advance(1.0 / 60.0);
        engine::Engine::runFrame();
    }
    for (auto _ : state) {
        clock->advance(1.0 / 60.0);
        engine::Engine::runFrame();
    }
    state.SetLabel("level " + std::to_string(level));
    engine::Engine::shutdown();
    stunt::test::removeTree(dir);
}
BENCHMARK(BM_GameplayFrameBusiestCourse)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
