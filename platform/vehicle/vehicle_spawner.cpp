/*
 * Swaps the driven car for a new one built from a numbered template and hands it to the chase
 * camera. spawn() checks its arguments, registers the templates if the name is unknown, destroys
 * the earlier car, and then records the new one in spawned_, which the part accessors read on each
 * call. A bad number stops the spawn, while a bad position or direction is replaced and logged.
 */
#include "platform/vehicle/vehicle_spawner.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/templates.h"
#include "engine/io/log.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/stunt_detector.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_reset.h"
#include "platform/vehicle/vehicle_templates.h"

namespace platform {

using engine::Quat;
using engine::Vec3;

VehicleSpawner::VehicleSpawner() {
    setTicks(0);
    for (int i = 0; i < 6; ++i) vehicleTemplates.push_back(VehicleTemplates::name(i));
}

void VehicleSpawner::setCameraFlat(bool flat) {
    cameraFlat_ = flat;
    // No camera may be known yet; spawn() applies the stored flag once one is found.
    if (auto* cam = camera()) cam->stayLevel = flat;
}

ChaseCamera* VehicleSpawner::findCamera() {
    if (auto* authored = chaseCamera.get()) return authored;
    auto* main = engine::SceneObject::findWithTag("MainCamera");
    if (!main) return nullptr;
    auto* cam = main->getComponent<ChaseCamera>();
    if (!cam) cam = main->addComponent<ChaseCamera>();
    // Stored so that camera(), which does not search, and later spawns find it directly.
    chaseCamera = cam;
    return cam;
}

ChaseCamera* VehicleSpawner::camera() const {
    return chaseCamera.get();
}

engine::SceneObject* VehicleSpawner::spawn(int number) { return spawn(number, spawnPosition, spawnDirection); }

engine::SceneObject* VehicleSpawner::spawn(int number, Vec3 position, Vec3 direction) {
    // Returns before the earlier car is touched, so a wrong number leaves it in place.
    if (number < 0 || number >= static_cast<int>(vehicleTemplates.size())) {
        engine::Log::error("VehicleSpawner: no car number " + std::to_string(number));
        return nullptr;
    }
    const std::string& name = vehicleTemplates[static_cast<std::size_t>(number)];
    if (!engine::Templates::has(name)) VehicleTemplates::registerAll();
    // Only the flat part counts: (0, 1, 0) becomes zero and falls back to +z, as lookRotation
    // needs a usable direction.
    Vec3 facing{direction.x, 0, direction.z};
    if (!std::isfinite(facing.x) || !std::isfinite(facing.z) || facing.sqrLength() < 1e-8f) {
        engine::Log::warning("VehicleSpawner: unusable spawn direction; facing +z");
        facing = Vec3::forward();
    }
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        engine::Log::error("VehicleSpawner: spawn position is not finite; spawning at the origin");
        position = {};
    }
    if (auto* old = spawned_.get()) engine::SceneObject::destroy(old);
    engine::SceneObject* car = engine::Templates::instantiate(name, position, Quat::lookRotation(facing.normalized(), Vec3::up()));
    if (!car) return nullptr;  // Templates logged it
    spawned_ = car;
    spawnedNumber_ = number;
    // The safe point starts at the spawn, so by default a position reset before the first sample
    // returns here.
    if (auto* reset = car->getComponent<VehicleReset>()) reset->setSafePoint(position, facing);
    if (auto* cam = findCamera()) {
        cam->stayLevel = cameraFlat_;
        cam->setTarget(car);
        cam->snap();
    } else {
        engine::Log::warning("VehicleSpawner: no camera tagged MainCamera; the car is not followed");
    }
    return car;
}

void VehicleSpawner::FlipCar() {
    auto* cam = camera();
    // The camera's target comes first, so the car being watched is flipped even if this spawner
    // did not make it.
    engine::SceneObject* car = cam && cam->target() ? cam->target() : spawned();
    auto* reset = car ? car->getComponent<VehicleReset>() : nullptr;
    if (!reset) {
        engine::Log::warning("VehicleSpawner: FlipCar with no driven car that can be reset");
        return;
    }
    reset->onFlipRequested();
}

// Null before the first spawn or when the car lacks the component, so callers must check.
Vehicle* VehicleSpawner::vehicle() const {
    auto* c = spawned();
    return c ? c->getComponent<Vehicle>() : nullptr;
}
VehicleInput* VehicleSpawner::vehicleInput() const {
    auto* c = spawned();
    return c ? c->getComponent<VehicleInput>() : nullptr;
}
StuntDetector* VehicleSpawner::stuntDetector() const {
    auto* c = spawned();
    return c ? c->getComponent<StuntDetector>() : nullptr;
}
VehicleReset* VehicleSpawner::vehicleReset() const {
    auto* c = spawned();
    return c ? c->getComponent<VehicleReset>() : nullptr;
}

}  // namespace platform
