#pragma once
// What Tween's starters return: the new tween's id plus chainable settings.
//
//   int id = Tween::moveAnchored(*rect, {0, 0}, 1.0f)
//                .ease(Ease::Spring)
//                .ignoreTimeScale()
//                .onComplete([] { ... });
//
// The settings may be changed in the same frame the tween was started (it takes its first step on
// the next frame). A builder of a tween that could not be started (id 0) ignores every setting.
#include <functional>

#include "platform/tween/ease.h"

namespace platform {

class TweenBuilder {
public:
    explicit TweenBuilder(int id) : id_(id) {}

    TweenBuilder& ease(Ease curve);
    // Seconds to wait before the tween starts moving; its start value is read when it starts.
    TweenBuilder& delay(float seconds);
    // true: runs in unscaled (real) time, also while the time scale is 0.
    TweenBuilder& ignoreTimeScale(bool ignore = true);
    TweenBuilder& setIgnoreTimeScale(bool ignore) { return ignoreTimeScale(ignore); }
    // Goes to the target and back `roundTrips` times (−1: without end), ending on the start value.
    // A ping-pong of 0 round trips is a plain one-way tween.
    TweenBuilder& loopPingPong(int roundTrips = -1);
    // Moves the value only `rate` times a second of the tween's time (0: every frame): a slow,
    // small motion such as a button's breathing then costs the renderer a redraw per step, not
    // per frame.
    TweenBuilder& stepsPerSecond(float rate);
    // Runs once when the tween reaches its end (never for an endless loop, a cancelled tween, or
    // one whose target was destroyed).
    TweenBuilder& onComplete(std::function<void()> callback);

    // The tween's id for Tween::cancel / Tween::isTweening; 0 when it could not be started.
    int id() const { return id_; }
    operator int() const { return id_; }  // NOLINT: implicit on purpose, `int id = Tween::...`
    bool valid() const { return id_ != 0; }

private:
    int id_;
};

}  // namespace platform
