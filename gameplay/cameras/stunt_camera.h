#pragma once
// On the chase camera, in the free-drive level only: while the car is airborne the camera shows
// it level from behind-right; the landing hands the camera back to free look, once per jump.
#include "engine/core/component.h"

class StuntCamera : public engine::Component {
public:
    bool once = true;  // the landing after the last take-off has been handled

protected:
    void onCreate() override { setTicks(engine::kTickFixedUpdate); }
    void fixedUpdate() override;
};
