#pragma once
// A box centred on `center`, axis-aligned in its object's space.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size, Vec3 center = {});
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);
    ShapeDesc describe() const override;

private:
    Vec3 size_ = Vec3::one();
};

}  // namespace engine
