#pragma once
// Collision damage: hard hits (above `threshold` m/s of closing speed) lower the engine's health;
// repair() makes the car whole again. On the car's root, next to Vehicle.
#include "engine/core/component.h"

namespace platform {

class VehicleDamage : public engine::Component {
public:
    VehicleDamage() { setTicks(0); }

    float threshold = 12;       // m/s of impact speed below which nothing is hurt
    float healthPerMs = 0.02f;  // health lost per m/s above the threshold
    float damage = 0;           // 0..1 accumulated (1 - engine health when nothing else changed it)
    bool invulnerable = false;

    void repair();
    // Applies a hit of this closing speed (m/s); what onCollisionEnter calls.
    void hit(float impactSpeed);

    void onCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace platform
