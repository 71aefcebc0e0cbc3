#pragma once
// What the game feeds the chase camera's orbit: the look axes, or one of four fixed angles.
#include <string>

#include "engine/core/component.h"
#include "gameplay/cameras/cam_angles.h"

class BasicCameraInput : public engine::Component {
public:
    CamAngles m_CameraAngle = CamAngles::FrontLeft;
    bool SpecificControl = false;
    std::string xInputAxis = "Look X";
    std::string yInputAxis = "Look Y";

    // The orbit input this step: the look axes while free, else the fixed angle's pair.
    engine::Vec2 orbitInput() const;
    // What the player sees this as: "Camera: chase" while the look axes drive it, else the angle's
    // name ("Camera: back left").
    std::string viewName() const;

protected:
    void onCreate() override { setTicks(engine::kTickFixedUpdate); }
    void fixedUpdate() override;
};
