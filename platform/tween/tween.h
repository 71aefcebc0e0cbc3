#pragma once
// Widget tweens: slides of a RectTransform's anchored position, local-scale pulses, and delayed
// calls. All are driven once per frame (in the update pass) by a hidden component on a persistent
// object that is created on first use.
//
// Timing: a tween started during frame N (or between frames) takes its first step on frame N + 1
// and reaches its target once `seconds` (+ delay) of its time have passed. By default a tween runs
// in scaled time (it stands still while the time scale is 0); ignoreTimeScale() makes it run in
// unscaled time. A tween of 0 s jumps to its target on its first step (the next frame) and
// completes there. Start values are read when the tween starts moving (after its delay).
//
// Several tweens on the same property are not merged: each writes its value every frame, the
// later-started one last. Call cancelAll(object) first to replace an object's tweens.
//
// A tween whose target (or a delayed call whose owner) is destroyed ends silently: no callback.
// Cancelling never runs the on-complete callback.
#include <functional>

#include "engine/core/math.h"
#include "platform/tween/tween_builder.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace platform {

class Tween {
public:
    // Moves the anchored position to `to` (a Vec3's z is ignored: anchored positions are 2D).
    static TweenBuilder moveAnchored(engine::RectTransform& target, engine::Vec2 to, float seconds);
    static TweenBuilder moveAnchored(engine::RectTransform& target, engine::Vec3 to, float seconds);
    // The same for the object's RectTransform; id 0 and an error log line when it has none.
    static TweenBuilder moveAnchored(engine::SceneObject& target, engine::Vec3 to, float seconds);
    // Tweens the object's transform local scale to `to`.
    static TweenBuilder scale(engine::SceneObject& target, engine::Vec3 to, float seconds);

    // Runs `call` after `seconds` of UNSCALED time (use .ignoreTimeScale(false) for scaled time).
    // The owner form drops the call silently when `owner` is destroyed first, and cancelAll(owner)
    // cancels it: use it whenever the call touches a component.
    static TweenBuilder delayedCall(float seconds, std::function<void()> call);
    static TweenBuilder delayedCall(engine::SceneObject& owner, float seconds, std::function<void()> call);

    // Stops a tween or delayed call; false when no such one is running (unknown, finished or 0).
    static bool cancel(int id);
    // Stops every tween targeting `object` and every delayed call it owns; returns how many.
    static int cancelAll(engine::SceneObject& object);
    // Stops everything.
    static void cancelAll();

    // True from the start call until it completes or is cancelled (its delay included).
    static bool isTweening(int id);
    // True while some tween targets `object` (delayed calls it owns do not count).
    static bool isTweening(const engine::SceneObject& object);
    // Tweens and delayed calls pending.
    static int activeCount();
};

}  // namespace platform
