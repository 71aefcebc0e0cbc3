/*
 * Locks the camera to one fixed angle and changes its chase distance when the player enters the
 * trigger; there is no exit handler, so both outlast the zone.
 */
#include "gameplay/cameras/cam_changer.h"

#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "gameplay/cameras/basic_camera_input.h"
#include "gameplay/triggers/player_identity.h"
#include "gameplay/vehicle/driven_car.h"

void CamChanger::onStart() {
    setTicks(0);
    m_BCI = engine::SceneObject::findObjectOfType<BasicCameraInput>();
}

void CamChanger::onTriggerEnter(engine::Collider& other) {
    if (!rootIsOnPlayerLayer(other.object())) return;
    // The distance below changes even when no BasicCameraInput was found.
    if (m_BCI) {
        m_BCI->m_CameraAngle = CamAngles::BackLeft;
        m_BCI->SpecificControl = true;
    }
    DrivenCar::setChaseDistance(distance, height);
    engine::Log::info("camera");
}
