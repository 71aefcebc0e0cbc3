#pragma once
// Spins its object at a constant rate about the chosen axes of its local frame, every frame.
#include "engine/core/component.h"

class ObjectRotation : public engine::Component {
public:
    float speed = 0;  // degrees per second
    bool x = false;
    bool y = false;
    bool z = false;

protected:
    void onCreate() override { setTicks(engine::kTickUpdate); }
    void update() override;
};
