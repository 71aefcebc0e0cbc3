#pragma once
// Bobs its object's local position on one axis between its start and `value`, without end:
// hands a ping-pong tween to the parameter tween package once, when it first becomes active.
#include <string>

#include "engine/core/component.h"
#include "platform/paramtween/ease_type.h"

class VerticalRotation : public engine::Component {
public:
    std::string axis = "y";  // tween parameter name of the axis: "x", "y" or "z"
    float value = 0;         // target local position coordinate
    float time = 1;          // seconds per sweep
    float delay = 0;         // seconds before the first sweep
    platform::EaseType easeType = platform::EaseType::Linear;

protected:
    void onCreate() override { setTicks(0); }
    void onStart() override;
};
