#include "platform/vehicle/vehicle_templates.h"

#include "engine/core/scene_object.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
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

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {

SceneObject* part(const std::string& name, SceneObject& parent, Vec3 localPosition) {
    SceneObject* o = SceneObject::create(name, &parent);
    o->setTag("Player");
    o->setLayer(VehicleTemplates::kPlayerLayer);
    o->transform().setLocalPosition(localPosition);
    return o;
}

void boxMesh(SceneObject& o, Vec3 size, const std::shared_ptr<engine::Material>& material) {
    o.transform().setLocalScale(size);
    o.addComponent<engine::MeshRenderer>(engine::Mesh::box(), material);
}

}  // namespace

std::string VehicleTemplates::name(int number) { return "Vehicle" + std::to_string(number); }

int VehicleTemplates::registerAll() {
    const VehicleTuningTable& table = VehicleTuningTable::shipped();
    for (const VehicleTuning& tuning : table.cars())
        engine::Templates::add(name(tuning.number), [tuning](SceneObject& root) { build(root, tuning); });
    return static_cast<int>(table.cars().size());
}

void VehicleTemplates::build(SceneObject& root, const VehicleTuning& tuning) {
    root.setTag("Player");
    root.setLayer(kPlayerLayer);
    if (root.name().empty()) root.setName(name(tuning.number));
    const Vec3 b = tuning.body;
    auto paint = engine::Material::create(tuning.colour, tuning.name + " paint");
    auto glass = engine::Material::create({0.15f, 0.18f, 0.22f, 1}, "glass");
    auto rubber = engine::Material::create({0.08f, 0.08f, 0.08f, 1}, "tyre");
    auto rim = engine::Material::create({0.78f, 0.78f, 0.82f, 1}, "rim");
    auto tail = engine::Material::create({0.8f, 0.05f, 0.05f, 1}, "taillight");
    tail->emissive = {0.6f, 0.02f, 0.02f, 1};
    auto lamp = engine::Material::create({1, 0.96f, 0.8f, 1}, "headlight");
    lamp->emissive = {0.8f, 0.75f, 0.55f, 1};
    auto trim = engine::Material::create({0.1f, 0.1f, 0.11f, 1}, "trim");

    auto* rb = root.addComponent<engine::Rigidbody>();
    rb->setMass(tuning.mass);

    // Body shape: the lower box and the cabin, so the car can lie on its roof.
    SceneObject* chassis = part("chassis", root, {});
    chassis->addComponent<engine::BoxCollider>(b);
    engine::PhysicsMaterial slick;
    slick.friction = 0.35f;  // body panels slide; the tyres do the gripping
    chassis->getComponent<engine::BoxCollider>()->setMaterial(slick);
    boxMesh(*part("body", *chassis, {}), b, paint);
    const Vec3 cabinSize{b.z * 0.82f, tuning.cabin.y, tuning.cabin.x};
    const Vec3 cabinAt{0, b.y * 0.5f + cabinSize.y * 0.5f, -tuning.cabin.z};
    SceneObject* cabin = part("cabin", *chassis, cabinAt);
    auto* cabinCollider = cabin->addComponent<engine::BoxCollider>(cabinSize);
    cabinCollider->setMaterial(slick);
    boxMesh(*part("glass", *cabin, {}), cabinSize * 1.001f, glass);
    // Lamps, bumpers and a spoiler on the body's front (+z) and back faces.
    const float front = b.z * 0.5f, lampY = b.y * 0.1f;
    for (float side : {-1.0f, 1.0f}) {
        boxMesh(*part("headlight", *chassis, {side * b.x * 0.3f, lampY, front + 0.01f}), {b.x * 0.16f, b.y * 0.22f, 0.04f}, lamp);
        boxMesh(*part("taillight", *chassis, {side * b.x * 0.32f, lampY, -front - 0.01f}), {b.x * 0.14f, b.y * 0.18f, 0.04f}, tail);
    }
    for (float end : {-1.0f, 1.0f})
        boxMesh(*part("bumper", *chassis, {0, -b.y * 0.35f, end * (front + 0.04f)}), {b.x * 1.01f, b.y * 0.22f, 0.1f}, trim);
    boxMesh(*part("spoiler", *chassis, {0, b.y * 0.5f + 0.18f, -front + 0.12f}), {b.x * 0.7f, 0.05f, 0.3f}, trim);

    SceneObject* engineObject = part("engine", root, {0, 0, b.x * 0.3f});
    engineObject->addComponent<VehicleEngine>();
    engineObject->addComponent<GasMotor>();
    engineObject->addComponent<DriveForce>();

    root.addComponent<VehicleInput>();
    auto* vehicle = root.addComponent<Vehicle>();
    vehicle->configure(tuning);
    static const char* kWheelNames[Vehicle::kWheelCount] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
    for (int i = 0; i < Vehicle::kWheelCount; ++i) {
        VehicleWheel& w = vehicle->wheels()[static_cast<std::size_t>(i)];
        SceneObject* pivot = part(kWheelNames[i], root, w.anchor);
        SceneObject* tyre = part("tyre", *pivot, {});
        // The cylinder stands along y; lie it on its side along the axle.
        tyre->transform().setLocalRotation(Quat::angleAxis(90, Vec3::forward()));
        tyre->transform().setLocalScale({w.radius * 2, tuning.wheelWidth * 0.5f, w.radius * 2});
        tyre->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(16), rubber);
        // A hub and two crossed spokes on the outer face, so the wheel's turning shows.
        SceneObject* hub = part("rim", *tyre, {0, 0, 0});
        hub->transform().setLocalScale({0.62f, 1.08f, 0.62f});
        hub->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(12), rim);
        for (float angle : {0.0f, 90.0f}) {
            SceneObject* spoke = part("spoke", *tyre, {0, 0, 0});
            spoke->transform().setLocalRotation(Quat::angleAxis(angle, Vec3::up()));
            boxMesh(*spoke, {0.96f, 1.12f, 0.14f}, trim);
        }
        w.visual = pivot;
    }
    root.addComponent<VehicleDamage>();
    root.addComponent<StuntDetector>();
    root.addComponent<VehicleReset>();
}

}  // namespace platform
