#include "gameplay/controls/mobile_input.h"

#include <algorithm>
#include <cmath>

namespace {
// NaN from a broken feed must not reach the car.
float clampOr0(float f, float lo, float hi) { return std::isnan(f) ? 0.0f : std::clamp(f, lo, hi); }
}  // namespace

void MobileInput::SetAccel(float f) { accel = clampOr0(f, 0, 1); }
void MobileInput::SetBrake(float f) { brake = clampOr0(f, 0, 1); }
void MobileInput::SetEbrake(float f) { ebrake = clampOr0(f, 0, 1); }
void MobileInput::SetSteer(float f) { steer = clampOr0(f, -1, 1); }

void MobileInput::ChangeControls() {
    const bool buttons = ControlMode == MobileControlMode::Buttons;
    if (Left) Left->setActive(buttons);
    if (Right) Right->setActive(buttons);
}
