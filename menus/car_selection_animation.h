#pragma once
// Marks the car panel's animated content; it has no behaviour of its own.
#include "engine/core/component.h"

class CarSelectionAnimation : public engine::Component {
public:
    CarSelectionAnimation() { setTicks(0); }
};
