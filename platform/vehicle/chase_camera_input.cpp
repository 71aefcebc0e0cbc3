/*
 * Passes the orbit input on to the ChaseCamera each physics step, with an unnamed axis counting as
 * 0.
 */
#include "platform/vehicle/chase_camera_input.h"

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "platform/vehicle/chase_camera.h"

namespace platform {

void ChaseCameraInput::onCreate() { camera_ = getComponent<ChaseCamera>(); }

engine::Vec2 ChaseCameraInput::orbitInput() {
    const float x = xAxis.empty() ? 0.0f : engine::Input::getAxis(xAxis);
    const float y = yAxis.empty() ? 0.0f : engine::Input::getAxis(yAxis);
    return {x, y};
}

void ChaseCameraInput::fixedUpdate() {
    // Picks up a camera that was added after this component; until then no input is read.
    if (!camera_) camera_ = getComponent<ChaseCamera>();
    if (camera_) camera_->setOrbitInput(orbitInput());
}

}  // namespace platform
