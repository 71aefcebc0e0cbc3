/*
 * Settles the car's first reset point at start and runs the two full resets, after a fall and from
 * the HUD, each applying rotation before position.
 */
#include "gameplay/vehicle/vehicle_debug.h"

#include "gameplay/hud/hud_message.h"

#include <string>

#include "engine/core/scene_object.h"
#include "gameplay/cameras/basic_camera_input.h"
#include "gameplay/hud/canvas_control.h"
#include "gameplay/vehicle/driven_car.h"

void VehicleDebug::onStart() {
    // False when DrivenCar has already supplied the pose.
    if (spawnAtStartPose) {
        spawnPos = transform().position();
        spawnRot = transform().forward();
    }
    m_BCI = DrivenCar::cameraInput();
}

void VehicleDebug::onFell() {
    resetRotation();
    resetPosition();
    HudMessage::show(spawnCheckpoint > 0 ? "Off the track: back at checkpoint " + std::to_string(spawnCheckpoint)
                                         : std::string("Off the track: back at the start"));
}

void VehicleDebug::ResetingFun() {
    // Without a camera input, the chase distance and the car are still reset.
    if (m_BCI) {
        m_BCI->m_CameraAngle = CamAngles::FrontLeft;
        m_BCI->SpecificControl = false;
    }
    DrivenCar::setChaseDistance(5.0f, 1.5f);
    resetRotation();
    resetPosition();
}
