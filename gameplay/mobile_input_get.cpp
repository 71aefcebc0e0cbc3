/*
 * Builds the driving inputs each physics step from the MobileInput found at start, then hands them
 * to DrivenCar. Buttons steer directly; tilt steering also depends on the reading from the
 * previous step.
 */
#include "gameplay/mobile_input_get.h"

#include "engine/input/input.h"
#include "gameplay/driven_car.h"
#include "gameplay/mobile_input.h"

void MobileInputGet::onStart() {
    setTicks(engine::kTickFixedUpdate);
    setter = engine::SceneObject::findObjectOfType<MobileInput>();
}

CarInputs MobileInputGet::read(engine::Vec3 acceleration) {
    CarInputs in;
    if (!setter) return in;
    const MobileInput& s = *setter;
    in.accelerator = s.accel;
    in.brake = s.brake;
    in.handbrake = s.ebrake;
    in.boost = s.boost;
    if (s.ControlMode == MobileControlMode::Buttons) {
        in.steering = s.steer * steerFactor;
        in.airYaw = s.steer * flipFactor;
        in.airPitch = -(s.steer * flipFactor);
    } else {
        // The change since the last call sharpens quick tilts: with the default factors, x going
        // from 0.10 to 0.12 steers 0.12 + 0.02 * 10 = 0.32. A second call with the same reading
        // would see no change.
        accelerationDelta = acceleration - accelerationPrev;
        accelerationPrev = acceleration;
        in.steering = steerFactor * (acceleration.x + accelerationDelta.x * deltaFactor);
        in.airYaw = acceleration.x * flipFactor;
        in.airPitch = -(acceleration.z * flipFactor);
    }
    return in;
}

void MobileInputGet::fixedUpdate() {
    if (!setter) return;
    last_ = read(engine::Input::acceleration());
    DrivenCar::applyInputs(object(), last_);
}
