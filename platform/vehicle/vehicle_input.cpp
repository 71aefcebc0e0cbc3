#include "platform/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace platform {
namespace {
// NaN would poison the whole body; treat it as no input.
float clampOr0(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }
}  // namespace

void VehicleInput::setAccelerator(float v) { accelerator = clampOr0(v, 0, 1); }
void VehicleInput::setBrake(float v) { brake = clampOr0(v, 0, 1); }
void VehicleInput::setSteering(float v) { steering = clampOr0(v, -1, 1); }
void VehicleInput::setHandbrake(float v) { handbrake = clampOr0(v, 0, 1); }
void VehicleInput::setAirYaw(float v) { airYaw = clampOr0(v, -1, 1); }
void VehicleInput::setAirPitch(float v) { airPitch = clampOr0(v, -1, 1); }

void VehicleInput::clear() {
    accelerator = brake = steering = handbrake = airYaw = airPitch = 0;
    boost = false;
}

void VehicleInput::fixedUpdate() {
    if (!readKeyboard) return;
    const float v = engine::Input::getAxis("Vertical"), h = engine::Input::getAxis("Horizontal");
    setAccelerator(std::max(0.0f, v));
    setBrake(std::max(0.0f, -v));
    setSteering(h);
    setHandbrake(engine::Input::getButton("Handbrake") ? 1.0f : 0.0f);
    setBoost(engine::Input::getButton("Boost"));
    setAirYaw(h);
    setAirPitch(-h);  // as the steering arrows do; the pedals never tilt the car
}

}  // namespace platform
