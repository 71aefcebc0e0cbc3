#pragma once
// A sphere; under a non-uniform scale its radius follows the largest axis.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vec3 center = {});
    float radius() const { return radius_; }
    void setRadius(float radius);
    ShapeDesc describe() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
