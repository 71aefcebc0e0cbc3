#pragma once
// The car being driven, as the HUD and the course reach it: through the level manager's spawner
// and its chase camera.
#include "engine/core/math.h"

namespace engine {
class Rigidbody;
class SceneObject;
}
namespace platform { class VehicleSpawner; }
class BasicCameraInput;
class VehicleDebug;
class LevelManager;
struct CarInputs;
struct EngineSoundReadings;

class DrivenCar {
public:
    // Spawns car `car` at `position` facing `direction` with the chase camera on it.
    static void spawn(platform::VehicleSpawner* spawner, bool cameraFlat, engine::Vec3 position,
                      engine::Vec3 direction, int car);
    static engine::SceneObject* object();
    static engine::Rigidbody* body();
    static BasicCameraInput* cameraInput();
    static VehicleDebug* reset();
    // Hands this step's driving inputs to the car `car`.
    static void applyInputs(engine::SceneObject& car, const CarInputs& inputs);
    // What the engine-sound bridges read from the car `car` this frame.
    static EngineSoundReadings engineReadings(engine::SceneObject& car);
    // The HUD's reset button: the driven car back to its last checkpoint.
    static void flip();
    // The scene's spawner, with the car templates, on `object`; it becomes the manager's.
    static void addSpawner(engine::SceneObject& object, LevelManager& manager);
    // The chase camera's orbit distance and height.
    static void setChaseDistance(float distance, float height);
    // Repairs the damage of `car` when it has a damage model.
    static void repair(engine::SceneObject& car);
};
