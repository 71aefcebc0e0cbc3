#pragma once
// One running parameter tween, as the runner keeps it. Internal to the package.
#include <array>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "platform/paramtween/ease_type.h"

namespace engine { class SceneObject; }

namespace platform {

enum class ParamTweenKind { Move, Rotate };
enum class LoopType { None, Loop, PingPong };

struct ParamTweenRecord {
    ParamTweenKind kind = ParamTweenKind::Move;
    engine::Ref<engine::SceneObject> target;
    std::array<std::optional<float>, 3> axisTargets;  // x, y, z; empty axes keep their value
    bool isLocal = false;
    EaseType ease = EaseType::Linear;
    LoopType loop = LoopType::None;
    double seconds = 1.0;
    double delay = 0.0;
    double startTime = 0.0;  // scaled game time of the start call
    bool started = false;    // end values are fixed once the delay is over
    engine::Vec3 from{};
    engine::Vec3 to{};
    bool over = false;
};

}  // namespace platform
