#pragma once
// A petrol engine with an automatic gearbox. RPM follows the wheels (through the gearbox) when in
// gear, and free-revs with the throttle when the wheels spin or the car is airborne.
#include "engine/core/component.h"
#include "platform/vehicle/gearbox.h"

namespace platform {

class GasMotor : public engine::Component {
public:
    GasMotor() { setTicks(0); }

    Gearbox gearbox;
    float idleRpm = 900;
    float maxRpm = 7000;
    bool raisePitchBetweenShifts = false;  // sound hint: the pitch rises and falls during a shift
    float rpm = 900;                       // current engine speed

    bool shifting() const { return gearbox.shifting(); }
    int gear() const { return gearbox.gear(); }
    // Share of the peak torque at an engine speed (a gentle hump, 0.7 at idle, 1 at 60 %).
    float torqueShare(float engineRpm) const;
    // One step from the driven wheels' speed (rad/s), the throttle, and whether the wheels touch.
    void step(float wheelSpin, float throttle, bool wheelsGrounded, bool reverse, float dt);
};

}  // namespace platform
