/*
 * Connects a collider to the physics world: enabling adds it, disabling or destroying removes it,
 * and a changed property marks it dirty. Reading the bounds first asks the world to prepare, so
 * that pending changes can be taken in.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene_object.h"
#include "engine/physics/detail/collider_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) { setTicks(0); }

Collider::~Collider() { PhysicsWorld::instance().remove(*this); }

void Collider::onEnable() { PhysicsWorld::instance().add(*this); }

void Collider::onDisable() { PhysicsWorld::instance().remove(*this); }

void Collider::shapeChanged() { PhysicsWorld::instance().markDirty(*this); }

void Collider::setTrigger(bool trigger) {
    // Setting the same value again does not mark the shape dirty.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setMaterial(const PhysicsMaterial& material) {
    material_ = material;
    shapeChanged();  // also refreshes the object's own friction and restitution
}

void Collider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object, so its own Rigidbody wins; a disabled one is passed
    // over and the search goes on to the parent.
    for (SceneObject* o = &object(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    PhysicsWorld::instance().prepare();
    if (!state_->built.shape) return {};
    // Fallback pose from the object's transform and the shape's offset, replaced below when the
    // collider has a collision object of its own.
    btTransform pose = detail::toBt(transform().position(), transform().rotation()) *
                       btTransform(btQuaternion::getIdentity(), state_->built.offset);
    if (const btCollisionObject* o = state_->object.get()) pose = o->getWorldTransform();
    btVector3 lo, hi;
    state_->built.shape->getAabb(pose, lo, hi);
    return {detail::fromBt(lo), detail::fromBt(hi)};
}

}  // namespace engine
