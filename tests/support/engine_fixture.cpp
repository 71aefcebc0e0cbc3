/*
 * Gives each test a private temporary folder, a manual clock and a captured log, then drives the
 * engine frame by frame. SetUp does not boot, so a test can first prepare files and settings and
 * then call boot, which fills in what the configuration leaves empty. The stepping helpers all go
 * through step, so simulated time moves only there.
 */
#include "tests/support/engine_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/io/log.h"

namespace stunt::test {

std::string makeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the trailing XXXXXX in place, hence the mutable local string.
    char* made = mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    return made;
}

void removeTree(const std::string& path) {
    // With an error_code the removal does not throw, so a failed clean-up cannot fail a test.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void loadEmptyScene(const std::string& name) {
    engine::Scenes::clearBuildList();
    engine::Scenes::addToBuild(name, [](engine::Scene&) {});
    engine::Scenes::loadNow(0);
}

void bootQuietEngine(const std::string& dataDir, std::shared_ptr<engine::ManualClock> clock) {
    engine::EngineConfig c;
    c.dataDir = dataDir;
    c.clock = std::move(clock);
    c.logFile = "-";
    c.consoleLog = false;
    c.seed = 1;
    engine::Engine::boot(c);
    loadEmptyScene();
}

void EngineTest::SetUp() {
    dataDir_ = makeTempDir();
    clock_ = std::make_shared<engine::ManualClock>();
    engine::Log::startCapture();
}

void EngineTest::TearDown() {
    // Shutdown runs every ProcessState reset; without a boot they run on their own.
    if (booted_) engine::Engine::shutdown();
    else engine::ProcessState::resetAll();
    // Comes after shutdown, so the engine is no longer running on the folder.
    removeTree(dataDir_);
}

void EngineTest::boot(engine::EngineConfig config) {
    // The engine gets a subfolder, so a file for its data folder needs a writeDataFile path
    // starting with "data/".
    if (config.dataDir.empty()) config.dataDir = dataDir_ + "/data";
    if (!config.clock) config.clock = clock_;
    if (config.logFile.empty()) config.logFile = "-";
    config.consoleLog = false;
    if (!config.seed) config.seed = 12345;
    engine::Engine::boot(config);
    booted_ = true;
}

void EngineTest::bootWithEmptyScene() {
    boot();
    loadEmptyScene();
}

void EngineTest::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so the frame sees the new time.
        clock_->advance(frameSeconds_);
        engine::Engine::runFrame();
    }
}

void EngineTest::stepSeconds(double seconds) {
    // Rounds to the nearest frame: 0.5 s at 1/60 s gives 30.5, cut to 30. Zero still runs one
    // frame.
    int frames = static_cast<int>(seconds / frameSeconds_ + 0.5);
    step(frames < 1 ? 1 : frames);
}

bool EngineTest::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / frameSeconds_) + 1;
    for (int i = 0; i < frames && !done(); ++i) step(1);
    return done();
}

bool EngineTest::stepUntil(const std::function<bool()>& done, double realSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        // Checked only after `done` fails, so a condition met late still counts.
        if (std::chrono::steady_clock::now() > deadline) return false;
        step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string EngineTest::writeDataFile(const std::string& relative, const std::string& content) {
    std::filesystem::path p = std::filesystem::path(dataDir_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
}

}  // namespace stunt::test
