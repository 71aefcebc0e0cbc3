#pragma once
// A booted engine with a 0.02 s frame (one physics step per frame), flat ground and helpers to
// spawn and drive a car.
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_templates.h"
#include "platform/vehicle/vehicle_tuning_table.h"
#include "tests/support/engine_fixture.h"

namespace platform::test {

class VehicleTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        setFrameSeconds(0.02);
        VehicleTemplates::registerAll();
    }

    // Flat static ground at y = 0, a triangle mesh `size` metres square (ray tests against huge
    // boxes are imprecise in the physics layer; meshes are exact, and courses are meshes too).
    engine::SceneObject* ground(float size = 6000, engine::Vec3 centre = {}) {
        auto* g = engine::SceneObject::create("Ground");
        g->transform().setPosition(centre);
        g->transform().setLocalScale({size / 10, 1, size / 10});
        g->addComponent<engine::MeshCollider>(engine::Mesh::plane(8));
        return g;
    }

    // Car `number` built straight from its tuning at `position` facing +z.
    Vehicle* car(int number = 0, engine::Vec3 position = {0, 0.9f, 0}) {
        carObject = engine::Templates::instantiate(VehicleTemplates::name(number), position);
        return carObject ? carObject->getComponent<Vehicle>() : nullptr;
    }
    VehicleInput& input() { return *carObject->getComponent<VehicleInput>(); }
    engine::Rigidbody& body() { return *carObject->getComponent<engine::Rigidbody>(); }
    engine::Vec3 position() { return carObject->transform().position(); }

    engine::SceneObject* carObject = nullptr;
};

}  // namespace platform::test
