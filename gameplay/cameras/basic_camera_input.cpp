/*
 * Picks the chase camera's orbit input at each fixed step: the look axes when both are named and
 * SpecificControl is off, otherwise the pair for m_CameraAngle.
 */
#include "gameplay/cameras/basic_camera_input.h"

#include "engine/input/input.h"
#include "gameplay/vehicle/driven_car.h"

engine::Vec2 BasicCameraInput::orbitInput() const {
    if (!xInputAxis.empty() && !yInputAxis.empty() && !SpecificControl)
        return {engine::Input::getAxis(xInputAxis), engine::Input::getAxis(yInputAxis)};
    return orbitInputFor(m_CameraAngle);
}

std::string BasicCameraInput::viewName() const {
    // Has to match the test in orbitInput, or the label would name a different view.
    const bool free = !xInputAxis.empty() && !yInputAxis.empty() && !SpecificControl;
    return std::string("Camera: ") + (free ? "chase" : camAngleName(m_CameraAngle));
}

void BasicCameraInput::fixedUpdate() { DrivenCar::setOrbitInput(object(), orbitInput()); }
