#pragma once
// An engine-side description of one collider's shape, turned into a Bullet shape privately.
#include <memory>

#include "engine/core/math.h"

namespace engine {

class Mesh;

struct ShapeDesc {
    enum class Kind { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
    Kind kind = Kind::None;
    Vec3 center;         // in the collider's object space (before scale)
    Vec3 size;           // box: full extents
    float radius = 0;    // sphere, capsule
    float height = 0;    // capsule: total length including the caps
    int axis = 1;        // capsule: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
