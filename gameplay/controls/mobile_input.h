#pragma once
// The on-screen input holder: pedals, handbrake, boost and steering buttons, or tilt steering,
// and which of the four control schemes the HUD shows.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

enum class MobileControlMode { Accelerometer = 0, Buttons = 1 };

// Numbered as the settings' "Controls" value. Every scheme but Tilt steers with `steer`.
enum class ControlScheme { Arrows = 0, Wheel = 1, Tilt = 2, Pads = 3 };
inline constexpr int kControlSchemes = 4;

class MobileInput : public engine::Component {
public:
    MobileControlMode ControlMode = MobileControlMode::Buttons;
    ControlScheme scheme = ControlScheme::Arrows;
    engine::Ref<engine::SceneObject> Left;
    engine::Ref<engine::SceneObject> Right;
    // What each scheme shows (an object may belong to several), and the HUD's mark on the button
    // of each scheme.
    std::array<std::vector<engine::Ref<engine::SceneObject>>, kControlSchemes> schemeControls;
    std::array<engine::Ref<engine::SceneObject>, kControlSchemes> schemeMarks;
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
    // Shows the controls of `scheme` and marks it. The mode decides between tilt and the rest: in
    // Accelerometer mode the scheme is Tilt, in Buttons mode a scheme left at Tilt becomes Arrows.
    // Left and Right show only with the arrows, so only in Buttons mode.
    void ChangeControls();
    // The scheme stored in "Controls" (Arrows when absent or out of range).
    static ControlScheme storedScheme();

protected:
    void onCreate() override;
    void onStart() override { ChangeControls(); }
};
