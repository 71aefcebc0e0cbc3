/*
 * Entering the trigger shoves the car and raises a static flag shared by the pick-ups. While it is
 * up, update eases the main camera's field of view toward Max, then restores the normal one.
 */
#include "gameplay/triggers/nos.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "gameplay/triggers/player_identity.h"
#include "gameplay/vehicle/driven_car.h"

void nos::NOSDESTROY() {
    // The pick-up stays and keeps its trigger; only its look goes.
    for (auto* r : object().getComponentsInChildren<engine::MeshRenderer>()) r->setEnabled(false);
}

void nos::onTriggerEnter(engine::Collider& other) {
    engine::Log::info("Nos ");
    if (!isTaggedPlayer(other.object())) return;
    // The push scales with frame time: a 0.02 s frame gives 600 m/s^2.
    if (engine::SceneObject* car = other.object().root())
        DrivenCar::push(*car, transform().forward() * (kPush * engine::Time::deltaTime()));
    NOS = true;
    NOSDESTROY();
    engine::Log::info("Nos");
}

void nos::update() {
    if (!NOS) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Log::info("NOS :" + std::to_string(camera->fieldOfView));
    // Closes a fraction t of the remaining gap: from 60 toward 80 with t at 0.01, the first step
    // adds 0.2 degrees.
    camera->fieldOfView += (static_cast<float>(Max) - camera->fieldOfView) * std::clamp(t, 0.0f, 1.0f);
    t += engine::Time::deltaTime() * 0.1f;
    if (camera->fieldOfView >= static_cast<float>(Max) - 1e-3f) {
        NOS = false;
        camera->fieldOfView = kNormalFieldOfView;
    }
}
