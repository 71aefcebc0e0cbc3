#pragma once
// One wheel of a raycast car: where it hangs, how it is sprung, and what it touched last step.
// Plain data owned by Vehicle, which does the physics; the visual object only follows.
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine { class SceneObject; class Collider; }

namespace platform {

struct VehicleWheel {
    // Set-up (car-local, metres).
    engine::Vec3 anchor;        // wheel centre at full droop, in the car's space
    float radius = 0.4f;        // m
    float travel = 0.3f;        // m of upward travel from full droop
    float springRate = 35000;   // N/m
    float damperRate = 3000;    // N per m/s of compression speed
    bool front = false;
    bool left = false;
    bool steers = false;
    bool driven = false;
    engine::Ref<engine::SceneObject> visual;  // pivot object the wheel mesh hangs from

    // State after the last physics step.
    bool grounded = false;
    float compression = 0;        // m up from full droop, 0..travel
    float load = 0;               // N the ground carries here
    engine::Vec3 contactPoint;    // world
    engine::Vec3 contactNormal{0, 1, 0};
    engine::Ref<engine::Collider> groundCollider;  // what the ray hit in the last step
    float steerAngle = 0;         // degrees, positive to the right
    float spinAngle = 0;          // degrees, for the visual
    float spinSpeed = 0;          // rad/s
    float sideSlip = 0;           // m/s of sideways sliding at the contact
    float forwardSlip = 0;        // m/s of the tyre spinning or locking against the ground
};

}  // namespace platform
