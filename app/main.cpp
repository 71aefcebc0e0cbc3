// stunt-game: the player. Boots the engine, registers the game's scenes and runs the frame loop in
// a window when there is a display, headless otherwise.
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "ads/ad_timeline.h"
#include "app/game_content.h"
#include "app/layout_tour.h"
#include "app/player_options.h"
#include "app/story.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/state_dump.h"
#include "engine/input/input_script.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#ifdef STUNT_HAS_WINDOW
#include "engine/window/font_atlas.h"
#include "engine/window/ui_renderer.h"
#include "engine/window/windowed_player.h"
#endif

namespace {

// Follows Linux's link to the running binary, so the result does not depend on the working
// directory. If the link can't be read, "." makes later paths relative to that directory.
std::string executableDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

// A mistyped scene name does not end the run: it is logged and the game starts at build index 0,
// as it does without a name.
int startScene(const std::string& name) {
    if (name.empty()) return 0;
    int index = engine::Scenes::buildIndexOf(name);
    if (index < 0) engine::Log::error("Unknown scene \"" + name + "\"; starting at build index 0");
    return index < 0 ? 0 : index;
}

// Every screen built headless at the window size on a fresh install, measured with the renderer's
// fonts: exit status 0 without a finding, 1 with any, 2 when the fonts are missing.
int lintLayout(PlayerOptions opts) {
#ifdef STUNT_HAS_WINDOW
    std::error_code ec;
    // The process id in the folder name keeps lint runs at the same time apart, and a new folder
    // makes the run a fresh install.
    const auto data = std::filesystem::temp_directory_path(ec) / ("stunt-lint-" + std::to_string(::getpid()));
    if (opts.engine.dataDir.empty()) opts.engine.dataDir = data.string();
    opts.engine.offline = true;
    // With a manual clock the tour's simulated seconds need not pass in real time.
    opts.engine.clock = std::make_shared<engine::ManualClock>();
    // A fixed seed when none was given makes repeated runs draw the same random values.
    if (!opts.engine.seed) opts.engine.seed = 7;
    engine::Engine::boot(opts.engine);
    engine::Application::setScreenSize(opts.windowWidth, opts.windowHeight);
    registerGameContent();
    // Stays 2 unless both fonts load and the tour runs.
    int rc = 2;
    {
        engine::FontAtlas fonts;
        if (fonts.load(engine::FontStyle::Regular, engine::FontAtlas::regularPath()) &&
            fonts.load(engine::FontStyle::Bold, engine::FontAtlas::boldPath())) {
            // The renderer is given a pointer to a local object, so it must be cleared again
            // before the block ends and the fonts are destroyed.
            engine::UiRenderer::measureWith(&fonts);
            // The count is reduced to 0 or 1 because an exit status keeps only eight bits: 256
            // findings would otherwise read as success.
            rc = runLayoutTour(std::cout) == 0 ? 0 : 1;
            engine::UiRenderer::measureWith(nullptr);
        } else {
            std::cerr << "stunt-game: the layout lint needs the fonts the window draws with\n";
        }
    }
    engine::Engine::shutdown();
    // Removes only the folder named after the process; a data folder chosen with an option is a
    // different path and stays.
    std::filesystem::remove_all(data, ec);
    return rc;
#else
    (void)opts;
    std::cerr << "stunt-game: built without the window layer, so without fonts to measure with\n";
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = parsePlayerOptions(argc, argv, error);
    if (!parsed) {
        std::cerr << "stunt-game: " << error << " (stunt-game --help lists the options)\n";
        return 2;
    }
    PlayerOptions opts = *parsed;
    if (opts.help) {
        std::cout << playerUsage();
        return 0;
    }
    // The default expects the assets folder beside the folder that holds the binary:
    // /opt/game/bin/stunt-game looks in /opt/game/assets.
    if (opts.engine.assetsDir.empty()) opts.engine.assetsDir = executableDir() + "/../assets";
    // Leaves before the data folder is checked, since the lint picks a temporary folder of its
    // own.
    if (opts.lintLayout) return lintLayout(opts);
    if (opts.fixedDt > 0) opts.engine.clock = std::make_shared<engine::ManualClock>();
    const std::string dataDir = opts.engine.dataDir.empty() ? engine::Files::defaultPersistentDataPath() : opts.engine.dataDir;
    // Checked before the boot, so an unusable folder ends in a plain message and status 1 with no
    // engine to shut down.
    if (const auto problem = engine::Files::folderProblem(dataDir)) {
        std::cerr << "stunt-game: cannot use the data folder " << dataDir << ": " << *problem
                  << (opts.engine.dataDir.empty() ? " (it comes from XDG_DATA_HOME, or HOME; --data-dir DIR chooses one)" : "")
                  << "\n";
        return 1;
    }

    engine::Engine::boot(opts.engine);
    registerGameContent();
    // Comes after the boot, because it reads preferences and adds engine hooks, and before the
    // first scene loads, so that scene's line is told too.
    Story::begin();
    if (!opts.inputScript.empty() && !engine::InputScript::load(opts.inputScript))
        engine::Log::error("Input script not loaded: " + opts.inputScript);
    engine::Scenes::loadNow(startScene(opts.scene));

    int rc = 0;
    bool windowed = false;
#ifdef STUNT_HAS_WINDOW
    if (!opts.headless) {
        if (engine::hasDisplay()) {
            engine::WindowOptions w;
            w.title = engine::Application::productName();
            w.maxSeconds = opts.seconds;
            w.maxFrames = opts.frames;
            w.fixedDt = opts.fixedDt;
            w.showFps = opts.showFps;
            w.width = opts.windowWidth;
            w.height = opts.windowHeight;
            for (const auto& s : opts.screenshots) w.screenshots.push_back({s.time, s.file});
            // Screenshots alone end the run once taken, but an explicit time or frame limit takes
            // precedence.
            w.quitAfterScreenshots = !w.screenshots.empty() && opts.seconds <= 0 && opts.frames <= 0;
            rc = engine::runWindowed(w);
            windowed = true;
        } else {
            std::cout << "No display: running headless" << std::endl;
        }
    }
#endif
    // Reached with --headless, without a display and in builds that have no window layer.
    if (!windowed) {
        if (!opts.screenshots.empty()) engine::Log::warning("Screenshots need a window; none taken");
        engine::Engine::run(opts.seconds, opts.frames, opts.fixedDt > 0 ? opts.fixedDt : 1.0 / 60.0);
    }
    // A failed dump only changes the exit status; the closing steps below still run.
    if (!opts.dumpState.empty() && !engine::StateDump::writeFile(opts.dumpState)) rc = 1;
    // The timeline is finished first because Story::end goes through the ad records one last time.
    // Both come before the shutdown, since the story still reads the game's state.
    AdTimeline::finish();
    Story::end(opts.dumpState);
    engine::Engine::shutdown();
    return rc;
}
