/*
 * Gathers a car's inputs at each physics step: read() takes the on-screen values or the tilt,
 * withDevices() adds keys and controllers, and DrivenCar receives the sum. The MobileInput is
 * looked up once, on start; without one the step ends early and not even the keys reach the car.
 */
#include "gameplay/controls/mobile_input_get.h"

#include <algorithm>

#include "engine/input/input.h"
#include "gameplay/controls/mobile_input.h"
#include "gameplay/vehicle/driven_car.h"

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
        // The change since the last reading is taken before that reading is overwritten, and makes
        // the steering lead a quick tilt. With deltaFactor 10, going from 0.20 to 0.22 steers as
        // 0.22 + 0.02 * 10 = 0.42.
        accelerationDelta = acceleration - accelerationPrev;
        accelerationPrev = acceleration;
        in.steering = steerFactor * (acceleration.x + accelerationDelta.x * deltaFactor);
        in.airYaw = acceleration.x * flipFactor;
        in.airPitch = -(acceleration.z * flipFactor);
    }
    return in;
}

CarInputs MobileInputGet::withDevices(CarInputs in) const {
    using engine::Input;
    const float drive = Input::getAxis("Vertical"), steer = Input::getAxis("Horizontal");
    // The sign of the axis picks the pedal: -0.4 adds 0.4 to the brake and nothing to the
    // accelerator.
    in.accelerator = std::clamp(in.accelerator + std::max(0.0f, drive), 0.0f, 1.0f);
    in.brake = std::clamp(in.brake + std::max(0.0f, -drive), 0.0f, 1.0f);
    // Keys and sticks turn the car in the air as the on-screen arrows do: the steering yaws and
    // pitches it; the pedals never tilt it.
    in.steering += steer * steerFactor;
    in.airYaw += steer * flipFactor;
    in.airPitch += -(steer * flipFactor);
    if (Input::getButton("Handbrake")) in.handbrake = 1;
    in.boost = in.boost || Input::getButton("Boost");
    return in;
}

void MobileInputGet::fixedUpdate() {
    if (!setter) return;
    last_ = withDevices(read(engine::Input::acceleration()));
    DrivenCar::applyInputs(object(), last_);
}
