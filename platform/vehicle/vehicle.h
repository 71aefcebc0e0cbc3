#pragma once
// A raycast car on the car's root object. Each physics step every wheel casts a ray down (ignoring
// triggers and the car's own body), springs push the body up, tyres push it along and across the
// ground within a friction circle, anti-roll bars keep it flat, and air control turns it while
// airborne. The root needs a Rigidbody and a body collider; the "engine" child carries
// VehicleEngine, GasMotor and DriveForce; a VehicleInput on the root gives the driver's commands.
//
// Brake: slows the car; at standstill (below 1 m/s) with `brakeAsReverse` on it drives backwards.
// Units: m, m/s, N, RPM.
#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "platform/vehicle/vehicle_tuning.h"
#include "platform/vehicle/vehicle_wheel.h"

namespace engine { class Rigidbody; }

namespace platform {

class VehicleInput;
class VehicleEngine;
class GasMotor;
class DriveForce;

class Vehicle : public engine::Component {
public:
    static constexpr int kWheelCount = 4;  // front left, front right, rear left, rear right

    Vehicle() { setTicks(engine::kTickFixedUpdate | engine::kTickUpdate); }

    // Sets the tuning and derives the wheels from it (call before the first step; the builder does).
    void configure(const VehicleTuning& tuning);
    const VehicleTuning& tuning() const { return tuning_; }

    bool brakeAsReverse = true;
    // Takes part in the ground rays' layer filter.
    unsigned groundLayerMask = 0xFFFFFFFFu;

    // Read-outs after the last physics step.
    float speed() const { return speed_; }                // m/s, forward positive
    float absoluteSpeed() const;                          // m/s, any direction
    float sidewaysSpeed() const { return sideSpeed_; }    // m/s, positive to the right
    int groundedWheelCount() const;
    bool allWheelsGrounded() const { return groundedWheelCount() == kWheelCount; }
    bool anyWheelGrounded() const { return groundedWheelCount() > 0; }
    bool reversing() const { return reversing_; }         // driving backwards in reverse gear
    float burnout() const { return burnout_; }            // 0..1, drive wheels spinning under throttle
    float acceleratorInput() const { return accel_; }     // 0..1 as used this step
    float brakeInput() const { return brake_; }           // 0..1 as used this step
    float steerInput() const { return steer_; }           // -1..1 after the steering rate limit

    const std::array<VehicleWheel, kWheelCount>& wheels() const { return wheels_; }
    std::array<VehicleWheel, kWheelCount>& wheels() { return wheels_; }

    engine::Rigidbody* body() const { return body_.get(); }
    VehicleInput* input() const { return input_.get(); }
    VehicleEngine* engine() const { return engine_.get(); }
    GasMotor* motor() const { return motor_.get(); }
    DriveForce* drive() const { return drive_.get(); }

protected:
    void onCreate() override;
    void fixedUpdate() override;
    void update() override;  // wheel visuals

private:
    void findParts();
    void readInput(float dt);
    void castWheels();
    void applySuspension(float dt);
    void applyTyres(float dt);
    void applyAirControl(float dt);
    void applyBodyAids();

    VehicleTuning tuning_;
    std::array<VehicleWheel, kWheelCount> wheels_{};
    // Found at creation and kept across frames: a part removed later reads as missing.
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<VehicleInput> input_;
    engine::Ref<VehicleEngine> engine_;
    engine::Ref<GasMotor> motor_;
    engine::Ref<DriveForce> drive_;
    bool configured_ = false;

    float speed_ = 0, sideSpeed_ = 0, burnout_ = 0;
    float accel_ = 0, brake_ = 0, steer_ = 0, handbrake_ = 0;
    bool boost_ = false, reversing_ = false;
};

}  // namespace platform
