#pragma once
// Builds a Bullet shape from a ShapeDesc with the object's scale baked in. Bad descriptions
// (zero sizes, empty or broken meshes, NaN) give no shape and a log line, never a crash.
#include <memory>
#include <string>

#include "engine/physics/detail/bullet.h"
#include "engine/physics/shape_desc.h"

namespace engine::detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;  // triangle data a mesh shape points into
    btVector3 offset{0, 0, 0};  // centre offset in the object's rotated frame (scaled)
    float volume = 0;
    bool concave = false;
    float minHalfExtent = 0;   // for continuous collision settings
};

BuiltShape buildShape(const ShapeDesc& desc, Vec3 scale, const std::string& who);

}  // namespace engine::detail
