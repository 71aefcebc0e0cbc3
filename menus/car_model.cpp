/*
 * Assembles a car from scaled boxes and cylinders under a new root object. The builder works out
 * each part's place and size from the spec, and a helper creates the child object with its mesh
 * and material. The catalog gives length first, but the model runs lengthwise along z, so length
 * and width change places on the way into the scales.
 */
#include "menus/car_model.h"

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

namespace {

SceneObject* part(SceneObject& parent, const std::string& name, const std::shared_ptr<engine::Mesh>& mesh,
                  const std::shared_ptr<engine::Material>& material, Vec3 position, Vec3 scale) {
    SceneObject* o = SceneObject::create(name, &parent);
    o->transform().setLocalPosition(position);
    o->transform().setLocalScale(scale);
    o->addComponent<engine::MeshRenderer>(mesh, material);
    return o;
}

Color darker(Color c, float f) { return Color{c.r * f, c.g * f, c.b * f, 1}; }

}  // namespace

SceneObject* buildCarModel(SceneObject& parent, const CarSpec& car, const std::string& name) {
    // The two meshes are shared by all models, while the materials are created anew for each one.
    static const auto box = engine::Mesh::box();
    static const auto cylinder = engine::Mesh::cylinder(20);
    SceneObject* root = SceneObject::create(name, &parent);
    const float length = car.body.x, height = car.body.y, width = car.body.z;
    const float r = car.wheelRadius;
    // The underside sits slightly below the wheel centres: a radius of 0.4 puts it at 0.36, and a
    // body 0.8 high then ends at 1.16.
    const float bodyBottom = r * 0.9f;

    const auto paint = engine::Material::create(car.colour, car.name + " paint");
    const auto glass = engine::Material::create(darker(car.colour, 0.35f), car.name + " glass");
    const auto tyre = engine::Material::create(Color{0.08f, 0.08f, 0.09f, 1}, "tyre");
    const auto rim = engine::Material::create(Color{0.75f, 0.75f, 0.78f, 1}, "rim");
    auto lamp = engine::Material::create(Color{1, 0.95f, 0.7f, 1}, "headlight");
    lamp->emissive = Color{0.8f, 0.75f, 0.5f, 1};

    part(*root, "Body", box, paint, {0, bodyBottom + height / 2, 0}, {width, height, length});
    const float cabinLength = car.cabin.x, cabinHeight = car.cabin.y;
    // The set-back is subtracted because the car faces +z, so a positive value moves the cabin to
    // the rear.
    part(*root, "Cabin", box, glass, {0, bodyBottom + height + cabinHeight / 2, -car.cabin.z},
         {width * 0.86f, cabinHeight, cabinLength});
    part(*root, "Roof", box, paint, {0, bodyBottom + height + cabinHeight, -car.cabin.z},
         {width * 0.88f, 0.06f, cabinLength * 0.92f});

    // Keeps the wheels within the body's ends. With length 4 and radius 0.4 the axle lies at 2 -
    // 0.54 = 1.46, and the tyre reaches to 1.86.
    const float axle = length / 2 - r * 1.35f;
    int wheel = 0;
    for (float z : {axle, -axle})
        for (float x : {width / 2 - 0.12f, -width / 2 + 0.12f}) {
            SceneObject* w = part(*root, "Wheel" + std::to_string(wheel++), cylinder, tyre, {x, r, z},
                                  {2 * r, 0.16f, 2 * r});
            // The cylinder stands along y, so a quarter turn about z lays its axis across the car.
            // Scale applies before rotation, which makes 0.16 the tyre's width.
            w->transform().setLocalEulerAngles({0, 0, 90});
            // As a child of the wheel the rim inherits its turn and scale: 0.6 of the tyre's
            // diameter and 1.15 times its width, so it shows past the sides.
            part(*w, "Rim", cylinder, rim, {0, 0, 0}, {0.6f, 1.15f, 0.6f});
        }
    for (float x : {width / 2 - 0.3f, -width / 2 + 0.3f})
        part(*root, "Headlight", box, lamp, {x, bodyBottom + height * 0.6f, length / 2}, {0.36f, 0.16f, 0.04f});
    return root;
}
