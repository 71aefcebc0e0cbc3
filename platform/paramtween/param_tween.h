#pragma once
// Move and rotate tweens configured by a table of named parameters:
//   "x", "y", "z"  number: target on that axis; absent axes keep their value
//   "isLocal"      bool (default false): work in the parent's frame (local position / local Euler
//                  angles) instead of the world frame
//   "easetype"     string (default "linear"): a curve name from ease_type.h; unknown names run
//                  linear with a warning
//   "looptype"     string (default "none"): "none" (stop at the target), "loop" (restart from the
//                  start value after each sweep), "pingPong" (there and back without end)
//   "time"         number (default 1): seconds per sweep
//   "delay"        number (default 0): seconds before the first sweep
// Unknown names are ignored. Example:
//   ParamTween::MoveTo(obj, ParamTween::Hash("y", 2, "time", 1.5f, "looptype", "pingPong"));
//
// Time is the scaled game time (tweens stand still while the game is paused), counted from the
// start call; start values are read when the delay is over. Rotations interpolate each Euler
// angle on its own, in degrees, so a rotate-to of 360 on y makes a whole turn. Tweens on the same
// object are not merged: each writes its value every frame, the later-started one last.
// A tween whose object is destroyed ends silently. Everything is advanced once per frame, in the
// update pass, by a hidden component on a persistent object made on first use.
#include <utility>

#include "platform/paramtween/tween_params.h"

namespace engine { class SceneObject; }

namespace platform {

class ParamTween {
public:
    // Builds a parameter table from name/value pairs: Hash("x", 1.0f, "isLocal", true, ...).
    template <class... Pairs>
    static TweenParams Hash(Pairs&&... pairs) {
        static_assert(sizeof...(Pairs) % 2 == 0, "Hash takes name/value pairs");
        TweenParams params;
        addPairs(params, std::forward<Pairs>(pairs)...);
        return params;
    }

    // Return false (with an error log line) when nothing was started: engine not running.
    static bool MoveTo(engine::SceneObject& target, const TweenParams& params);
    static bool RotateTo(engine::SceneObject& target, const TweenParams& params);
    // Stops every tween of `target` where it stands; returns how many.
    static int Stop(engine::SceneObject& target);
    // Tweens running on `target` (their delay included).
    static int Count(const engine::SceneObject& target);

private:
    static void addPairs(TweenParams&) {}
    template <class Name, class Value, class... Rest>
    static void addPairs(TweenParams& params, Name&& name, Value&& value, Rest&&... rest) {
        params.insert_or_assign(std::string(std::forward<Name>(name)), toTweenValue(std::forward<Value>(value)));
        addPairs(params, std::forward<Rest>(rest)...);
    }
};

}  // namespace platform
