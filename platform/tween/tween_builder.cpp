/*
 * Writes the chained settings into the record of a started tween. A builder holds just the id, so
 * each setter checks its value, looks the record up again in the runner and sets one field. With
 * id 0, or after the tween has ended, the lookup gives null and the setting is dropped.
 */
#include "platform/tween/tween_builder.h"

#include <cmath>
#include <utility>

#include "engine/io/log.h"
#include "platform/tween/tween_runner.h"

namespace platform {

namespace {
TweenRecord* record(int id) {
    // Uses existing() and not instance(), so changing a setting cannot create the runner.
    TweenRunner* runner = TweenRunner::existing();
    return runner ? runner->find(id) : nullptr;
}
}  // namespace

TweenBuilder& TweenBuilder::ease(Ease curve) {
    if (TweenRecord* r = record(id_)) r->ease = curve;
    return *this;
}

TweenBuilder& TweenBuilder::delay(float seconds) {
    // Checked before the lookup, so a bad value is logged even when the builder has no tween.
    if (!std::isfinite(seconds) || seconds < 0) {
        engine::Log::warning("Tween: a delay must be a finite number of seconds >= 0; using 0");
        seconds = 0;
    }
    if (TweenRecord* r = record(id_)) r->delay = seconds;
    return *this;
}

TweenBuilder& TweenBuilder::ignoreTimeScale(bool ignore) {
    if (TweenRecord* r = record(id_)) r->unscaled = ignore;
    return *this;
}

TweenBuilder& TweenBuilder::stepsPerSecond(float rate) {
    if (!(rate >= 0) || !std::isfinite(rate)) {
        engine::Log::warning("Tween: steps per second must be a finite number >= 0; using 0 (every frame)");
        rate = 0;
    }
    if (TweenRecord* r = record(id_)) r->stepsPerSecond = rate;
    return *this;
}

TweenBuilder& TweenBuilder::loopPingPong(int roundTrips) {
    if (roundTrips < -1) {
        engine::Log::warning("Tween: a ping-pong count must be -1 (endless) or >= 0; using -1");
        roundTrips = -1;
    }
    if (TweenRecord* r = record(id_)) r->roundTrips = roundTrips;
    return *this;
}

TweenBuilder& TweenBuilder::onComplete(std::function<void()> callback) {
    if (TweenRecord* r = record(id_)) r->onComplete = std::move(callback);
    return *this;
}

}  // namespace platform
