#pragma once
// Base of every collider. A collider with no Rigidbody on its object or a parent is a static
// object; under a Rigidbody it is one part of that body's (compound) shape. Triggers never push:
// they report onTriggerEnter / onTriggerExit instead.
#include <memory>

#include "engine/core/component.h"
#include "engine/physics/physics_material.h"
#include "engine/render/mesh.h"
#include "engine/physics/shape_desc.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail { struct ColliderState; }

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    const PhysicsMaterial& material() const { return material_; }
    void setMaterial(const PhysicsMaterial& material);
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

    // The nearest enabled Rigidbody on this object or a parent; nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds of the built shape; zero-size at the origin when it has no usable shape.
    Bounds bounds() const;

    // The shape to build, in this object's space before scale.
    virtual ShapeDesc describe() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;
    // Subclasses call this when a shape parameter changed.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    PhysicsMaterial material_;
    Vec3 center_;
    std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace engine
