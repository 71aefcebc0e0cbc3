/*
 * Keeps the running tweens in one list and advances them from a single component. Each update
 * computes a tween's time since its delay ended, captures its end values on the first active
 * frame, and writes the eased value to the target's transform. Finished records are removed after
 * the whole list has been advanced.
 */
#include "platform/paramtween/param_tween_runner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"

namespace platform {

namespace {
// Game time is a sum of float frame steps; this keeps a sweep stepped for exactly its length
// from missing its end by a rounding error.
constexpr double kEndSlack = 1e-4;
}  // namespace

ParamTweenRunner* ParamTweenRunner::existing() { return instance_.get(); }

// Creates the holder object and component only when no live runner is referenced, so later calls
// share the same list.
ParamTweenRunner* ParamTweenRunner::instance() {
    if (ParamTweenRunner* runner = instance_.get()) return runner;
    if (!engine::Engine::booted()) {
        engine::Log::error("ParamTween: the engine is not running; nothing was started");
        return nullptr;
    }
    engine::SceneObject* holder = engine::SceneObject::create("[ParamTweenRunner]");
    engine::SceneObject::dontDestroyOnLoad(holder);
    instance_ = holder->addComponent<ParamTweenRunner>();
    return instance_.get();
}

void ParamTweenRunner::onCreate() { setTicks(engine::kTickUpdate); }

void ParamTweenRunner::add(ParamTweenRecord record) { records_.push_back(std::move(record)); }

int ParamTweenRunner::stop(const engine::SceneObject& target) {
    const auto stopped = std::erase_if(records_, [&](const ParamTweenRecord& r) { return r.target.get() == &target; });
    return static_cast<int>(stopped);
}

int ParamTweenRunner::count(const engine::SceneObject& target) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const ParamTweenRecord& r) {
        return !r.over && r.target.get() == &target;
    }));
}

// Advancing in list order makes the later-started of two tweens on one object write last. Erasing
// afterwards keeps that order and leaves the loop's references valid.
void ParamTweenRunner::update() {
    for (ParamTweenRecord& r : records_)
        if (!r.over) r.over = advance(r);
    std::erase_if(records_, [](const ParamTweenRecord& r) { return r.over; });
}

bool ParamTweenRunner::advance(ParamTweenRecord& r) {
    if (!r.target) return true;  // the object was destroyed: end silently
    // Negative while the delay runs, and 0 when the first sweep begins.
    const double local = engine::Time::time() - r.startTime - r.delay;
    if (local + kEndSlack < 0) return false;
    if (!r.started) {
        r.started = true;
        r.from = currentValue(r);
        // Axes without a target get equal start and end values. They are still written each frame,
        // so outside changes to them don't last while the tween runs.
        r.to = r.from;
        float* axes[] = {&r.to.x, &r.to.y, &r.to.z};
        for (std::size_t i = 0; i < r.axisTargets.size(); ++i)
            if (r.axisTargets[i]) *axes[i] = *r.axisTargets[i];
    }
    // Zero length is handled before the divisions below and ends looping tweens too. The end value
    // is written directly, so it doesn't depend on the curve or on interpolation.
    if (r.seconds <= 0 || (r.loop == LoopType::None && local + kEndSlack >= r.seconds)) {
        applyValue(r, r.to);
        return r.loop == LoopType::None || r.seconds <= 0;
    }
    // With 2 s sweeps, local = 3 gives sweep 1 and phase (3 - 2) / 2 = 0.5.
    const double sweep = std::floor((local + kEndSlack) / r.seconds);
    // The slack can count a sweep as begun just before its exact time, which would make the phase
    // slightly negative; max holds it at 0.
    const float phase = static_cast<float>(std::max(0.0, local - sweep * r.seconds) / r.seconds);
    // Odd sweeps run back. Their curve is applied afresh from the target towards the start, so an
    // ease-in also begins the return slowly.
    const bool backward = r.loop == LoopType::PingPong && std::fmod(sweep, 2.0) >= 0.5;
    const float eased = evaluateEase(r.ease, phase);
    applyValue(r, backward ? engine::lerp(r.to, r.from, eased) : engine::lerp(r.from, r.to, eased));
    return false;
}

engine::Vec3 ParamTweenRunner::currentValue(const ParamTweenRecord& r) {
    const engine::Transform& t = r.target->transform();
    if (r.kind == ParamTweenKind::Move) return r.isLocal ? t.localPosition() : t.position();
    return r.isLocal ? t.localEulerAngles() : t.eulerAngles();
}

// Dereferences the target without a check; advance has already ended records whose object is gone.
void ParamTweenRunner::applyValue(const ParamTweenRecord& r, engine::Vec3 value) {
    engine::Transform& t = r.target->transform();
    if (r.kind == ParamTweenKind::Move) {
        if (r.isLocal) t.setLocalPosition(value);
        else t.setPosition(value);
    } else {
        if (r.isLocal) t.setLocalEulerAngles(value);
        else t.setEulerAngles(value);
    }
}

}  // namespace platform
