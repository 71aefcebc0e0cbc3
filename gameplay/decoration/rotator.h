#pragma once
// Spins its object at a constant rate about its own axes, every frame. Opposite switches that are
// both on cancel out.
#include "engine/core/component.h"

class Rotator : public engine::Component {
public:
    float speed = 0;  // degrees per second
    bool ForwardX = false;
    bool ForwardY = false;
    bool ForwardZ = false;
    bool ReverseX = false;
    bool ReverseY = false;
    bool ReverseZ = false;

protected:
    void onCreate() override { setTicks(engine::kTickUpdate); }
    void update() override;
};
