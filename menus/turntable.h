#pragma once
// Turns its object about the vertical axis in real time, so the display cars keep turning while
// the time scale is 0.
#include "engine/core/component.h"

class Turntable : public engine::Component {
public:
    Turntable() { setTicks(engine::kTickUpdate); }
    float degreesPerSecond = 25.0f;

protected:
    void update() override;
};
