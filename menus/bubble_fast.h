#pragma once
// A level button's pulse: its scale breathes 2 % in and out while the component is enabled.
#include "engine/core/component.h"
#include "engine/core/math.h"

class BubbleFast : public engine::Component {
public:
    BubbleFast() { setTicks(0); }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    int pulseTween_ = 0;
    engine::Vec3 restingScale_{1, 1, 1};
};
