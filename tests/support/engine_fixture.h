#pragma once
// Boots the engine for one test: a temporary data folder, a manual clock with fixed frame steps,
// the log capture, and an empty build list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "tests/support/must.h"

namespace stunt::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Boots with `config` (data folder, clock and log file are filled in when empty).
    void boot(engine::EngineConfig config = {});
    // boot(), then a build list of one empty scene, loaded: the stage of most engine tests.
    void bootWithEmptyScene();
    // Runs N frames of `frameSeconds` each.
    void step(int frames = 1);
    // Runs frames until at least `seconds` of unscaled time passed.
    void stepSeconds(double seconds);
    // Runs frames (simulated time only) until `done` holds or `maxSeconds` of it passed.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);
    // Runs frames, sleeping 1 ms of real time after each so a loopback server can answer, until
    // `done` holds or `realSeconds` of real time passed.
    bool stepUntil(const std::function<bool()>& done, double realSeconds = 10.0);
    void setFrameSeconds(double s) { frameSeconds_ = s; }
    double frameSeconds() const { return frameSeconds_; }
    const std::string& dataDir() const { return dataDir_; }
    engine::ManualClock& clock() { return *clock_; }
    // Writes a file under the data folder and returns its full path.
    std::string writeDataFile(const std::string& relative, const std::string& content);

    std::string dataDir_;
    std::shared_ptr<engine::ManualClock> clock_;
    double frameSeconds_ = 1.0 / 60.0;
    bool booted_ = false;
};

// Replaces the build list with one empty scene `name` and loads it.
void loadEmptyScene(const std::string& name = "Empty");
// Boots a quiet engine (no log output, seed 1) on `clock` with `dataDir` and an empty scene
// loaded; for benchmarks, which have no test fixture.
void bootQuietEngine(const std::string& dataDir, std::shared_ptr<engine::ManualClock> clock);

// A fresh temporary directory, removed by removeTree.
std::string makeTempDir(const std::string& prefix = "stunt-test");
void removeTree(const std::string& path);

}  // namespace stunt::test
