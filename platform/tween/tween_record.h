#pragma once
// One running tween or delayed call, as kept by TweenRunner. Internal to the tween package.
#include <functional>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "platform/tween/ease.h"

namespace platform {

enum class TweenKind { AnchoredPosition, LocalScale, Call };

struct TweenRecord {
    int id = 0;
    TweenKind kind = TweenKind::Call;
    engine::Ref<engine::SceneObject> target;  // the tweened object, or a delayed call's owner
    bool needsTarget = false;                  // ends silently once `target` is gone
    engine::Ref<engine::RectTransform> rect;   // AnchoredPosition only
    engine::Vec3 from{}, to{};
    float seconds = 0;  // length of one leg (for a call: its wait)
    float delay = 0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    int roundTrips = 0;  // ping-pong round trips; 0 one-way, -1 endless
    float stepsPerSecond = 0;  // > 0: the value moves only at whole steps of the tween's time
    std::function<void()> call;  // a delayed call's function
    std::function<void()> onComplete;
    double elapsed = 0;  // in the tween's own time, delay included
    long createdFrame = 0;
    bool started = false;
    bool over = false;  // completed or cancelled; removed at the next compaction
};

}  // namespace platform
