#pragma once
// The car's engine as the sound side sees it: ignition, health, pitch range and damage wobble.
// Lives on the car's "engine" child together with GasMotor and DriveForce.
#include "engine/core/component.h"

namespace platform {

class VehicleEngine : public engine::Component {
public:
    VehicleEngine() { setTicks(0); }

    bool ignition = true;        // off: no drive force
    float health = 1;            // 0..1; 0 = destroyed, no drive
    float minPitch = 0.6f;       // sound pitch at idle
    float maxPitch = 2.2f;       // sound pitch at maximum RPM
    float damagePitchWobble = 1; // scale of the sound's wobble as health drops

    bool running() const { return ignition && health > 0; }
    void setHealth(float h);     // clamped to 0..1
};

}  // namespace platform
