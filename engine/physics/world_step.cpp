// The per-step half of PhysicsWorld: inputs from transforms, substeps, write-back, events.
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/body_state.h"
#include "engine/physics/detail/collider_state.h"
#include "engine/physics/detail/world_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// A pure translation. It converts between an object's origin and its centre of mass or shape
// centre; the inverse goes back.
btTransform offsetFrame(const btVector3& offset) { return btTransform(btQuaternion::getIdentity(), offset); }

// Compares squared length, so 1e-10 means a difference of 1e-5.
bool scaleChanged(Vec3 a, Vec3 b) { return (a - b).sqrLength() > 1e-10f; }

}  // namespace

// Transforms are read first, then the substeps run, then poses are written back. The negated test
// also rejects a NaN dt, which dt <= 0 would let through.
void PhysicsWorld::step(float dt) {
    if (!(dt > 0)) return;
    prepare();
    for (Rigidbody* rb : s_->bodies) syncBody(*rb);
    followBodies();
    s_->contacts.beginStep();
    const int n = std::max(1, s_->substeps);
    const float h = dt / static_cast<float>(n);
    for (int i = 0; i < n; ++i) runSubstep(i, n, h);
    // Cleared only after the last substep: with two substeps of dt / 2 the same force acts in both
    // and adds up to force * dt.
    for (Rigidbody* rb : s_->bodies) {
        rb->state_->force.setZero();
        rb->state_->torque.setZero();
    }
    writeBack();
    s_->steps += 1;
    s_->contacts.endStep();
}

void PhysicsWorld::syncCollider(Collider& c) {
    detail::ColliderState& st = *c.state_;
    if (!st.object) return;
    // Comes before the attachment test below, because a collider that follows a body still has a
    // layer of its own.
    const int layer = c.object().layer();
    if (layer != st.link.layer) {
        st.link.layer = layer;
        s_->refilter(st.object.get());
    }
    if (st.attachedTo) return;  // follows its body
    const Vec3 p = c.transform().position();
    const Quat q = c.transform().rotation();
    if (p == st.syncedPosition && q == st.syncedRotation) return;
    if (scaleChanged(c.transform().lossyScale(), st.builtScale)) {
        rebuildCollider(c);
        return;
    }
    if (!detail::finite(p) || !detail::finite(q)) {
        Log::error("Physics: " + c.object().path() + " has a non-finite transform; its collider stays where it was");
        st.syncedPosition = p;
        st.syncedRotation = q;
        return;
    }
    st.object->setWorldTransform(detail::toBt(p, q) * offsetFrame(st.built.offset));
    // Refreshes the bounds Bullet uses to find candidates; without it a ray could still look for
    // the collider at its old place.
    s_->world.updateSingleAabb(st.object.get());
    st.syncedPosition = p;
    st.syncedRotation = q;
}

// Decides what moves the body this step: a pending move target, a transform changed by code, or
// neither. A kinematic body gets a path from stepFrom to stepTo, while a dynamic one is placed at
// once.
void PhysicsWorld::syncBody(Rigidbody& rb) {
    detail::BodyState& bs = *rb.state_;
    if (!bs.body) return;
    btRigidBody& body = *bs.body;
    const int layer = rb.object().layer();
    if (layer != bs.link.layer) {
        bs.link.layer = layer;
        s_->refilter(&body);
    }
    if (scaleChanged(rb.transform().lossyScale(), bs.syncedScale)) {
        for (Collider* c : s_->colliders)
            if (c->state_->attachedTo == &rb) rebuildCollider(*c);
        rebuildBody(rb);
    }
    const btTransform comFrame = offsetFrame(bs.com);
    Vec3 p = rb.transform().position();
    Quat q = rb.transform().rotation();
    // The synced pose is what the last sync or write-back left in the transform, so the
    // simulation's own writes do not count as moves by code.
    const bool movedByCode = !(p == bs.syncedPosition && q == bs.syncedRotation);
    if (bs.moveTarget) {
        p = bs.targetPosition;
        q = bs.targetRotation;
        bs.moveTarget = false;
    } else if (!movedByCode) {
        // Equal ends make the body stand still; otherwise the substeps would repeat its last move.
        if (rb.kinematic_) bs.stepFrom = bs.stepTo = body.getWorldTransform();
        return;
    }
    if (!detail::finite(p) || !detail::finite(q)) {
        Log::error("Physics: " + rb.object().path() + " was moved to a non-finite pose; ignored");
        bs.syncedPosition = rb.transform().position();
        bs.syncedRotation = rb.transform().rotation();
        return;
    }
    // Bullet places a body by its centre of mass. With com (0, -0.5, 0) and an unrotated object at
    // y = 2, the body goes to y = 1.5.
    const btTransform target = detail::toBt(p, q) * comFrame;
    if (rb.kinematic_) {
        bs.stepFrom = body.getWorldTransform();
        bs.stepTo = target;
    } else {
        // Teleported by code: no sweep, no interpolation across the jump.
        body.setWorldTransform(target);
        body.setInterpolationWorldTransform(target);
        // Wakes a sleeping body, which would otherwise hang where it was put.
        body.activate(true);
        s_->world.updateSingleAabb(&body);
        rb.previous_ = rb.current_ = Pose{p, q.normalized()};
    }
    // Takes the transform's own pose and not the move target: for a kinematic move the transform
    // gets there only in writeBack().
    bs.syncedPosition = rb.transform().position();
    bs.syncedRotation = rb.transform().rotation();
}

void PhysicsWorld::runSubstep(int index, int count, float h) {
    // Fraction of the step reached at the end of this substep: 0.5 and then 1 for two substeps, so
    // the last one lands exactly on stepTo.
    const float t = static_cast<float>(index + 1) / static_cast<float>(count);
    for (Rigidbody* rb : s_->bodies) {
        detail::BodyState& bs = *rb->state_;
        if (!bs.body) continue;
        btRigidBody& body = *bs.body;
        if (rb->kinematic_) {
            btTransform x;
            x.setOrigin(bs.stepFrom.getOrigin().lerp(bs.stepTo.getOrigin(), t));
            x.setRotation(bs.stepFrom.getRotation().slerp(bs.stepTo.getRotation(), t));
            body.setWorldTransform(x);  // Bullet derives the kinematic velocity from the move
            // h * count is the whole step's time, so a move of 0.05 in 0.02 s gives 2.5 in each
            // substep.
            bs.link.velocityBeforeSubstep = detail::fromBt((bs.stepTo.getOrigin() - bs.stepFrom.getOrigin()) / (h * static_cast<float>(count)));
            continue;
        }
        bs.link.velocityBeforeSubstep = detail::fromBt(body.getLinearVelocity());
        // Applied again in each substep because Bullet clears a body's forces at the end of
        // stepSimulation.
        if (!bs.force.isZero()) body.applyCentralForce(bs.force);
        if (!bs.torque.isZero()) body.applyTorque(bs.torque);
    }
    // With 0 as the maximum number of substeps Bullet advances by exactly h, with no time carried
    // over to the next call.
    s_->world.stepSimulation(h, 0, h);
    followBodies();
    s_->contacts.gather(s_->dispatcher);
}

void PhysicsWorld::followBodies() {
    for (Collider* c : s_->colliders) {
        detail::ColliderState& st = *c->state_;
        if (!st.object || !st.attachedTo || !st.attachedTo->state_->body) continue;
        const detail::BodyState& bs = *st.attachedTo->state_;
        // Goes from the centre of mass back to the object's origin. The next line then applies the
        // collider's place on the body and its shape's offset, in that order.
        const btTransform bodyObject = bs.body->getWorldTransform() * offsetFrame(bs.com).inverse();
        st.object->setWorldTransform(bodyObject * st.relativeToBody * offsetFrame(st.built.offset));
    }
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* rb : s_->bodies) {
        detail::BodyState& bs = *rb->state_;
        if (!bs.body) continue;
        // Done before the activity test, so a body that has gone to sleep ends with two equal
        // poses and is drawn standing still.
        rb->previous_ = rb->current_;
        if (!rb->kinematic_ && !bs.body->isActive()) continue;
        const btTransform object = bs.body->getWorldTransform() * offsetFrame(bs.com).inverse();
        const Pose pose{detail::fromBt(object.getOrigin()), detail::fromBt(object.getRotation())};
        rb->current_ = pose;
        Transform& t = rb->transform();
        t.setPosition(pose.position);
        t.setRotation(pose.rotation);
        // Read back from the transform instead of copied from pose: syncBody() compares exactly,
        // and a rounding difference would look like a move by code.
        bs.syncedPosition = t.position();
        bs.syncedRotation = t.rotation();
    }
}

}  // namespace engine
