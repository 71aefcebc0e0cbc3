#include "gameplay/vehicle/vehicle_debug.h"

#include "engine/core/scene_object.h"
#include "gameplay/cameras/basic_camera_input.h"
#include "gameplay/vehicle/driven_car.h"

void VehicleDebug::onStart() {
    if (spawnAtStartPose) {
        spawnPos = transform().position();
        spawnRot = transform().forward();
    }
    m_BCI = DrivenCar::cameraInput();
}

void VehicleDebug::ResetingFun() {
    if (m_BCI) {
        m_BCI->m_CameraAngle = CamAngles::FrontLeft;
        m_BCI->SpecificControl = false;
    }
    DrivenCar::setChaseDistance(5.0f, 1.5f);
    resetRotation();
    resetPosition();
}
