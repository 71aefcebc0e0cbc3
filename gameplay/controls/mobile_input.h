#pragma once
// The on-screen input holder: pedals, handbrake, boost and steering buttons, or tilt steering.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

enum class MobileControlMode { Accelerometer = 0, Buttons = 1 };

class MobileInput : public engine::Component {
public:
    MobileControlMode ControlMode = MobileControlMode::Buttons;
    engine::Ref<engine::SceneObject> Left;
    engine::Ref<engine::SceneObject> Right;
    float accel = 0;
    float brake = 0;
    float ebrake = 0;
    float steer = 0;
    bool boost = false;

    void SetAccel(float f);
    void SetBrake(float f);
    void SetEbrake(float f);
    void SetSteer(float f);
    void SetBoost(bool b) { boost = b; }
    // Shows the steering buttons only in Buttons mode.
    void ChangeControls();

protected:
    void onCreate() override { setTicks(0); }
    void onStart() override { ChangeControls(); }
};
