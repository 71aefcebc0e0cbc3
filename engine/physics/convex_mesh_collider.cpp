/*
 * Wraps a shared mesh as a convex shape description, and reports a shape change whenever the mesh
 * is replaced.
 */
#include "engine/physics/convex_mesh_collider.h"

namespace engine {

void ConvexMeshCollider::setMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    shapeChanged();
}

ShapeDesc ConvexMeshCollider::describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::ConvexMesh;
    d.center = center();
    d.mesh = mesh_;
    return d;
}

}  // namespace engine
