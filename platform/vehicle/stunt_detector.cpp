/*
 * Each physics step counts the wheels on the ground once and hands that count to three trackers.
 * Jump tracking must run first: it sets airborne and jumping_, and flip tracking adds up rotation
 * only while both hold. Drift tracking needs just the count and the vehicle's speeds. Distances
 * and the flip count stay in the public fields after a stunt ends, so they can still be collected
 * later.
 */
#include "platform/vehicle/stunt_detector.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/vehicle.h"

namespace platform {

using engine::Vec3;

int StuntDetector::wheelsOnGround() const { return vehicle_ ? vehicle_->groundedWheelCount() : 0; }

void StuntDetector::onCreate() { vehicle_ = getComponent<Vehicle>(); }

void StuntDetector::fixedUpdate() {
    if (!vehicle_) vehicle_ = getComponent<Vehicle>();
    if (!vehicle_ || !vehicle_->body()) return;
    const float dt = engine::Time::fixedDeltaTime();
    const int grounded = vehicle_->groundedWheelCount();
    trackJump(grounded, dt);
    trackDrift(grounded, dt);
    trackFlips(dt);
}

void StuntDetector::trackJump(int grounded, float dt) {
    const Vec3 p = transform().position();
    const bool wasAirborne = airborne;
    airborne = grounded == 0;
    // A car that touches with one to three wheels and lifts again is still in the same jump, so
    // its take-off point, air time and turns are kept.
    if (airborne && !wasAirborne && !jumping_) {
        jumping_ = true;
        takeOffPoint = p;
        airTime = 0;
        jumpDistance = 0;  // a new jump; the last one was taken when the car landed on four wheels
        pitchTurn_ = rollTurn_ = 0;
    }
    if (!jumping_) return;
    if (airborne) {
        airTime += dt;
        // With 0.02 s steps the default 0.35 s is passed on the 18th airborne step (0.36 s).
        if (airTime >= minJumpAirTime) {
            const Vec3 d = p - takeOffPoint;
            const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
            if (horizontal > jumpDistance) jumpDistance = horizontal;
        }
    } else if (grounded == Vehicle::kWheelCount) {
        jumping_ = false;  // landed on all four: the flight is over
    }
}

void StuntDetector::trackDrift(int grounded, float dt) {
    const float fwd = vehicle_->speed(), side = vehicle_->sidewaysSpeed();
    const float planar = std::sqrt(fwd * fwd + side * side);
    // Absolute speeds give an angle of 0 to 90 degrees, even when rolling backwards: 20 m/s ahead
    // and 5 sideways is 14 degrees, past the default 12.
    const float angle = planar > 0.1f ? std::atan2(std::abs(side), std::abs(fwd)) * engine::kRadToDeg : 0.0f;
    const bool sliding = grounded > 0 && planar > driftMinSpeed && angle > driftAngle;
    if (sliding) {
        if (!driftInProgress) {
            driftInProgress = true;
            driftDistance = 0;
        }
        driftCalm_ = 0;
    } else if (driftInProgress) {
        driftCalm_ += dt;
        // A brief straightening keeps the drift open and its metres still count; losing all wheels
        // ends it at once.
        if (driftCalm_ >= driftEndDelay || grounded == 0) driftInProgress = false;
    }
    if (driftInProgress) driftDistance += planar * dt;
}

void StuntDetector::trackFlips(float dt) {
    if (jumping_ && airborne) {
        const Vec3 w = vehicle_->body()->angularVelocity();
        pitchTurn_ += engine::dot(w, transform().right()) * dt * engine::kRadToDeg;
        rollTurn_ += engine::dot(w, transform().forward()) * dt * engine::kRadToDeg;
        // The turns are signed, so rocking back takes degrees off again; 725 degrees gives 2.
        const float pitchFlips = std::floor(std::abs(pitchTurn_) / 360.0f);
        const float rollFlips = std::floor(std::abs(rollTurn_) / 360.0f);
        const float whole = pitchFlips + rollFlips;
        if (whole > 0) {
            flips = whole;
            const char* kind = pitchFlips >= rollFlips ? (pitchTurn_ > 0 ? "Front Flip" : "Back Flip") : "Barrel Roll";
            flipsInProgressText = std::string(kind) + " x" + std::to_string(static_cast<int>(whole));
        }
        return;
    }
    if (!jumping_) flipsInProgressText.clear();
}

}  // namespace platform
