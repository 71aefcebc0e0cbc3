/*
 * Keeps tweens and delayed calls as records and advances them once per update. Starting one
 * appends a record; update() passes each due record to advance(), which adds the frame time,
 * writes the new value and reports whether the end was reached, and then runs the callbacks. Ended
 * and cancelled records are merely flagged `over`, and compact() erases them once no loop is
 * running over the list.
 */
#include "platform/tween/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"

namespace platform {

namespace {
// Frame times are summed in float steps; this keeps a tween stepped for exactly its length from
// missing its end by a rounding error.
constexpr double kEndSlack = 1e-4;
}  // namespace

TweenRunner* TweenRunner::existing() { return instance_.get(); }

TweenRunner* TweenRunner::instance() {
    if (TweenRunner* runner = instance_.get()) return runner;
    if (!engine::Engine::booted()) {
        engine::Log::error("Tween: the engine is not running; nothing was started");
        return nullptr;
    }
    engine::SceneObject* holder = engine::SceneObject::create("[TweenRunner]");
    engine::SceneObject::dontDestroyOnLoad(holder);
    instance_ = holder->addComponent<TweenRunner>();
    return instance_.get();
}

void TweenRunner::onCreate() { setTicks(engine::kTickUpdate); }

// Ids count up from 1, which leaves 0 free to mean "no tween". Each record has its own heap
// allocation, so the returned reference stays valid when the vector grows.
TweenRecord& TweenRunner::add(TweenRecord record) {
    record.id = ++lastId_;
    record.createdFrame = engine::Time::frameCount();
    records_.push_back(std::make_unique<TweenRecord>(std::move(record)));
    return *records_.back();
}

TweenRecord* TweenRunner::find(int id) {
    if (id == 0) return nullptr;
    for (auto& r : records_)
        if (r->id == id && !r->over) return r.get();
    return nullptr;
}

bool TweenRunner::cancel(int id) {
    TweenRecord* r = find(id);
    if (!r) return false;
    r->over = true;
    compact();
    return true;
}

// Includes delayed calls owned by the object, unlike targets(), which leaves them out.
int TweenRunner::cancelAll(const engine::SceneObject& object) {
    int n = 0;
    for (auto& r : records_) {
        if (!r->over && r->target.get() == &object) {
            r->over = true;
            ++n;
        }
    }
    compact();
    return n;
}

void TweenRunner::cancelAll() {
    for (auto& r : records_) r->over = true;
    compact();
}

bool TweenRunner::targets(const engine::SceneObject& object) const {
    return std::any_of(records_.begin(), records_.end(), [&](const auto& r) {
        return !r->over && r->kind != TweenKind::Call && r->target.get() == &object;
    });
}

int TweenRunner::activeCount() const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->over; }));
}

void TweenRunner::update() {
    iterating_ = true;
    const long frame = engine::Time::frameCount();
    // By index over the records present now: callbacks may start (append) or cancel tweens.
    const std::size_t n = records_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = *records_[i];
        // A record made earlier in this same frame waits for the next one, so it is not charged
        // for time that passed before it existed.
        if (r.over || r.createdFrame == frame) continue;
        if (!advance(r)) continue;
        // Flagged before the callbacks run, so inside them the id already counts as finished and
        // cancelling it returns false.
        r.over = true;
        // Moved out first: the record may be compacted or the vector grown by what they start.
        auto call = std::move(r.call);
        auto callback = std::move(r.onComplete);
        if (call) call();
        if (callback) callback();
    }
    // Has to be cleared first, since compact() does nothing while it is set.
    iterating_ = false;
    compact();
}

// Returning true makes update() run the callbacks. A lost target therefore sets `over` itself and
// returns false.
bool TweenRunner::advance(TweenRecord& r) {
    if (r.needsTarget && (!r.target || (r.kind == TweenKind::AnchoredPosition && !r.rect))) {
        r.call = nullptr;  // a destroyed target ends silently
        r.onComplete = nullptr;
        r.over = true;
        return false;
    }
    r.elapsed += r.unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (r.elapsed + kEndSlack < r.delay) return false;
    if (r.kind == TweenKind::Call) return r.elapsed + kEndSlack >= static_cast<double>(r.delay) + r.seconds;

    if (!r.started) {
        r.started = true;
        r.from = currentValue(r);
    }
    const double running = r.elapsed - r.delay;
    // Holds the time at the last whole step: at 4 steps a second, 0.6 s becomes floor(2.4) / 4 =
    // 0.5 s.
    const double local = r.stepsPerSecond > 0 ? std::floor(running * r.stepsPerSecond + kEndSlack) / r.stepsPerSecond : running;
    // Must stay ahead of the code below, which divides by the leg length.
    if (r.seconds <= 0) {
        applyValue(r, r.to);
        return true;
    }
    const double leg = r.seconds;
    const bool endless = r.roundTrips < 0;
    // Two round trips make 4 legs; a one-way tween has 1.
    const double legs = r.roundTrips == 0 ? 1.0 : 2.0 * r.roundTrips;
    if (!endless && local + kEndSlack >= legs * leg) {
        applyValue(r, r.roundTrips == 0 ? r.to : r.from);
        return true;
    }
    // With legs of 0.5 s, a time of 0.7 s is leg 1 at phase 0.4. Odd legs run from `to` back to
    // `from`, and the ease curve starts afresh on each leg.
    const double legIndex = std::floor(local / leg);
    const float phase = static_cast<float>((local - legIndex * leg) / leg);
    const bool forward = std::fmod(legIndex, 2.0) < 0.5;
    const float eased = evaluateEase(r.ease, phase);
    applyValue(r, forward ? engine::lerp(r.from, r.to, eased) : engine::lerp(r.to, r.from, eased));
    return false;
}

engine::Vec3 TweenRunner::currentValue(const TweenRecord& r) {
    if (r.kind == TweenKind::AnchoredPosition) {
        const engine::RectTransform* rect = r.rect.get();
        return rect ? engine::Vec3{rect->anchoredPosition.x, rect->anchoredPosition.y, 0} : r.to;
    }
    const engine::SceneObject* object = r.target.get();
    return object ? object->transform().localScale() : r.to;
}

void TweenRunner::applyValue(TweenRecord& r, engine::Vec3 value) {
    if (r.kind == TweenKind::AnchoredPosition) {
        if (engine::RectTransform* rect = r.rect.get()) rect->anchoredPosition = {value.x, value.y};
    } else if (r.kind == TweenKind::LocalScale) {
        if (engine::SceneObject* object = r.target.get()) object->transform().setLocalScale(value);
    }
}

// Erasing during update() would shift the indices it walks and free the record it still refers to,
// so a cancel from a callback leaves the removal to the end of the update.
void TweenRunner::compact() {
    if (iterating_) return;
    std::erase_if(records_, [](const auto& r) { return r->over; });
}

}  // namespace platform
