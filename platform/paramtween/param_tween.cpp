/*
 * Turns a table of named parameters into a tween record and hands it to the shared runner. MoveTo
 * and RotateTo differ only in the kind they pass to start, which fills in defaults and stamps the
 * start time. Stop and Count look up the runner without creating one, so they return 0 when no
 * tween has ever been started.
 */
#include "platform/paramtween/param_tween.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "platform/paramtween/param_tween_runner.h"

namespace platform {

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An absent name, or a value that isn't a string, gives linear here; readString has already warned
// about the wrong type.
EaseType easeOf(const TweenParams& params) {
    const std::optional<std::string> name = readString(params, "easetype");
    if (!name) return EaseType::Linear;
    if (std::optional<EaseType> ease = parseEase(*name)) return *ease;
    engine::Log::warning("ParamTween: unknown easetype \"" + *name + "\"; using linear");
    return EaseType::Linear;
}

LoopType loopOf(const TweenParams& params) {
    const std::optional<std::string> name = readString(params, "looptype");
    if (!name) return LoopType::None;
    const std::string key = lowered(*name);
    if (key == "none") return LoopType::None;
    if (key == "loop") return LoopType::Loop;
    if (key == "pingpong") return LoopType::PingPong;
    engine::Log::warning("ParamTween: unknown looptype \"" + *name + "\"; using none");
    return LoopType::None;
}

// Fetches the runner first, so without one the parameters aren't read and no parameter warnings
// appear.
bool start(ParamTweenKind kind, engine::SceneObject& target, const TweenParams& params) {
    ParamTweenRunner* runner = ParamTweenRunner::instance();
    if (!runner) return false;
    ParamTweenRecord record;
    record.kind = kind;
    record.target = &target;
    // Absent axes stay empty, and the runner later fills them from the object's value.
    record.axisTargets = {readFloat(params, "x"), readFloat(params, "y"), readFloat(params, "z")};
    record.isLocal = readBool(params, "isLocal").value_or(false);
    record.ease = easeOf(params);
    record.loop = loopOf(params);
    // A negative time becomes 0, so time = -3 jumps to the target on the first update after the
    // delay.
    record.seconds = std::max(0.0f, readFloat(params, "time").value_or(1.0f));
    record.delay = std::max(0.0f, readFloat(params, "delay").value_or(0.0f));
    // The delay is kept apart from this stamp; the runner subtracts both to get the time within
    // the sweeps.
    record.startTime = engine::Time::time();
    runner->add(std::move(record));
    return true;
}

}  // namespace

bool ParamTween::MoveTo(engine::SceneObject& target, const TweenParams& params) {
    return start(ParamTweenKind::Move, target, params);
}

bool ParamTween::RotateTo(engine::SceneObject& target, const TweenParams& params) {
    return start(ParamTweenKind::Rotate, target, params);
}

int ParamTween::Stop(engine::SceneObject& target) {
    ParamTweenRunner* runner = ParamTweenRunner::existing();
    return runner ? runner->stop(target) : 0;
}

int ParamTween::Count(const engine::SceneObject& target) {
    const ParamTweenRunner* runner = ParamTweenRunner::existing();
    return runner ? runner->count(target) : 0;
}

}  // namespace platform
