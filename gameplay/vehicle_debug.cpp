/*
 * Puts a stuck or fallen car back on the road through two routines, one for position and one for
 * rotation. Both repair the car first, wait for a fixed step, and finish by clearing its
 * velocities. Button presses, the fall test in update and ResetingFun all start these same
 * routines, and the position one uses spawnPos and spawnRot as they stand when it runs.
 */
#include "gameplay/vehicle_debug.h"

#include "engine/input/input.h"
#include "engine/io/log.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/basic_camera_input.h"
#include "gameplay/driven_car.h"

using engine::Quat;
using engine::Vec3;

void VehicleDebug::onStart() {
    if (spawnAtStartPose) {
        spawnPos = transform().position();
        // Despite its name, spawnRot holds a facing direction, which positionReset turns into a
        // rotation.
        spawnRot = transform().forward();
    }
    m_BCI = engine::SceneObject::findObjectOfType<BasicCameraInput>();
}

void VehicleDebug::update() {
    if (engine::Input::getButtonDown("Reset Rotation")) ResetRotation();
    if (engine::Input::getButtonDown("Reset Position") || transform().position().y < fallLimit) ResetPosition();
}

void VehicleDebug::ResetingFun() {
    if (m_BCI) {
        m_BCI->m_CameraAngle = CamAngles::FrontLeft;
        m_BCI->SpecificControl = false;
    }
    DrivenCar::setChaseDistance(5.0f, 1.5f);
    ResetRotation();
    ResetPosition();
}

void VehicleDebug::ResetRotation() { startRoutine(rotationReset()); }
void VehicleDebug::ResetPosition() { startRoutine(positionReset()); }

void VehicleDebug::stop() {
    if (auto* body = getComponent<engine::Rigidbody>()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
}

void VehicleDebug::repair() { DrivenCar::repair(object()); }

engine::Routine VehicleDebug::positionReset() {
    repair();
    transform().setPosition(spawnPos);
    stop();  // so the old speed does not carry the car off the point during the wait
    co_await engine::NextFixedStep{};
    // A direction of almost zero length gives no heading to look along, so world forward stands
    // in.
    Vec3 facing = spawnRot.sqrLength() > 1e-8f ? spawnRot : Vec3::forward();
    transform().setRotation(Quat::lookRotation(facing, Vec3::up()));
    // Clears whatever speed the body picked up during the step waited for.
    stop();
    engine::Log::info("reset");
}

engine::Routine VehicleDebug::rotationReset() {
    repair();
    co_await engine::NextFixedStep{};
    engine::Log::info("ResetRotation");
    Vec3 heading = transform().forward();
    // Dropping the vertical part keeps the compass heading but removes pitch and roll.
    heading.y = 0;
    if (heading.sqrLength() < 1e-8f) heading = transform().up() * -1.0f;  // nose straight up or down
    heading.y = 0;
    if (heading.sqrLength() < 1e-8f) heading = Vec3::forward();
    transform().setRotation(Quat::lookRotation(heading.normalized(), Vec3::up()));
    transform().setPosition(transform().position() + Vec3::up());
    stop();
}
