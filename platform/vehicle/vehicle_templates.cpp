#include "platform/vehicle/vehicle_templates.h"

#include <algorithm>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/convex_mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/car_mesh_builder.h"
#include "platform/vehicle/car_look_table.h"
#include "platform/vehicle/drive_force.h"
#include "platform/vehicle/gas_motor.h"
#include "platform/vehicle/stunt_detector.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_damage.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_reset.h"
#include "platform/vehicle/vehicle_tuning_table.h"

namespace platform {

using engine::SceneObject;
using engine::Vec3;

namespace {

// Tag and layer are set on each child, matching the root, so a lookup on a part still identifies
// the car.
SceneObject* part(const std::string& name, SceneObject& parent, Vec3 localPosition) {
    SceneObject* o = SceneObject::create(name, &parent);
    o->setTag("Player");
    o->setLayer(VehicleTemplates::kPlayerLayer);
    o->transform().setLocalPosition(localPosition);
    return o;
}

const char* const kWheelNames[Vehicle::kWheelCount] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};

// The look's objects take the car's tag and layer, like every other part of it.
void markAsCar(SceneObject& o) {
    o.setTag("Player");
    o.setLayer(VehicleTemplates::kPlayerLayer);
    for (int i = 0; i < o.childCount(); ++i) markAsCar(*o.child(i));
}

// The lower body: the tuning's box (length, height, width; the car runs along z with x across it)
// with its underside cut away from inside the wheel base up to half its height at the ends, so a
// nose or tail meeting the rising face of a ramp, with the springs squeezed flat, rides up it
// instead of digging in.
std::shared_ptr<engine::Mesh> lowerBody(const VehicleTuning& tuning) {
    const Vec3 b = tuning.body;
    const float w = b.z / 2, h = b.y / 2, l = b.x / 2;
    const float flat = std::min(l, tuning.wheelBaseOrDefault() / 2) * 0.6f;  // the flat part's half length
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "LowerBody";
    for (float x : {-w, w})
        for (Vec3 p : {Vec3{0, h, l}, Vec3{0, h, -l}, Vec3{0, 0, l}, Vec3{0, 0, -l}, Vec3{0, -h, flat}, Vec3{0, -h, -flat}})
            mesh->positions.push_back({x, p.y, p.z});
    return mesh;
}

}  // namespace

std::string VehicleTemplates::name(int number) { return "Vehicle" + std::to_string(number); }

int VehicleTemplates::registerAll() {
    const VehicleTuningTable& table = VehicleTuningTable::shipped();
    // The lambda holds its own copy of the tuning, so a template can be built long after this loop
    // ends.
    for (const VehicleTuning& tuning : table.cars())
        engine::Templates::add(name(tuning.number), [tuning](SceneObject& root) { build(root, tuning); });
    return static_cast<int>(table.cars().size());
}

void VehicleTemplates::build(SceneObject& root, const VehicleTuning& tuning) {
    root.setTag("Player");
    root.setLayer(kPlayerLayer);
    if (root.name().empty()) root.setName(name(tuning.number));
    const Vec3 b = tuning.body;
    const engine::CarMeshBuilder look(CarLookTable::shipped().look(tuning));

    auto* rb = root.addComponent<engine::Rigidbody>();
    rb->setMass(tuning.mass);

    // Body shape: the lower body and the cabin, so the car can lie on its roof.
    SceneObject* chassis = part("chassis", root, {});
    engine::PhysicsMaterial slick;
    slick.friction = 0.35f;  // body panels slide; the tyres do the gripping
    chassis->addComponent<engine::ConvexMeshCollider>(lowerBody(tuning))->setMaterial(slick);
    markAsCar(*look.buildBody(*chassis));
    const Vec3 cabinSize{b.z * 0.82f, tuning.cabin.y, tuning.cabin.x};
    const Vec3 cabinAt{0, b.y * 0.5f + cabinSize.y * 0.5f, -tuning.cabin.z};
    SceneObject* cabin = part("cabin", *chassis, cabinAt);
    auto* cabinCollider = cabin->addComponent<engine::BoxCollider>(cabinSize);
    cabinCollider->setMaterial(slick);

    SceneObject* engineObject = part("engine", root, {0, 0, b.x * 0.3f});
    engineObject->addComponent<VehicleEngine>();
    engineObject->addComponent<GasMotor>();
    engineObject->addComponent<DriveForce>();

    root.addComponent<VehicleInput>();
    auto* vehicle = root.addComponent<Vehicle>();
    vehicle->configure(tuning);
    for (int i = 0; i < Vehicle::kWheelCount; ++i) {
        VehicleWheel& w = vehicle->wheels()[static_cast<std::size_t>(i)];
        SceneObject* pivot = part(kWheelNames[i], root, w.anchor);
        look.buildWheel(*pivot, w.radius, tuning.wheelWidth, w.left);
        markAsCar(*pivot);
        w.visual = pivot;
    }
    root.addComponent<VehicleDamage>();
    root.addComponent<StuntDetector>();
    root.addComponent<VehicleReset>();
}

SceneObject* VehicleTemplates::buildDisplay(SceneObject& parent, const VehicleTuning& tuning, const std::string& name) {
    const engine::CarMeshBuilder look(CarLookTable::shipped().look(tuning));
    SceneObject* root = SceneObject::create(name, &parent);
    // Resting on its springs, a wheel centre sits where Vehicle hangs it before the sag.
    const float wheelY = -tuning.body.y * 0.5f + 0.05f;
    SceneObject* car = SceneObject::create("Car", root);
    car->transform().setLocalPosition({0, tuning.wheelRadius - wheelY, 0});
    look.buildBody(*car);
    const float halfBase = tuning.wheelBaseOrDefault() * 0.5f, halfTrack = tuning.trackOrDefault() * 0.5f;
    for (int i = 0; i < Vehicle::kWheelCount; ++i) {
        const bool front = i < 2, left = i % 2 == 0;
        SceneObject* pivot = SceneObject::create(kWheelNames[i], car);
        pivot->transform().setLocalPosition({left ? -halfTrack : halfTrack, wheelY, front ? halfBase : -halfBase});
        look.buildWheel(*pivot, tuning.wheelRadius, tuning.wheelWidth, left);
    }
    return root;
}

}  // namespace platform
