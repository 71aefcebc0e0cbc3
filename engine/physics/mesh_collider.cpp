/*
 * Wraps a shared mesh as a triangle shape description, and reports a shape change whenever the
 * mesh is replaced.
 */
#include "engine/physics/mesh_collider.h"

namespace engine {

void MeshCollider::setMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    shapeChanged();
}

ShapeDesc MeshCollider::describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::TriangleMesh;
    d.center = center();
    d.mesh = mesh_;
    return d;
}

}  // namespace engine
