#pragma once
// The convex hull of a mesh's vertices; usable on dynamic bodies.
#include "engine/physics/mesh_shape_collider.h"

namespace engine {

class ConvexMeshCollider : public MeshShapeCollider<ShapeDesc::Kind::ConvexMesh> {
public:
    using MeshShapeCollider::MeshShapeCollider;
};

}  // namespace engine
