#pragma once
// Surface response of a collider. Combined per contact pair by multiplying frictions and taking
// the larger bounciness (Bullet's own combining rule for friction, the common one for bounce).
namespace engine {

struct PhysicsMaterial {
    float friction = 0.6f;    // Coulomb coefficient, >= 0
    float bounciness = 0.0f;  // restitution, 0 (no bounce) .. 1
    float rollingFriction = 0.0f;
};

}  // namespace engine
