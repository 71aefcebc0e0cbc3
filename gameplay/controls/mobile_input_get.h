#pragma once
// On each car: every physics step, turns the scene's on-screen input (or the phone's tilt) into
// the car's driving inputs.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class MobileInput;

struct CarInputs {
    float accelerator = 0;
    float brake = 0;
    float steering = 0;
    float handbrake = 0;
    bool boost = false;
    float airYaw = 0;
    float airPitch = 0;
};

class MobileInputGet : public engine::Component {
public:
    float steerFactor = 1;
    float flipFactor = 1;
    float deltaFactor = 10;
    engine::Ref<MobileInput> setter;
    engine::Vec3 accelerationPrev;
    engine::Vec3 accelerationDelta;

    // This step's inputs from `setter` and the tilt reading `acceleration`.
    CarInputs read(engine::Vec3 acceleration);
    // `onScreen` with the keyboard's and game controllers' driving added: the engine's smoothed
    // "Horizontal" and "Vertical" axes steer and drive, "Handbrake" and "Boost" hold. Each device
    // adds to the others, so keys, sticks, buttons and tilt can be used together.
    CarInputs withDevices(CarInputs onScreen) const;
    // The inputs of the last step.
    const CarInputs& last() const { return last_; }

protected:
    void onStart() override;
    void fixedUpdate() override;

private:
    CarInputs last_;
};
