/*
 * Fills a TweenRecord for each request and hands it to the TweenRunner, which does the stepping.
 * The starters use TweenRunner::instance(), which makes the runner when needed, while cancelling
 * and querying use existing(), so asking about tweens does not create one. What comes back is a
 * TweenBuilder holding just the id, with 0 standing for nothing started.
 */
#include "platform/tween/tween.h"

#include <cmath>
#include <utility>

#include "engine/io/log.h"
#include "engine/ui/rect_transform.h"
#include "platform/tween/tween_runner.h"

namespace platform {

namespace {

// NaN, infinite and negative lengths all become 0, which ends the tween on its first step. A NaN
// or infinite length would never satisfy the end test in TweenRunner::advance(), so the tween
// would stay in the list for good.
float checkedSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    engine::Log::warning(std::string("Tween: ") + what + " needs a finite number of seconds >= 0; using 0");
    return 0;
}

// Hands out the id and not the record, because the runner frees a record once it is over.
TweenBuilder start(TweenRecord record) {
    TweenRunner* runner = TweenRunner::instance();
    if (!runner) return TweenBuilder(0);
    return TweenBuilder(runner->add(std::move(record)).id);
}

}  // namespace

TweenBuilder Tween::moveAnchored(engine::RectTransform& target, engine::Vec2 to, float seconds) {
    TweenRecord r;
    r.kind = TweenKind::AnchoredPosition;
    r.target = &target.object();
    r.rect = &target;
    // Tells the runner that an empty target means a destroyed one. The delayedCall without an
    // owner leaves this false, so its empty target does not end it.
    r.needsTarget = true;
    r.to = {to.x, to.y, 0};
    r.seconds = checkedSeconds(seconds, "moveAnchored");
    return start(std::move(r));
}

TweenBuilder Tween::moveAnchored(engine::RectTransform& target, engine::Vec3 to, float seconds) {
    return moveAnchored(target, engine::Vec2{to.x, to.y}, seconds);
}

TweenBuilder Tween::moveAnchored(engine::SceneObject& target, engine::Vec3 to, float seconds) {
    auto* rect = target.getComponent<engine::RectTransform>();
    if (!rect) {
        engine::Log::error("Tween: \"" + target.name() + "\" has no RectTransform to move");
        return TweenBuilder(0);
    }
    return moveAnchored(*rect, to, seconds);
}

TweenBuilder Tween::scale(engine::SceneObject& target, engine::Vec3 to, float seconds) {
    TweenRecord r;
    r.kind = TweenKind::LocalScale;
    r.target = &target;
    r.needsTarget = true;
    r.to = to;
    r.seconds = checkedSeconds(seconds, "scale");
    return start(std::move(r));
}

TweenBuilder Tween::delayedCall(float seconds, std::function<void()> call) {
    TweenRecord r;
    r.kind = TweenKind::Call;
    // Overrides the record's default of scaled time, so the call still comes while the time scale
    // is 0.
    r.unscaled = true;
    r.seconds = checkedSeconds(seconds, "delayedCall");
    r.call = std::move(call);
    return start(std::move(r));
}

TweenBuilder Tween::delayedCall(engine::SceneObject& owner, float seconds, std::function<void()> call) {
    TweenRecord r;
    r.kind = TweenKind::Call;
    r.target = &owner;
    // Ties the call to the owner's life: advance() drops it once the owner is gone.
    r.needsTarget = true;
    r.unscaled = true;
    r.seconds = checkedSeconds(seconds, "delayedCall");
    r.call = std::move(call);
    return start(std::move(r));
}

bool Tween::cancel(int id) {
    TweenRunner* runner = TweenRunner::existing();
    return runner && runner->cancel(id);
}

int Tween::cancelAll(engine::SceneObject& object) {
    TweenRunner* runner = TweenRunner::existing();
    return runner ? runner->cancelAll(object) : 0;
}

void Tween::cancelAll() {
    if (TweenRunner* runner = TweenRunner::existing()) runner->cancelAll();
}

bool Tween::isTweening(int id) {
    TweenRunner* runner = TweenRunner::existing();
    return runner && runner->find(id) != nullptr;
}

bool Tween::isTweening(const engine::SceneObject& object) {
    TweenRunner* runner = TweenRunner::existing();
    return runner && runner->targets(object);
}

int Tween::activeCount() {
    TweenRunner* runner = TweenRunner::existing();
    return runner ? runner->activeCount() : 0;
}

}  // namespace platform
