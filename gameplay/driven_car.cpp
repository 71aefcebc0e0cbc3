/*
 * Answers for a scene without a driven car: the object, body and reset lookups give null, the
 * commands do nothing and the engine readings are default values. The camera lookup is the one
 * that searches the scene. Callers have to test the pointers they get.
 */
#include "gameplay/driven_car.h"

#include "engine/physics/rigidbody.h"
#include "gameplay/basic_camera_input.h"
#include "gameplay/engine_sound_readings.h"
#include "gameplay/level_manager.h"

void DrivenCar::spawn(platform::VehicleSpawner*, bool, engine::Vec3, engine::Vec3, int) {}
engine::SceneObject* DrivenCar::object() { return nullptr; }
engine::Rigidbody* DrivenCar::body() { return nullptr; }
BasicCameraInput* DrivenCar::cameraInput() { return engine::SceneObject::findObjectOfType<BasicCameraInput>(); }
VehicleDebug* DrivenCar::reset() { return nullptr; }
void DrivenCar::setChaseDistance(float, float) {}
void DrivenCar::repair(engine::SceneObject&) {}
void DrivenCar::flip() {}
void DrivenCar::addSpawner(engine::SceneObject&, LevelManager&) {}
void DrivenCar::applyInputs(engine::SceneObject&, const CarInputs&) {}
EngineSoundReadings DrivenCar::engineReadings(engine::SceneObject&) { return {}; }
