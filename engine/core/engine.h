#pragma once
// Boot, the frame loop and its hooks. The frame order (docs/engine.md):
//   1. clock read, time advanced (scale and catch-up cap applied)
//   2. beginFrame hooks (input devices or the input script), web requests polled
//   3. onStart of components enabled since the last frame
//   4. fixed steps (0.02 s each from an accumulator): fixedUpdate, physics hooks, routines
//      waiting for the next physics step
//   5. update; routines and delayed calls that are due; lateUpdate; onGui
//   6. render hooks, routines waiting for the end of the frame
//   7. deferred destruction, scene loads and unloads, endFrame hooks, settings flush
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"

namespace engine {

struct EngineConfig {
    std::string dataDir;    // persistent-data folder; default Files::defaultPersistentDataPath()
    std::string assetsDir;  // authored assets; streaming assets live in assetsDir + "/StreamingAssets"
    std::string streamingAssetsDir;  // overrides the above when set
    std::shared_ptr<Clock> clock;    // default: the wall clock
    std::optional<std::uint64_t> seed;
    bool offline = false;
    Platform platform = Platform::Android;
    std::string logFile;     // default: dataDir + "/player.log"; "-" for none
    bool consoleLog = true;
    std::map<std::string, std::string> settings;  // --set overrides, applied after the settings file
};

struct FrameHooks {
    std::vector<std::function<void()>> beginFrame;
    std::vector<std::function<void(float)>> physicsStep;
    std::vector<std::function<void()>> render;
    std::vector<std::function<void()>> endFrame;
};

class Engine {
public:
    static void boot(const EngineConfig& config);
    // Unloads everything and runs every ProcessState reset (engine/core/process_state.h).
    static void shutdown();
    static bool booted();
    // One frame at the clock's current time.
    static void runFrame();
    // Frames until quit or until `maxSeconds` of unscaled time / `maxFrames` frames passed
    // (0 = no limit). With a manual clock each frame advances it by `fixedDt` first.
    static void run(double maxSeconds, long maxFrames, double fixedDt);
    static FrameHooks& hooks();
    static Clock& clock();
    static const EngineConfig& config();
};

}  // namespace engine
