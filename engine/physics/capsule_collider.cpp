/*
 * Supplies a capsule to the physics world: each setter stores its value before marking the shape
 * dirty, and describe() reports the current values.
 */
#include "engine/physics/capsule_collider.h"

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height, Axis axis) : radius_(radius), height_(height), axis_(axis) {}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setAxis(Axis axis) {
    axis_ = axis;
    shapeChanged();
}

ShapeDesc CapsuleCollider::describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center();
    d.radius = radius_;
    d.height = height_;
    // Passes the axis as its number: X is 0, Y is 1, Z is 2.
    d.axis = static_cast<int>(axis_);
    return d;
}

}  // namespace engine
