/*
 * Supplies a box to the physics world: a new size is stored before the shape is marked dirty, and
 * describe() reports it.
 */
#include "engine/physics/box_collider.h"

namespace engine {

BoxCollider::BoxCollider(Vec3 size, Vec3 center) : size_(size) { setCenter(center); }

void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    shapeChanged();
}

ShapeDesc BoxCollider::describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.center = center();
    d.size = size_;
    return d;
}

}  // namespace engine
