#pragma once
// A collider whose shape is a mesh; the two faces below differ only in how the mesh is built.
#include <memory>

#include "engine/physics/collider.h"

namespace engine {

template <ShapeDesc::Kind kKind>
class MeshShapeCollider : public Collider {
public:
    MeshShapeCollider() = default;
    explicit MeshShapeCollider(std::shared_ptr<const Mesh> mesh) : mesh_(std::move(mesh)) {}
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> mesh) {
        mesh_ = std::move(mesh);
        shapeChanged();
    }
    ShapeDesc describe() const override {
        ShapeDesc d;
        d.kind = kKind;
        d.center = center();
        d.mesh = mesh_;
        return d;
    }

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
