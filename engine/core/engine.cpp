/*
 * Boots the engine, runs its frames and shuts it down. Each frame turns the clock's reading into
 * unscaled and scaled time and adds the scaled part to an accumulator, which the fixed steps then
 * spend before the per-frame updates run. Clock, hooks, last reading and accumulator live in one
 * state object that these stages share. Boot must come before the first frame, because it sets the
 * clock that the frame reads.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "engine/io/prefs.h"
#include "engine/net/reachability.h"
#include "engine/net/web_request.h"

namespace engine {

namespace {
// Real seconds one web request may hold a manual-clock run; "net_lockstep = 0" turns it off
// (tests of slow networks).
double networkLockstepCap() {
    if (!PlayerSettings::getBool("net_lockstep", true)) return 0;
    const std::string text = PlayerSettings::get("net_lockstep_cap_seconds", "3");
    char* end = nullptr;
    const double cap = std::strtod(text.c_str(), &end);
    // Text with no leading number, zero, negatives, NaN and values above 600 fall back to 3.
    // Writing !(cap > 0) catches NaN, which cap <= 0 would let through. Trailing text is ignored,
    // so "5s" gives 5.
    if (end == text.c_str() || !(cap > 0) || cap > 600) {
        Log::warning("net_lockstep_cap_seconds \"" + text + "\" is not a time in seconds; 3 s it is");
        return 3;
    }
    return cap;
}

struct EngineState {
    bool booted = false;
    EngineConfig config;
    std::shared_ptr<Clock> clock;
    FrameHooks hooks;
    double lastNow = 0;
    double accumulator = 0;
};
// Built on first use, so hooks can be added before boot, which leaves them in place.
EngineState& state() {
    static EngineState s;
    return s;
}
}  // namespace

class FrameLoop {
public:
    // By index over the hooks present at the start: a hook may add hooks while it runs.
    template <class Hooks, class... Args>
    static void runHooks(Hooks& hooks, Args... args) {
        const std::size_t n = hooks.size();
        for (std::size_t i = 0; i < n && i < hooks.size(); ++i) {
            // Runs a copy, since a hook that adds another can make the vector reallocate and
            // destroy the function being called.
            auto hook = hooks[i];
            hook(args...);
        }
    }

    static void advanceTime(double now) {
        EngineState& st = state();
        double unscaled = std::max(0.0, now - st.lastNow);
        st.lastNow = now;
        // The cap limits scaled time only. With a cap of 0.1 and a scale of 0.5, a 2 s stall adds
        // 2 s of unscaled but 0.05 s of scaled time.
        double scaled = std::min(unscaled, static_cast<double>(Time::maximumDeltaTime_)) * Time::timeScale_;
        Time::frameCount_ += 1;
        Time::unscaledDeltaTime_ = static_cast<float>(unscaled);
        Time::unscaledTime_ += unscaled;
        Time::deltaTime_ = static_cast<float>(scaled);
        Time::time_ += scaled;
        // A running average that starts from the first frame's delta: from 0.02, a frame of 0.07
        // moves it to 0.016 + 0.014 = 0.03.
        Time::smoothDeltaTime_ = Time::frameCount_ <= 1 ? Time::deltaTime_ : Time::smoothDeltaTime_ * 0.8f + Time::deltaTime_ * 0.2f;
        st.accumulator += scaled;
    }

    static void fixedSteps() {
        EngineState& st = state();
        detail::World& w = detail::World::get();
        const double step = Time::fixedDeltaTime_;
        int steps = 0;
        // The 1e-9 lets a step run when rounding leaves the accumulator a hair short of it. With a
        // step of 0.02, 0.05 s gives two steps and carries 0.01 over.
        while (st.accumulator + 1e-9 >= step && steps < Time::maxFixedSteps_) {
            st.accumulator -= step;
            ++steps;
            Time::fixedTime_ += step;
            Time::inFixedStep_ = true;
            w.dispatch(detail::Phase::FixedUpdate);
            runHooks(st.hooks.physicsStep, Time::fixedDeltaTime_);
            // Raised before the waiting routines resume, so they see this step counted.
            Time::fixedStepCount_ += 1;
            w.resumePass(WaitKind::FixedStep);
            Time::inFixedStep_ = false;
        }
        // Past the cap the simulation slows down instead of spiralling.
        if (steps == Time::maxFixedSteps_) st.accumulator = std::min(st.accumulator, step);
    }

    static void frame() {
        EngineState& st = state();
        detail::World& w = detail::World::get();
        advanceTime(st.clock->now());
        runHooks(st.hooks.beginFrame);
        WebClient::poll();
        w.runPendingStarts();
        fixedSteps();
        w.dispatch(detail::Phase::Update);
        w.resumePass(WaitKind::NextFrame);
        w.runInvokes();
        w.dispatch(detail::Phase::LateUpdate);
        w.dispatch(detail::Phase::Gui);
        runHooks(st.hooks.render);
        w.resumePass(WaitKind::EndOfFrame);
        w.processDestroys();
        Scenes::applyPending();
        w.endOfFrameCleanup();
        runHooks(st.hooks.endFrame);
        Prefs::save();
    }

    static void resetTime() {
        Time::time_ = Time::unscaledTime_ = Time::fixedTime_ = 0;
        Time::deltaTime_ = Time::unscaledDeltaTime_ = Time::smoothDeltaTime_ = 0;
        Time::timeScale_ = 1.0f;
        Time::frameCount_ = Time::fixedStepCount_ = 0;
        Time::inFixedStep_ = false;
    }
};

void Engine::boot(const EngineConfig& config) {
    EngineState& st = state();
    st.config = config;
    st.clock = config.clock ? config.clock : std::make_shared<WallClock>();
    // Taken here so that the first delta counts from boot: a manual clock standing at 100 would
    // otherwise begin with a jump of 100 s.
    st.lastNow = st.clock->now();
    st.accumulator = 0;
    FrameLoop::resetTime();

    Log::setContextProvider([] { return LogContext{Time::frameCount(), Time::time(), Time::unscaledTime()}; });
    Log::setConsole(config.consoleLog);

    std::string dataDir = config.dataDir.empty() ? Files::defaultPersistentDataPath() : config.dataDir;
    Files::setPersistentDataPath(dataDir);
    std::string assets = config.assetsDir;
    std::string streaming = !config.streamingAssetsDir.empty() ? config.streamingAssetsDir
                            : assets.empty()                   ? dataDir + "/StreamingAssets"
                                                               : assets + "/StreamingAssets";
    Files::setStreamingAssetsPath(streaming);
    if (config.logFile != "-") Log::openFile(config.logFile.empty() ? dataDir + "/player.log" : config.logFile);
    Files::removeLeftoverWrites(dataDir);

    if (!assets.empty()) PlayerSettings::loadFile(assets + "/player-settings.ini");
    for (const auto& [k, v] : config.settings) PlayerSettings::set(k, v);

    Prefs::setClock([] { return Time::unscaledTime(); });
    Prefs::open(dataDir + "/prefs.sqlite");
    if (config.seed) Random::seed(*config.seed);
    Reachability::forceOffline(config.offline);
    Application::setPlatform(config.platform);
    Application::clearQuitRequest();
    st.booted = true;
}

void Engine::shutdown() {
    EngineState& st = state();
    if (!st.booted) return;
    // Scenes go first, while the world, preferences and log are still open to whatever runs during
    // unloading.
    Scenes::unloadAll();
    detail::World::get().reset();
    WebClient::shutdown();
    Prefs::close();
    Log::closeFile();
    st.hooks = FrameHooks{};
    st.booted = false;
    // Last, once nothing runs any more: every static and singleton back to its first value, so
    // the next boot in this process starts as a fresh process would.
    ProcessState::resetAll();
}

bool Engine::booted() { return state().booted; }

void Engine::runFrame() { FrameLoop::frame(); }

void Engine::run(double maxSeconds, long maxFrames, double fixedDt) {
    EngineState& st = state();
    // Null for any other kind of clock, which is then expected to move by itself, with fixedDt
    // only setting the pace.
    auto* manual = dynamic_cast<ManualClock*>(st.clock.get());
    const double start = Time::unscaledTime();
    const double lockstepCap = manual ? networkLockstepCap() : 0;
    long frames = 0;
    while (!Application::quitRequested()) {
        if (maxFrames > 0 && frames >= maxFrames) break;
        // Without the tolerance, steps of 0.02 that add up to just under the limit would cost one
        // more frame.
        if (maxSeconds > 0 && Time::unscaledTime() - start >= maxSeconds - 1e-9) break;
        // On simulated time a web request answers "in no time", as it would on a good network, so
        // two runs with the same seed see the same answers on the same frames.
        if (lockstepCap > 0) WebClient::holdWhileInFlight(lockstepCap);
        if (manual) manual->advance(fixedDt);
        runFrame();
        ++frames;
        if (!manual && fixedDt > 0) {
            // Pace a windowless real-time run to the target rate.
            double spent = st.clock->now() - st.lastNow;
            // lastNow is this frame's own reading, so with fixedDt 0.02 and 0.005 spent it sleeps
            // 0.015. An overrun is not made up later.
            if (spent < fixedDt) std::this_thread::sleep_for(std::chrono::duration<double>(fixedDt - spent));
        }
    }
}

FrameHooks& Engine::hooks() { return state().hooks; }
Clock& Engine::clock() { return *state().clock; }
const EngineConfig& Engine::config() { return state().config; }

}  // namespace engine
