#pragma once
// The car's reset, extended for the game: the position reset goes back to the last checkpoint
// (or the start) facing along it, and the HUD's reset also puts the camera back to its default.
// The package handles the "Reset Rotation" / "Reset Position" buttons and the fall limit.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "platform/vehicle/vehicle_reset.h"

class BasicCameraInput;

class VehicleDebug : public platform::VehicleReset {
public:
    engine::Vec3 spawnPos;
    engine::Vec3 spawnRot = engine::Vec3::forward();
    // Without spawn values from the spawner, the pose the car starts in is its first reset point.
    bool spawnAtStartPose = true;
    engine::Ref<BasicCameraInput> m_BCI;
    int spawnCheckpoint = 0;  // the checkpoint that set spawnPos, from 1; 0 before any

    // The HUD's reset: default camera, then the rotation and the position reset.
    void ResetingFun();
    void ResetRotation() { resetRotation(); }
    void ResetPosition() { resetPosition(); }
    void onFlipRequested() override { ResetingFun(); }
    // The HUD's reset without the camera's (a checkpoint lies on the road, so the car comes back one
    // unit above it, not in it), and a note saying where the car is back.
    void onFell() override;

protected:
    void onStart() override;
    platform::ResetTarget resetTarget() const override { return {spawnPos, spawnRot}; }
};
