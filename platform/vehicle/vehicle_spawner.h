#pragma once
// Spawns the chosen car: instantiates its template (by car number) at the spawn position facing
// the spawn direction with the world's up, points the chase camera at it, and from then on
// exposes the driven car's parts. Put it on any scene object.
//   chaseCamera: the authored one, else the ChaseCamera on the object tagged "MainCamera" (added
//                when missing). No camera: the car still spawns, with a warning line.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine { class SceneObject; }

namespace platform {

class ChaseCamera;
class StuntDetector;
class Vehicle;
class VehicleInput;
class VehicleReset;

class VehicleSpawner : public engine::Component {
public:
    VehicleSpawner();

    // Template names by car number; defaults to VehicleTemplates::name(0..5).
    std::vector<std::string> vehicleTemplates;
    engine::Vec3 spawnPosition;
    engine::Vec3 spawnDirection{0, 0, 1};
    engine::Ref<ChaseCamera> chaseCamera;  // authored, or found at the first spawn

    void setSpawnPosition(engine::Vec3 p) { spawnPosition = p; }
    void setSpawnDirection(engine::Vec3 d) { spawnDirection = d; }
    void setCameraFlat(bool flat);  // the chase camera stays level
    bool cameraFlat() const { return cameraFlat_; }

    // Spawns car `number` at the spawn position and direction; nullptr with an error line for an
    // unknown number or template. The earlier car, if any, is destroyed.
    engine::SceneObject* spawn(int number);
    engine::SceneObject* spawn(int number, engine::Vec3 position, engine::Vec3 direction);

    // Asks the driven car's reset component to flip it back (VehicleReset::onFlipRequested).
    void FlipCar();

    engine::SceneObject* spawned() const { return spawned_.get(); }
    int spawnedNumber() const { return spawnedNumber_; }
    Vehicle* vehicle() const;
    VehicleInput* vehicleInput() const;
    StuntDetector* stuntDetector() const;
    VehicleReset* vehicleReset() const;
    ChaseCamera* camera() const;

private:
    ChaseCamera* findCamera();

    engine::Ref<engine::SceneObject> spawned_;
    int spawnedNumber_ = -1;
    bool cameraFlat_ = false;
};

}  // namespace platform
