#pragma once
// Watches the car for jumps, drifts and flips. On the car's root, next to Vehicle. The game reads
// the "last" values and writes them back to 0 once taken; the detector only ever adds or starts anew.
//   Jump: begins when all four wheels leave the ground; jumpDistance is the largest horizontal
//         distance from the take-off point reached while airborne (m). Hops under
//         `minJumpAirTime` leave it at 0.
//   Drift: in progress while the car slides sideways by more than `driftAngle` degrees above
//          `driftMinSpeed` with a wheel on the ground; driftDistance is the ground covered (m).
//   Flips: whole turns about the car's side axis (front/back flips) or long axis (rolls) while
//          airborne; flips counts them (also during the flight) and flipsInProgressText reads
//          e.g. "Front Flip x2" while airborne and "" once every wheel is back on the ground.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace platform {

class Vehicle;

class StuntDetector : public engine::Component {
public:
    StuntDetector() { setTicks(engine::kTickFixedUpdate); }

    // Settings.
    float minJumpAirTime = 0.35f;  // s
    float driftAngle = 12;         // degrees of sideways slide
    float driftMinSpeed = 6;       // m/s
    float driftEndDelay = 0.4f;    // s the slide must stay below the angle to end the drift

    // Reported values.
    float jumpDistance = 0;        // m, current or last jump
    engine::Vec3 takeOffPoint;     // world position at the last take-off
    bool airborne = false;         // no wheel touches the ground
    float airTime = 0;             // s of the current or last flight
    float driftDistance = 0;       // m, current or last drift
    bool driftInProgress = false;
    float flips = 0;               // whole flips of the current or last flight
    std::string flipsInProgressText;

    int wheelsOnGround() const;

protected:
    void onCreate() override;
    void fixedUpdate() override;

private:
    void trackJump(int grounded, float dt);
    void trackDrift(int grounded, float dt);
    void trackFlips(float dt);

    engine::Ref<Vehicle> vehicle_;
    bool jumping_ = false;       // four wheels left the ground and not all are back
    float pitchTurn_ = 0;        // degrees turned about the side axis this flight
    float rollTurn_ = 0;         // degrees turned about the long axis this flight
    float driftCalm_ = 0;        // s below the drift angle
};

}  // namespace platform
