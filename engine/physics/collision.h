#pragma once
// What onCollisionEnter receives: the contact seen from the receiving side.
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vec3 point;           // world, on the other collider's surface
    Vec3 normal;          // world, from the other collider towards the receiving one
    float separation = 0; // negative when penetrating
};

struct Collision {
    Collider* collider = nullptr;    // the other collider (valid during the call)
    Rigidbody* rigidbody = nullptr;  // the other collider's body, nullptr when static
    Collider* thisCollider = nullptr;
    std::vector<ContactPoint> contacts;
    // Velocity of the other side relative to the receiving one just before the contact step.
    Vec3 relativeVelocity;
    // Total impulse the solver applied to the receiving side in that step (N s).
    Vec3 impulse;
};

}  // namespace engine
