#pragma once
// The convex hull of a mesh's vertices; usable on dynamic bodies.
#include <memory>

#include "engine/physics/collider.h"

namespace engine {

class ConvexMeshCollider : public Collider {
public:
    ConvexMeshCollider() = default;
    explicit ConvexMeshCollider(std::shared_ptr<const Mesh> mesh) : mesh_(std::move(mesh)) {}
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> mesh);
    ShapeDesc describe() const override;

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
