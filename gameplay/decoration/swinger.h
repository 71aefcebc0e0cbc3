#pragma once
// Moves its object back and forth on one axis between its start and `value`, without end: hands a
// ping-pong tween to the parameter tween package once, when it first becomes active. The faces
// below choose what the axis value is.
#include <string>

#include "engine/core/component.h"
#include "platform/paramtween/ease_type.h"
#include "platform/paramtween/param_tween.h"

class Swinger : public engine::Component {
public:
    std::string axis = "y";  // tween parameter name of the axis: "x", "y" or "z"
    float value = 0;         // target on that axis, in the face's unit
    float time = 1;          // seconds per sweep
    float delay = 0;         // seconds before the first sweep
    platform::EaseType easeType = platform::EaseType::Linear;

protected:
    using StartTween = bool (*)(engine::SceneObject&, const platform::TweenParams&);
    explicit Swinger(StartTween start) : start_(start) {}
    void onCreate() override { setTicks(0); }
    void onStart() override;

private:
    StartTween start_;
};

// Swings the local Euler angle on `axis`; `value` is in degrees.
class HorizontalRotation : public Swinger {
public:
    HorizontalRotation() : Swinger(&platform::ParamTween::RotateTo) {}
};

// Bobs the local position on `axis`; `value` is a local coordinate.
class VerticalRotation : public Swinger {
public:
    VerticalRotation() : Swinger(&platform::ParamTween::MoveTo) {}
};
