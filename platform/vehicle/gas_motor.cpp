/*
 * Derives the engine speed from the wheels or the throttle, smooths it, and then lets the gearbox
 * choose a gear from it.
 */
#include "platform/vehicle/gas_motor.h"

#include <algorithm>
#include <cmath>

namespace platform {

float GasMotor::torqueShare(float engineRpm) const {
    // Keeps the division below valid when maxRpm is not above idleRpm.
    const float span = std::max(1.0f, maxRpm - idleRpm);
    const float t = std::clamp((engineRpm - idleRpm) / span, 0.0f, 1.0f);
    const float d = (t - 0.6f) / 0.6f;
    return std::clamp(1.0f - 0.3f * d * d, 0.55f, 1.0f);
}

void GasMotor::step(float wheelSpin, float throttle, bool wheelsGrounded, bool reverse, float dt) {
    const float toRpm = 60.0f / (2.0f * 3.14159265f);
    // 100 rad/s through a total ratio of 4 is 400 rad/s, about 3820 RPM. The abs keeps it positive
    // in reverse.
    const float fromWheels = std::abs(wheelSpin * gearbox.totalRatio()) * toRpm;
    float target;
    if (wheelsGrounded && !gearbox.shifting()) target = std::max(idleRpm, fromWheels);
    else target = idleRpm + (maxRpm - idleRpm) * 0.85f * throttle;  // free revving
    if (gearbox.shifting()) target = std::max(idleRpm, fromWheels * 0.85f);
    // The flywheel cannot follow at once; it settles in about a tenth of a second.
    const float k = std::clamp(dt * 12.0f, 0.0f, 1.0f);
    rpm += (std::min(target, maxRpm) - rpm) * k;
    rpm = std::clamp(rpm, idleRpm * 0.5f, maxRpm);
    // Rewritten every step, so limits set directly on the gearbox do not last; 7000 gives 6300 and
    // 3150.
    gearbox.upshiftRpm = maxRpm * 0.9f;
    gearbox.downshiftRpm = maxRpm * 0.45f;
    gearbox.step(std::max(rpm, fromWheels), reverse, dt);
}

}  // namespace platform
