// CPU cost of one windowed frame: preparing and submitting 2,000 mesh renderers and 200 widgets,
// and laying out and drawing 200 twenty-character labels with the glyph atlas already filled.
// Needs a display; on a machine without one run it as
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/render_bench
#include <benchmark/benchmark.h>

#if STUNT_HAS_WINDOW
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_builders.h"
#include "engine/window/frame_renderer.h"
#include "engine/window/gl_api.h"
#include "engine/window/gl_window.h"
#include "engine/window/window_options.h"
#include "engine/window/windowed_player.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace engine;

// One booted engine with a hidden window for the whole run.
struct Stage {
    std::string dir = stunt::test::makeTempDir("render-bench");
    GlWindow window;
    std::unique_ptr<FrameRenderer> renderer;
    // Stays false when there is no display, the window doesn't open or the renderer fails to
    // initialise. The benchmarks check it before they load a scene.
    bool ready = false;

    Stage() {
        EngineConfig config;
        config.dataDir = dir;
        config.clock = std::make_shared<ManualClock>();
        config.logFile = "-";
        config.consoleLog = false;
        Engine::boot(config);
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        if (!hasDisplay() || !window.open(options)) return;
        renderer = std::make_unique<FrameRenderer>();
        ready = renderer->init();
        if (ready) renderer->showChangesByCopy(window.canShowParts());  // the frame path the game takes here
    }
    ~Stage() {
        renderer.reset();
        window.close();
        Engine::shutdown();
        stunt::test::removeTree(dir);
    }
    void load(SceneBuilder builder) {
        Scenes::clearBuildList();
        Scenes::loadNow(Scenes::addToBuild("Bench", std::move(builder)));
        static_cast<ManualClock&>(Engine::clock()).advance(1.0 / 60);
        Engine::runFrame();  // starts the components
    }
};

// A namespace-level pointer instead of a static inside stage(), so that main can destroy the stage
// at a chosen moment.
std::unique_ptr<Stage> current;

// Boots the engine on first use, so a run whose filter selects no benchmark never opens a window.
// Calling it after main's reset would boot a second stage.
Stage& stage() {
    if (!current) current = std::make_unique<Stage>();
    return *current;
}

void buildCrowd(Scene& scene) {
    SceneObject* cam = scene.createObject("Camera");
    cam->setTag("MainCamera");
    cam->transform().setLocalPosition({0, 30, -80});
    cam->transform().lookAt({0, 0, 0});
    cam->addComponent<Camera>()->clear = CameraClear::Sky;
    scene.createObject("Sun")->addComponent<Light>();
    std::shared_ptr<Mesh> meshes[] = {Mesh::box(), Mesh::wedge(), Mesh::cylinder(), Mesh::sphere()};
    std::shared_ptr<Material> materials[10];
    for (int i = 0; i < 10; ++i) materials[i] = Material::create({0.1f * static_cast<float>(i), 0.5f, 1 - 0.1f * static_cast<float>(i), 1});
    for (int i = 0; i < 2000; ++i) {
        SceneObject* o = scene.createObject("Prop");
        // A grid of 50 columns by 40 rows, 2 units apart, roughly centred on the origin the camera
        // looks at.
        o->transform().setLocalPosition({static_cast<float>(i % 50) * 2 - 50, 0, static_cast<float>(i / 50) * 2 - 40});
        // Dividing by 4 before choosing the material gives all 40 mesh and material pairs, 50
        // props each: prop 47 gets mesh 3 and material 1. With i % 10 instead, only 20 pairs would
        // occur, which changes what batching has to do.
        o->addComponent<MeshRenderer>(meshes[i % 4], materials[(i / 4) % 10]);
    }
    Canvas* canvas = ui::makeCanvas(scene, "Canvas");
    for (int i = 0; i < 100; ++i) {
        // Ten by ten cells, each with a panel and an icon, make the 200 widgets. The last cell
        // starts at 1120, 596 and ends at 1230, 652, inside the 1280 x 720 frame.
        float x = static_cast<float>(i % 10) * 120 + 40, y = static_cast<float>(i / 10) * 64 + 20;
        ui::makePanel(canvas, "Panel", ui::Layout{x, y, 110, 56}, {0, 0, 0, 0.4f});
        ui::makeImage(canvas, "Icon", nullptr, ui::Layout{x + 4, y + 4, 48, 48}, {1, 0.8f, 0.1f, 1});
    }
}

void buildLabels(Scene& scene) {
    Canvas* canvas = ui::makeCanvas(scene, "Canvas");
    for (int i = 0; i < 200; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Checkpoint %03d: 9.99", i);  // 20 characters
        // Five columns of 40 rows; the last row starts at y = 673 and ends at 689, so no label
        // lies below a 720-high frame.
        ui::makeText(canvas, "Label", text, ui::Layout{static_cast<float>(i % 5) * 250 + 10, static_cast<float>(i / 5) * 17 + 10, 240, 16}, 14,
                     TextAlignment::MiddleLeft);
    }
}

void runFrames(benchmark::State& state) {
    Stage& s = stage();
    s.renderer->render(1280, 720);  // fills the caches and the glyph atlas
    gl::api().Finish();
    for (auto _ : state) {
        s.renderer->requestRedraw();  // the same scene each time: drawn anyway
        s.renderer->render(1280, 720);
        state.PauseTiming();
        gl::api().Finish();  // the driver's own work stays out of the figure
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = s.renderer->drawCalls();
}

// Our side of a frame only: batching, matrices, the instance upload, UI collection and layout.
void prepareFrames(benchmark::State& state) {
    Stage& s = stage();
    // A full render, not prepareOnly, so the caches and glyph atlas are filled just as in
    // runFrames.
    s.renderer->render(1280, 720);
    gl::api().Finish();
    for (auto _ : state) {
        s.renderer->prepareOnly(1280, 720);
        state.PauseTiming();
        gl::api().Finish();
        state.ResumeTiming();
    }
}

void BM_Frame2000RenderersAnd200Widgets(benchmark::State& state) {
    if (!stage().ready) {
        state.SkipWithError("no display or GL 3.3 core context: run under xvfb-run");
        return;
    }
    stage().load(buildCrowd);
    runFrames(state);
}
BENCHMARK(BM_Frame2000RenderersAnd200Widgets)->Unit(benchmark::kMillisecond);

// Uses the same scene as the full-frame benchmark, so the difference between the two figures is
// roughly the cost of submitting the draws.
void BM_Prepare2000RenderersAnd200Widgets(benchmark::State& state) {
    if (!stage().ready) {
        state.SkipWithError("no display or GL 3.3 core context: run under xvfb-run");
        return;
    }
    stage().load(buildCrowd);
    prepareFrames(state);
}
BENCHMARK(BM_Prepare2000RenderersAnd200Widgets)->Unit(benchmark::kMillisecond);

// The same frame when nothing in it changed: gathered and compared with the last drawn one, not
// drawn. What an idle screen costs per frame, at a size far above any idle screen's.
void BM_UnchangedFrame2000RenderersAnd200Widgets(benchmark::State& state) {
    if (!stage().ready) {
        state.SkipWithError("no display or GL 3.3 core context: run under xvfb-run");
        return;
    }
    stage().load(buildCrowd);
    Stage& s = stage();
    s.renderer->render(1280, 720);
    gl::api().Finish();
    const long drawn = s.renderer->framesDrawn();
    for (auto _ : state) {
        s.renderer->beginFrame();
        s.renderer->render(1280, 720);
    }
    state.counters["frames_drawn"] = static_cast<double>(s.renderer->framesDrawn() - drawn);
}
BENCHMARK(BM_UnchangedFrame2000RenderersAnd200Widgets)->Unit(benchmark::kMillisecond);

void BM_Labels200x20Chars(benchmark::State& state) {
    if (!stage().ready) {
        state.SkipWithError("no display or GL 3.3 core context: run under xvfb-run");
        return;
    }
    stage().load(buildLabels);
    runFrames(state);
}
BENCHMARK(BM_Labels200x20Chars)->Unit(benchmark::kMillisecond);

void BM_LayoutLabels200x20Chars(benchmark::State& state) {
    if (!stage().ready) {
        state.SkipWithError("no display or GL 3.3 core context: run under xvfb-run");
        return;
    }
    stage().load(buildLabels);
    prepareFrames(state);
}
BENCHMARK(BM_LayoutLabels200x20Chars)->Unit(benchmark::kMillisecond);

}  // namespace

#else
// Built without the windowed player: nothing to measure.
static void BM_RenderUnavailable(benchmark::State& state) {
    state.SkipWithError("built without STUNT_WINDOWED");
    // After SkipWithError the loop body runs zero times.
    for (auto _ : state) {}
}
BENCHMARK(BM_RenderUnavailable);
#endif

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Reports a mistyped flag and leaves before any benchmark has created the stage.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
#if STUNT_HAS_WINDOW
    current.reset();  // GL and the engine go down before static destruction begins
#endif
    benchmark::Shutdown();
    return 0;
}
