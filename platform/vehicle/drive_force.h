#pragma once
// What the drivetrain delivers at the driven wheels this step, and the engine speed the wheels
// feed back (RPM the wheels' turning asks of the engine in the current gear).
#include "engine/core/component.h"

namespace platform {

class DriveForce : public engine::Component {
public:
    DriveForce() { setTicks(0); }

    float force = 0;        // N along the car at the driven wheels (negative in reverse)
    float feedbackRpm = 0;  // RPM
};

}  // namespace platform
