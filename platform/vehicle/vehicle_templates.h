#pragma once
// Builds car objects from a tuning and registers one engine template per car number
// ("Vehicle0".."Vehicle5"). A built car:
//   root "Vehicle<N>" (tag "Player", layer 9): Rigidbody, Vehicle, VehicleInput, VehicleDamage,
//     StuntDetector, VehicleReset
//     "chassis": BoxCollider of the body; "chassis/body", "chassis/cabin": box meshes
//     "engine": VehicleEngine, GasMotor, DriveForce
//     "wheelFL", "wheelFR", "wheelRL", "wheelRR": steering/spinning pivots, each with a
//       cylinder mesh child "tyre"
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
};

}  // namespace platform
