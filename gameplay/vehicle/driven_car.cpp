/*
 * Gives the rest of the game static access to the driven car. A private helper finds the spawner,
 * another its chase camera, and object() picks the car from these; body, reset, stunts, speed and
 * groundedWheels all start from object(), so they agree on which car is meant. push, repair,
 * applyInputs and engineReadings instead act on the car passed in. Where a spawner, camera or
 * component is absent, the lookups give null or a neutral value and the setters do nothing.
 */
#include "gameplay/vehicle/driven_car.h"

#include <algorithm>

#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/cameras/basic_camera_input.h"
#include "gameplay/cameras/stunt_camera.h"
#include "gameplay/controls/mobile_input_get.h"
#include "gameplay/flow/level_manager.h"
#include "gameplay/vehicle/car_effects.h"
#include "gameplay/vehicle/engine_sound_readings.h"
#include "gameplay/vehicle/res_mob_to_rvp2.h"
#include "gameplay/vehicle/vehicle_debug.h"
#include "platform/enginesound/mobile_engine_sound.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/drive_force.h"
#include "platform/vehicle/gas_motor.h"
#include "platform/vehicle/stunt_detector.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_damage.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_reset.h"
#include "platform/vehicle/vehicle_spawner.h"
#include "platform/vehicle/vehicle_tuning_table.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// The spawner of the last spawn, for scenes without a level manager (tests, tools).
engine::Ref<platform::VehicleSpawner> lastSpawner;
const engine::KeepsInitialValues kLastSpawnerAtStart{lastSpawner};

platform::VehicleSpawner* spawner() {
    // A manager without a spawner also falls through to the remembered one, so m_vehMen is tested
    // as well as the instance.
    if (LevelManager::m_Instance && LevelManager::m_Instance->m_vehMen) return LevelManager::m_Instance->m_vehMen.get();
    return lastSpawner.get();
}

platform::ChaseCamera* chaseCamera() {
    platform::VehicleSpawner* s = spawner();
    return s ? s->camera() : nullptr;
}

// The package's plain reset gives way to the game's checkpoint reset, which starts where the
// car was spawned.
void fitCheckpointReset(SceneObject& car, Vec3 position, Vec3 direction) {
    // VehicleDebug derives from VehicleReset, so a lookup by the base type could return one; the
    // cast makes sure that only a plain reset is destroyed.
    if (auto* plain = car.getComponent<platform::VehicleReset>(); plain && !dynamic_cast<VehicleDebug*>(plain))
        SceneObject::destroy(plain);
    auto* reset = car.addComponent<VehicleDebug>();
    // Left at true, this would make VehicleDebug::onStart overwrite the two values below with the
    // car's pose at that moment.
    reset->spawnAtStartPose = false;
    reset->spawnPos = position;
    reset->spawnRot = direction;
    reset->setSafePoint(position, direction);
}

void fitBridges(SceneObject& car) {
    if (!car.getComponent<MobileInputGet>()) car.addComponent<MobileInputGet>();
    // Sound and bridge must share one object, because the bridge looks up its engine sound on its
    // own object. It finds the car as the root of that object, hence the child under the car.
    SceneObject* sound = SceneObject::create("EngineSound", &car);
    sound->addComponent<platform::MobileEngineSound>();
    sound->addComponent<ResMobToRvp2>();
}

}  // namespace

void DrivenCar::spawn(platform::VehicleSpawner* s, bool cameraFlat, Vec3 position, Vec3 direction, int car) {
    if (!s) return;
    // Remembered before the spawn, so spawner() can already find it while the car is being built;
    // it stays remembered even if the spawn fails.
    lastSpawner = s;
    // The camera mode and pose must be on the spawner beforehand, since its spawn call takes only
    // the car's index.
    s->setCameraFlat(cameraFlat);
    s->setSpawnPosition(position);
    s->setSpawnDirection(direction);
    SceneObject* spawned = s->spawn(car);
    if (!spawned) return;
    fitCheckpointReset(*spawned, position, direction);
    fitBridges(*spawned);
    // The shadow covers the car as drawn: the body's width, and its length or the wheels fore and aft.
    const platform::VehicleTuning& tuning = platform::VehicleTuningTable::shipped().car(car);
    // The tuning has length in x and width in z, while attach expects width in x and length in z,
    // so the two swap places in the call below. With a 2.6 m wheelbase and 0.35 m wheels, the
    // wheels span 3.3 m and win over a 3 m body.
    const float length = std::max(tuning.body.x, tuning.wheelBaseOrDefault() + 2 * tuning.wheelRadius);
    CarEffects::attach(*spawned, {tuning.body.z, tuning.body.y, length});
}

SceneObject* DrivenCar::object() {
    // The car the camera follows takes precedence; the spawner's own record serves when there is
    // no camera or it has no target.
    if (platform::ChaseCamera* cam = chaseCamera(); cam && cam->target()) return cam->target();
    platform::VehicleSpawner* s = spawner();
    return s ? s->spawned() : nullptr;
}

engine::Rigidbody* DrivenCar::body() {
    SceneObject* car = object();
    return car ? car->getComponent<engine::Rigidbody>() : nullptr;
}

BasicCameraInput* DrivenCar::cameraInput() {
    // Searches from the nearest place outward: the chase camera's object, then the object tagged
    // MainCamera, then the scene at large. The later steps also serve scenes that have no spawner.
    if (platform::ChaseCamera* cam = chaseCamera())
        if (auto* input = cam->getComponent<BasicCameraInput>()) return input;
    if (SceneObject* main = SceneObject::findWithTag("MainCamera"))
        if (auto* input = main->getComponent<BasicCameraInput>()) return input;
    return SceneObject::findObjectOfType<BasicCameraInput>();
}

VehicleDebug* DrivenCar::reset() {
    SceneObject* car = object();
    return car ? car->getComponent<VehicleDebug>() : nullptr;
}

platform::StuntDetector* DrivenCar::stunts() {
    SceneObject* car = object();
    return car ? car->getComponent<platform::StuntDetector>() : nullptr;
}

float DrivenCar::speed() {
    SceneObject* car = object();
    auto* v = car ? car->getComponent<platform::Vehicle>() : nullptr;
    return v ? v->speed() : 0.0f;
}

int DrivenCar::groundedWheels() {
    SceneObject* car = object();
    auto* v = car ? car->getComponent<platform::Vehicle>() : nullptr;
    // A car without a Vehicle component also reports the full wheel count.
    return v ? v->groundedWheelCount() : platform::Vehicle::kWheelCount;
}

void DrivenCar::setChaseDistance(float distance, float height) {
    if (platform::ChaseCamera* cam = chaseCamera()) {
        cam->distance = distance;
        cam->height = height;
    }
}

void DrivenCar::setCameraLevel(bool level) {
    if (platform::ChaseCamera* cam = chaseCamera()) cam->stayLevel = level;
}

void DrivenCar::repair(SceneObject& car) {
    if (auto* damage = car.getComponent<platform::VehicleDamage>()) damage->repair();
}

void DrivenCar::flip() {
    if (platform::VehicleSpawner* s = spawner()) s->FlipCar();
}

void DrivenCar::addSpawner(SceneObject& object, LevelManager& manager) {
    auto* s = object.addComponent<platform::VehicleSpawner>();
    manager.m_vehMen = s;
    // Lets spawner() find it even when this manager is not the current LevelManager instance.
    lastSpawner = s;
}

void DrivenCar::addChaseCamera(SceneObject& cameraObject, platform::VehicleSpawner* s) {
    auto* cam = cameraObject.getComponent<platform::ChaseCamera>();
    // Each component is added only if absent, so a second call on the same camera object does not
    // stack duplicates.
    if (!cam) cam = cameraObject.addComponent<platform::ChaseCamera>();
    if (!cameraObject.getComponent<BasicCameraInput>()) cameraObject.addComponent<BasicCameraInput>();
    if (!cameraObject.getComponent<StuntCamera>()) cameraObject.addComponent<StuntCamera>();
    if (s) s->chaseCamera = cam;
}

void DrivenCar::setOrbitInput(SceneObject& cameraObject, engine::Vec2 input) {
    if (auto* cam = cameraObject.getComponent<platform::ChaseCamera>()) cam->setOrbitInput(input);
}

void DrivenCar::push(SceneObject& car, Vec3 acceleration) {
    // Acceleration mode leaves the body's mass out, so light and heavy cars gain the same speed
    // from one push.
    if (auto* rb = car.getComponent<engine::Rigidbody>()) rb->addForce(acceleration, engine::ForceMode::Acceleration);
}

void DrivenCar::applyInputs(SceneObject& car, const CarInputs& inputs) {
    auto* in = car.getComponent<platform::VehicleInput>();
    if (!in) return;
    in->setAccelerator(inputs.accelerator);
    in->setBrake(inputs.brake);
    in->setSteering(inputs.steering);
    in->setHandbrake(inputs.handbrake);
    in->setBoost(inputs.boost);
    in->setAirYaw(inputs.airYaw);
    in->setAirPitch(inputs.airPitch);
}

EngineSoundReadings DrivenCar::engineReadings(SceneObject& car) {
    EngineSoundReadings r;
    auto* v = car.getComponent<platform::Vehicle>();
    // Without a vehicle the struct's defaults go back unchanged. In the same way a missing engine,
    // motor or drive leaves just its own fields at their defaults, so a car without an engine
    // reads as ignition on and full health.
    if (!v) return r;
    r.speed = v->speed();
    r.burnout = v->burnout();
    r.groundedWheels = v->groundedWheelCount();
    r.acceleratorInput = v->acceleratorInput();
    r.brakeInput = v->brakeInput();
    r.reversing = v->reversing();
    r.brakeIsReverse = v->brakeAsReverse;
    if (const platform::VehicleEngine* e = v->engine()) {
        r.ignition = e->ignition;
        r.health = e->health;
        r.minPitch = e->minPitch;
        r.maxPitch = e->maxPitch;
        r.damagePitchWobble = e->damagePitchWobble;
    }
    if (const platform::GasMotor* m = v->motor()) {
        r.shifting = m->shifting();
        r.raisePitchBetweenShifts = m->raisePitchBetweenShifts;
        r.maxRPM = m->maxRpm;
        r.shiftTime = m->gearbox.shiftTime;
        r.shiftDelay = m->gearbox.shiftDelay;
    }
    if (const platform::DriveForce* d = v->drive()) r.feedbackRPM = d->feedbackRpm;
    return r;
}
