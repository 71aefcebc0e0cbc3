#pragma once
// The car being driven, as the HUD and the course reach it: through the level manager's spawner
// and its chase camera. The only place where gameplay talks to the vehicle package.
#include "engine/core/math.h"

namespace engine {
class Rigidbody;
class SceneObject;
}
namespace platform {
class StuntDetector;
class VehicleSpawner;
}
class BasicCameraInput;
class VehicleDebug;
class LevelManager;
struct CarInputs;
struct EngineSoundReadings;

class DrivenCar {
public:
    // Spawns car `car` at `position` facing `direction` with the chase camera on it, and fits it
    // out for the game: the checkpoint reset, the input bridge and the engine-sound bridge.
    static void spawn(platform::VehicleSpawner* spawner, bool cameraFlat, engine::Vec3 position,
                      engine::Vec3 direction, int car);
    static engine::SceneObject* object();
    static engine::Rigidbody* body();
    static BasicCameraInput* cameraInput();
    static VehicleDebug* reset();
    static platform::StuntDetector* stunts();
    // Hands this step's driving inputs to the car `car`.
    static void applyInputs(engine::SceneObject& car, const CarInputs& inputs);
    // What the engine-sound bridges read from the car `car` this frame.
    static EngineSoundReadings engineReadings(engine::SceneObject& car);
    // Forward speed of the driven car (m/s), 0 without one.
    static float speed();
    // Wheels of the driven car on the ground (4 without a car, so nothing counts as airborne).
    static int groundedWheels();
    // The HUD's reset button: the driven car back to its last checkpoint.
    static void flip();
    // The scene's spawner, with the car templates, on `object`; it becomes the manager's.
    static void addSpawner(engine::SceneObject& object, LevelManager& manager);
    // The chase camera (and the game's orbit input for it) on `cameraObject`, used by the spawner.
    static void addChaseCamera(engine::SceneObject& cameraObject, platform::VehicleSpawner* spawner);
    // Feeds the chase camera on `cameraObject` its orbit input.
    static void setOrbitInput(engine::SceneObject& cameraObject, engine::Vec2 input);
    // The chase camera's orbit distance and height.
    static void setChaseDistance(float distance, float height);
    // Keeps the chase camera level (or lets it lean with the car).
    static void setCameraLevel(bool level);
    // Repairs the damage of `car` when it has a damage model.
    static void repair(engine::SceneObject& car);
    // Pushes the driven car's body by `acceleration` (m/s^2) for one physics step.
    static void push(engine::SceneObject& car, engine::Vec3 acceleration);
};
