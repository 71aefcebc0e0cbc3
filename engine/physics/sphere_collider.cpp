/*
 * Holds a sphere's radius and centre and describes them as a ShapeDesc; changing the radius
 * afterwards is announced through shapeChanged().
 */
#include "engine/physics/sphere_collider.h"

namespace engine {

SphereCollider::SphereCollider(float radius, Vec3 center) : radius_(radius) { setCenter(center); }

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

ShapeDesc SphereCollider::describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.center = center();
    d.radius = radius_;
    return d;
}

}  // namespace engine
