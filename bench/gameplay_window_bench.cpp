// The game's own CPU work in one windowed frame on the busiest course (the most course elements),
// car under way with the autopilot: the engine frame (game logic, physics) plus preparing and
// submitting the scene and the HUD at 1280 x 720. The GL driver's work is left out (timing paused
// round glFinish). Needs a display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/gameplay_window_bench
#include <benchmark/benchmark.h>

#if STUNT_HAS_WINDOW
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "assets/scenes/game_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/io/prefs.h"
#include "engine/window/frame_renderer.h"
#include "engine/window/gl_api.h"
#include "engine/window/gl_window.h"
#include "engine/window/window_options.h"
#include "engine/window/windowed_player.h"
#include "gameplay/course/course_data.h"
#include "sdk/pref_keys.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace engine;

const std::string kCourses =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "courses").string();
constexpr double kFrame = 0.02;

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

void BM_WindowedGameplayFrameBusiestCourse(benchmark::State& state) {
    const std::string dir = stunt::test::makeTempDir("gameplay-window-bench");
    auto clock = std::make_shared<ManualClock>();
    EngineConfig config;
    config.dataDir = dir;
    config.clock = clock;
    config.logFile = "-";
    config.consoleLog = false;
    config.settings.emplace("courses_dir", kCourses);
    config.settings.emplace("autopilot", "1");
    Engine::boot(config);
    {
        GlWindow window;
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        std::unique_ptr<FrameRenderer> renderer;
        if (hasDisplay() && window.open(options)) {
            renderer = std::make_unique<FrameRenderer>();
            if (!renderer->init()) renderer.reset();
            else renderer->showChangesByCopy(window.canShowParts());  // the frame path the game takes here
        }
        if (!renderer) {
            state.SkipWithError("no display or GL 3.3 core context: run under xvfb-run");
        } else {
            Scenes::clearBuildList();
            registerGameScenes();
            const int level = busiestCourse();
            Prefs::setInt(PrefKeys::LevelSelected, level);
            Scenes::loadNow(Scenes::buildIndexOf("MySceneMobile"));
            auto frame = [&] {
                clock->advance(kFrame);
                Engine::runFrame();
                renderer->render(1280, 720);
            };
            for (int i = 0; i < 400; ++i) frame();  // past the countdown, the car under way
            gl::api().Finish();
            for (auto _ : state) {
                frame();
                state.PauseTiming();
                gl::api().Finish();
                state.ResumeTiming();
            }
            state.SetLabel("level " + std::to_string(level));
            state.counters["draw_calls"] = renderer->drawCalls();
        }
        renderer.reset();
        window.close();
    }
    Engine::shutdown();
    stunt::test::removeTree(dir);
}
BENCHMARK(BM_WindowedGameplayFrameBusiestCourse)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

#else
static void BM_WindowedGameplayUnavailable(benchmark::State& state) {
    state.SkipWithError("built without STUNT_WINDOWED");
    for (auto _ : state) {}
}
BENCHMARK(BM_WindowedGameplayUnavailable);
#endif

BENCHMARK_MAIN();
