/*
 * Backs a physics component with a Bullet body that may not exist yet. Setters store their value
 * in the component, then ask the world for a rebuild or a settings refresh, or write straight to
 * the Bullet body if there is one. Velocity getters prefer the live body and fall back to the
 * stored fields. Forces and torques that act over time collect in the shared BodyState for the
 * next step, while impulses change the velocity at once.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "engine/physics/detail/body_state.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Guards vector inputs: a NaN or infinity is logged with the object's path and the caller drops
// the whole call, so the earlier value stays.
bool usable(Vec3 v, const Rigidbody& rb, const char* what) {
    if (detail::finite(v)) return true;
    Log::error(std::string("Physics: ") + what + " on " + rb.object().path() + " is not finite; ignored");
    return false;
}

}  // namespace

// state_ is allocated here, so the other methods dereference it without a null check; only
// state_->body can be missing.
Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) { setTicks(0); }

// Runs even if onDisable has already removed this body. state_ is still alive at this point
// because members are destroyed after the destructor body.
Rigidbody::~Rigidbody() { PhysicsWorld::instance().remove(*this); }

// Both poses start at the transform, so interpolatedPose does not blend from a stale pose before
// the first step.
void Rigidbody::onEnable() {
    current_ = previous_ = Pose{transform().position(), transform().rotation()};
    PhysicsWorld::instance().add(*this);
}

void Rigidbody::onDisable() { PhysicsWorld::instance().remove(*this); }

void Rigidbody::setMass(float kg) {
    // The finite test is needed as well, since NaN <= 0 is false. Keeping mass_ above zero matters
    // because addForce and addTorque divide by it.
    if (!std::isfinite(kg) || kg <= 0) {
        Log::error("Physics: mass " + std::to_string(kg) + " on " + object().path() + " must be positive; kept " + std::to_string(mass_));
        return;
    }
    mass_ = kg;
    PhysicsWorld::instance().markDirty(*this);
}

// Pending collider changes can move an unpinned centre, so outstanding builds run before com_ is
// read.
Vec3 Rigidbody::centerOfMass() const {
    PhysicsWorld::instance().prepare();
    return com_;
}

void Rigidbody::setCenterOfMass(Vec3 local) {
    if (!usable(local, *this, "centre of mass")) return;
    com_ = local;
    comPinned_ = true;
    PhysicsWorld::instance().markDirty(*this);
}

// Only the pin is cleared here; com_ keeps its old value until the rebuild.
void Rigidbody::resetCenterOfMass() {
    comPinned_ = false;
    PhysicsWorld::instance().markDirty(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    PhysicsWorld::instance().prepare();
    if (state_->body) return detail::fromBt(state_->body->getCenterOfMassPosition());
    // Without a body the centre comes from the transform, using rotation and position but not
    // scale.
    return transform().position() + transform().rotation() * com_;
}

Vec3 Rigidbody::velocity() const { return state_->body ? detail::fromBt(state_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(Vec3 v) {
    if (!usable(v, *this, "velocity")) return;
    velocity_ = v;
    // A kinematic body only stores the value; the Bullet velocity is left alone. A dynamic one is
    // also woken, as a sleeping body would not move.
    if (state_->body && !kinematic_) {
        state_->body->setLinearVelocity(detail::toBt(v));
        state_->body->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return state_->body ? detail::fromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!usable(w, *this, "angular velocity")) return;
    angularVelocity_ = w;
    if (state_->body && !kinematic_) {
        state_->body->setAngularVelocity(detail::toBt(w));
        state_->body->activate(true);
    }
}

// Linear velocity plus spin times arm about the centre of mass: with a spin of 2 rad/s around z, a
// point 3 m along x gains 6 m/s along y.
Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    if (!state_->body) return velocity_ + cross(angularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody& b = *state_->body;
    return detail::fromBt(b.getVelocityInLocalPoint(detail::toBt(worldPoint) - b.getCenterOfMassPosition()));
}

// Non-finite values are ignored without a log and negative ones become 0.
void Rigidbody::setDrag(float d) {
    if (!std::isfinite(d)) return;
    drag_ = std::max(0.0f, d);
    PhysicsWorld::instance().refreshSettings(*this);
}

void Rigidbody::setAngularDrag(float d) {
    if (!std::isfinite(d)) return;
    angularDrag_ = std::max(0.0f, d);
    PhysicsWorld::instance().refreshSettings(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    // An unchanged flag returns early and so avoids a needless rebuild.
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    PhysicsWorld::instance().markDirty(*this);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    PhysicsWorld::instance().refreshSettings(*this);
}

void Rigidbody::setConstraints(unsigned freezeFlags) {
    constraints_ = freezeFlags;
    PhysicsWorld::instance().refreshSettings(*this);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!usable(force, *this, "force") || kinematic_) return;
    detail::BodyState& bs = *state_;
    switch (mode) {
        case ForceMode::Force: bs.force += detail::toBt(force); break;
        // Scaling by mass cancels the later division: 2 m/s² on 3 kg is stored as 6 N.
        case ForceMode::Acceleration: bs.force += detail::toBt(force * mass_); break;
        // The immediate modes go through setVelocity, which also wakes the body, so they return
        // before the activate call below.
        case ForceMode::Impulse: setVelocity(velocity() + force / mass_); return;
        case ForceMode::VelocityChange: setVelocity(velocity() + force); return;
    }
    if (bs.body) bs.body->activate(true);
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) { addForce(transform().rotation() * localForce, mode); }

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!usable(torque, *this, "torque") || kinematic_) return;
    detail::BodyState& bs = *state_;
    btVector3 t = detail::toBt(torque);
    const bool immediate = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-independent modes: scale by the world inertia (I = R diag(1/invI) R^T).
        if (bs.body) {
            const btMatrix3x3& invI = bs.body->getInvInertiaTensorWorld();
            // A zero determinant means some axis has no inverse inertia and the matrix cannot be
            // inverted, so the torque is then left unscaled. Otherwise, with an inverse inertia of
            // 0.5, a change of 3 rad/s becomes an impulse of 6, which Bullet turns back into 3.
            btMatrix3x3 inertia = invI.determinant() != 0 ? invI.inverse() : btMatrix3x3::getIdentity();
            t = inertia * t;
        } else {
            // With no inertia known yet, mass takes its place; the division by mass_ below undoes
            // it for VelocityChange.
            t *= mass_;
        }
    }
    if (immediate) {
        if (bs.body) {
            bs.body->applyTorqueImpulse(t);
            bs.body->activate(true);
        } else {
            angularVelocity_ += detail::fromBt(t) / mass_;
        }
        return;
    }
    bs.torque += t;
    if (bs.body) bs.body->activate(true);
}

void Rigidbody::addRelativeTorque(Vec3 localTorque, ForceMode mode) { addTorque(transform().rotation() * localTorque, mode); }

// Splits the push into a force through the centre of mass and a torque from the arm. A
// VelocityChange of 3 m/s on 2 kg becomes an impulse of 6 N s, and addForce divides by the mass to
// give 3 m/s again.
void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!usable(force, *this, "force") || !usable(worldPoint, *this, "force position") || kinematic_) return;
    // As a force (or impulse) in newtons so the torque arm applies to the same quantity.
    const bool immediate = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    const bool massless = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    const Vec3 f = massless ? force * mass_ : force;
    const ForceMode asForce = immediate ? ForceMode::Impulse : ForceMode::Force;
    addForce(f, asForce);
    addTorque(cross(worldPoint - worldCenterOfMass(), f), asForce);
}

void Rigidbody::movePosition(Vec3 position) {
    if (!usable(position, *this, "move position")) return;
    detail::BodyState& bs = *state_;
    // The first move call fills in the other half from the transform. A later moveRotation sees
    // moveTarget set and keeps this position, so the two calls combine in either order.
    if (!bs.moveTarget) bs.targetRotation = transform().rotation();
    bs.targetPosition = position;
    bs.moveTarget = true;
}

void Rigidbody::moveRotation(Quat rotation) {
    if (!detail::finite(rotation)) {
        Log::error("Physics: move rotation on " + object().path() + " is not finite; ignored");
        return;
    }
    detail::BodyState& bs = *state_;
    if (!bs.moveTarget) bs.targetPosition = transform().position();
    bs.targetRotation = rotation.normalized();
    bs.moveTarget = true;
}

void Rigidbody::sleep() {
    if (!state_->body) {
        // Without a body the wish is only recorded; isSleeping reports it and wakeUp clears it.
        state_->asleepRequested = true;
        return;
    }
    if (kinematic_) return;
    // Velocities are cleared first so that the body does not resume its old motion when woken.
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    state_->asleepRequested = false;
    if (state_->body) state_->body->activate(true);
}

bool Rigidbody::isSleeping() const {
    if (!state_->body) return state_->asleepRequested;
    return state_->body->getActivationState() == ISLAND_SLEEPING;
}

Vec3 Rigidbody::position() const { return current_.position; }
Quat Rigidbody::rotation() const { return current_.rotation; }

Pose Rigidbody::interpolatedPose(float alpha) const {
    // Alpha 0 gives the previous pose, 1 the current one and 0.25 a quarter of the way. Values
    // outside are clamped, and a non-finite alpha gives the current pose.
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    return Pose{lerp(previous_.position, current_.position, a), Quat::slerp(previous_.rotation, current_.rotation, a)};
}

}  // namespace engine
