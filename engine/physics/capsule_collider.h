#pragma once
// A capsule along one local axis; `height` is the full length including both caps.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Axis axis = Axis::Y);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    Axis axis() const { return axis_; }
    void setAxis(Axis axis);
    ShapeDesc describe() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis axis_ = Axis::Y;
};

}  // namespace engine
