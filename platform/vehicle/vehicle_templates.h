#pragma once
// Builds car objects from a tuning and registers one engine template per car number
// ("Vehicle0".."Vehicle5"). A built car:
//   root "Vehicle<N>" (tag "Player", layer 9): Rigidbody, Vehicle, VehicleInput, VehicleDamage,
//     StuntDetector, VehicleReset
//     "chassis": BoxCollider of the body; "chassis/cabin": BoxCollider of the cabin;
//       "chassis/Body": the look (CarLookTable), one mesh child per material
//     "engine": VehicleEngine, GasMotor, DriveForce
//     "wheelFL", "wheelFR", "wheelRL", "wheelRR": steering/spinning pivots, each with mesh
//       children "tyre" and "rim"
#include <string>

#include "platform/vehicle/vehicle_tuning.h"

namespace engine { class SceneObject; }

namespace platform {

class VehicleTemplates {
public:
    static constexpr int kPlayerLayer = 9;

    static std::string name(int number);  // "Vehicle<number>"
    // Registers the six cars of the shipped tuning table (replacing earlier ones); returns how many.
    static int registerAll();
    // Fills `root` with a car of this tuning (what each template's builder does).
    static void build(engine::SceneObject& root, const VehicleTuning& tuning);
    // The same car's look alone, for showing it: at rest on y = 0, facing +z, no physics.
    static engine::SceneObject* buildDisplay(engine::SceneObject& parent, const VehicleTuning& tuning,
                                             const std::string& name);
};

}  // namespace platform
