#pragma once
// Puts a stuck or fallen car back. On the car's root, next to Vehicle; games derive from it
// (override resetPosition() or resetTarget(), and onFlipRequested()).
//   Rotation reset: repairs, then after the next physics step stands the car upright keeping its
//                   position and heading, lifts it 1 m and zeroes its velocities.
//   Position reset: repairs, puts the car at resetTarget() (by default the last safe point: where
//                   it last stood on four wheels, upright), and after the next physics step turns
//                   it to face the target direction and zeroes its velocities.
// Every frame the engine buttons "Reset Rotation" and "Reset Position" start them, and falling
// below `fallLimit` (world y, m) calls onFell(), by default a position reset.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace platform {

struct ResetTarget {
    engine::Vec3 position;
    engine::Vec3 direction{0, 0, 1};  // forward, flattened onto the ground plane when used
};

class VehicleReset : public engine::Component {
public:
    VehicleReset() { setTicks(engine::kTickFixedUpdate | engine::kTickUpdate); }

    float fallLimit = -20;      // m
    bool readButtons = true;    // react to the engine's reset buttons
    float lift = 1;             // m the rotation reset lifts the car
    float safePointInterval = 0.5f;  // s between safe-point samples

    void resetRotation();
    virtual void resetPosition();
    void resetPositionTo(engine::Vec3 position, engine::Vec3 direction);
    // What the spawner's FlipCar() asks for; the base rights the car (resetRotation).
    virtual void onFlipRequested();
    // The car fell below `fallLimit`: the base starts the position reset.
    virtual void onFell() { resetPosition(); }

    ResetTarget lastSafePoint() const { return safe_; }
    void setSafePoint(engine::Vec3 position, engine::Vec3 direction);
    int resetCount() const { return resets_; }

protected:
    void onCreate() override;
    void fixedUpdate() override;  // safe-point sampling
    void update() override;       // buttons and fall limit
    virtual ResetTarget resetTarget() const { return safe_; }

private:
    engine::Routine rotationRoutine();
    engine::Routine positionRoutine(engine::Vec3 position, engine::Vec3 direction);
    void repair();

    ResetTarget safe_;
    float sinceSafe_ = 0;
    int resets_ = 0;
    bool positionPending_ = false;
};

}  // namespace platform
