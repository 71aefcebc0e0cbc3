#pragma once
// A triangle mesh for static or kinematic geometry (ground, ramps). On a dynamic body it is
// skipped with an error: moving concave shapes are neither stable nor cheap.
#include <memory>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const Mesh> mesh) : mesh_(std::move(mesh)) {}
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> mesh);
    ShapeDesc describe() const override;

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
