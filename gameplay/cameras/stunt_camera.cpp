/*
 * Takes over the chase camera in the free-drive level while no wheel touches the ground, and gives
 * it back on the first step with a wheel down.
 */
#include "gameplay/cameras/stunt_camera.h"

#include "engine/core/scene_object.h"
#include "gameplay/cameras/basic_camera_input.h"
#include "gameplay/flow/level_manager.h"
#include "gameplay/vehicle/driven_car.h"

void StuntCamera::fixedUpdate() {
    if (LevelManager::m_currentLevel != LevelManager::kFreeDriveLevel || !DrivenCar::object()) return;
    BasicCameraInput* b = getComponent<BasicCameraInput>();
    if (DrivenCar::groundedWheels() == 0) {
        once = false;
        DrivenCar::setCameraLevel(true);
        if (b) {
            b->SpecificControl = true;
            b->m_CameraAngle = CamAngles::BackRight;
        }
    } else if (!once) {
        // Runs once per landing; repeating it on every grounded step would keep clearing a
        // SpecificControl lock set by CamChanger.
        if (b) b->SpecificControl = false;
        DrivenCar::setCameraLevel(false);
        once = true;
    }
}
