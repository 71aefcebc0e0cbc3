#pragma once
// A triangle mesh for static or kinematic geometry (ground, ramps). On a dynamic body it is
// skipped with an error: moving concave shapes are neither stable nor cheap.
#include "engine/physics/mesh_shape_collider.h"

namespace engine {

class MeshCollider : public MeshShapeCollider<ShapeDesc::Kind::TriangleMesh> {
public:
    using MeshShapeCollider::MeshShapeCollider;
};

}  // namespace engine
