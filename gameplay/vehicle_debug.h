#pragma once
// The car's reset: back to the last checkpoint (or the start) facing along it, or just upright.
// Also on the "Reset Rotation" / "Reset Position" buttons and when the car falls below fallLimit.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class BasicCameraInput;

class VehicleDebug : public engine::Component {
public:
    engine::Vec3 spawnPos;
    engine::Vec3 spawnRot = engine::Vec3::forward();
    float fallLimit = -20.0f;
    // The template leaves no spawn values: the pose the car starts in is its first reset point.
    bool spawnAtStartPose = true;
    engine::Ref<BasicCameraInput> m_BCI;

    // The HUD's reset: default camera, then the rotation and the position reset.
    void ResetingFun();
    void ResetRotation();
    void ResetPosition();

protected:
    void onStart() override;
    void update() override;

private:
    engine::Routine positionReset();
    engine::Routine rotationReset();
    void stop();
    void repair();
};
