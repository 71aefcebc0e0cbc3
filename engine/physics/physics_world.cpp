/*
 * Keeps a Bullet world matched to the engine's colliders and bodies. Components register through
 * add and remove, and later changes only mark them dirty or queue them as moved; prepare then
 * rebuilds what is dirty, colliders before bodies, and syncs poses. Parts of a body lend their
 * shapes to its btRigidBody, while static colliders and triggers get a collision object of their
 * own. The user pointer of each such object leads to a BodyLink, which the pair filter and the
 * material callback read. Bullet holds raw pointers to all of these, so the order of removal and
 * release matters.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/body_state.h"
#include "engine/physics/detail/collider_state.h"
#include "engine/physics/detail/world_state.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace detail {

namespace {

// The proxy's client object is the collision object, whose user pointer is set in rebuildCollider
// and rebuildBody.
const BodyLink* linkOf(const btBroadphaseProxy* p) {
    return static_cast<const BodyLink*>(static_cast<const btCollisionObject*>(p->m_clientObject)->getUserPointer());
}

const BodyLink* linkOf(const btCollisionObjectWrapper* w) {
    return static_cast<const BodyLink*>(w->getCollisionObject()->getUserPointer());
}

// Null when the object has no link or the link has no colliders; combineMaterials then leaves the
// point alone.
const PhysicsMaterial* materialOf(const btCollisionObjectWrapper* w, int index) {
    const BodyLink* link = linkOf(w);
    const Collider* c = link ? link->colliderAt(index) : nullptr;
    return c ? &c->material() : nullptr;
}

// Per-collider materials (also for the parts of a compound): average friction, larger bounce.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    // Bullet has already combined the two objects' own values, and those stand if a material is
    // missing. Otherwise frictions 0.6 and 0.2 give 0.4, and bounciness 0 and 0.5 gives 0.5.
    const PhysicsMaterial* m0 = materialOf(w0, index0);
    const PhysicsMaterial* m1 = materialOf(w1, index1);
    if (!m0 || !m1) return false;
    cp.m_combinedFriction = (m0->friction + m1->friction) * 0.5f;
    cp.m_combinedRestitution = std::max(m0->bounciness, m1->bounciness);
    cp.m_combinedRollingFriction = (m0->rollingFriction + m1->rollingFriction) * 0.5f;
    return true;
}

}  // namespace

// Bit b of row a holds the answer: with row 2 at 0xFFFFFFF7, layers 2 and 3 do not collide. Only
// row a is read, so both rows must be kept equal. A layer outside 0 to 31 has no row and collides
// with everything.
bool PairFilter::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (matrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

// Asked when two bounding boxes begin to overlap; on false no pair is made. The answer is not
// asked again for a pair that exists, which is why layer changes go through refilter.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const BodyLink* la = linkOf(a);
    const BodyLink* lb = linkOf(b);
    if (!la || !lb) return true;  // query objects
    if (la->rigidbody && la->rigidbody == lb->rigidbody) return false;  // a body's own parts and triggers
    if (!la->dynamic && !lb->dynamic) {
        // Nothing moves the pair apart: only a trigger on a body (kinematic or carried) needs it.
        if (!la->trigger && !lb->trigger) return false;
        if (!la->rigidbody && !lb->rigidbody) return false;
    }
    return layersCollide(la->layer, lb->layer);
}

// The moved flag mirrors membership in the moved queue, so a collider is queued once however often
// it changes. Whoever takes it out of the queue must clear the flag as well.
void ColliderState::sceneObjectChanged(SceneObjectChange change) {
    if (moved || !registered) return;
    // Parts of a body move with it, and a trigger on a body follows it; a rebuild re-syncs all.
    if (change == SceneObjectChange::Pose && (!object || attachedTo)) return;
    moved = true;
    PhysicsWorld::instance().state().moved.push_back(owner);
}

WorldState::WorldState() {
    world.setGravity(btVector3(0, -9.81f, 0));
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Moved statics update their bounds themselves; sleeping bodies need no update each step.
    world.setForceUpdateAllAabbs(false);
    // A global of Bullet, called only when an object of the pair has CF_CUSTOM_MATERIAL_CALLBACK;
    // the objects built below set that flag.
    gContactAddedCallback = combineMaterials;
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = 10;
    info.m_splitImpulse = 1;  // push out of penetration without adding energy
}

void WorldState::refilter(btCollisionObject* object) {
    if (btBroadphaseProxy* p = object->getBroadphaseHandle())
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(p, &dispatcher);
    // A sleeping body has to wake, or it would go on resting on a pair that was just dropped.
    object->activate(true);
}

void WorldState::refilterAll() {
    btCollisionObjectArray& all = world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) refilter(all[i]);
}

}  // namespace detail

namespace {

// Marks the hook so the world can find (and reinstall) it.
struct PhysicsStepHook {
    void operator()(float dt) const { PhysicsWorld::instance().step(dt); }
};

std::string describeCollider(const Collider& c) {
    std::string type = typeid(c).name();
    return c.object().path() + " (" + type + ")";
}

// Leaves out the scale, which a btTransform cannot hold here and buildShape bakes into the shape.
btTransform poseOf(const Transform& t) { return detail::toBt(t.position(), t.rotation()); }

}  // namespace

PhysicsWorld& PhysicsWorld::instance() {
    // Never destroyed: components may outlive every other static at exit.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() : s_(std::make_unique<detail::WorldState>()) {}
PhysicsWorld::~PhysicsWorld() = default;

std::uint64_t PhysicsWorld::stepCount() const { return s_->steps; }

// Runs on each add and prepare, so the step comes back if the hook list was cleared. A hook that
// is already present keeps its place.
void PhysicsWorld::ensureHook() {
    auto& hooks = Engine::hooks().physicsStep;
    for (const auto& h : hooks)
        if (h && h.target_type() == typeid(PhysicsStepHook)) return;
    // First, so hooks after it (pose capture for drawing) see this step's poses.
    // (Rebuilt rather than inserted: g++ 12 -O3 warns falsely inside vector<function>::insert.)
    std::vector<std::function<void(float)>> ordered;
    ordered.reserve(hooks.size() + 1);
    ordered.emplace_back(PhysicsStepHook{});
    for (auto& h : hooks) ordered.push_back(std::move(h));
    hooks.swap(ordered);
}

// Only registers the collider; its shape is built in the next prepare. The registered flag must be
// set before markDirty, which ignores unregistered colliders. One that leaves and returns gets a
// new sequence number and syncs last.
void PhysicsWorld::add(Collider& c) {
    ensureHook();
    detail::ColliderState& st = *c.state_;
    if (st.registered) return;
    st.registered = true;
    st.owner = &c;
    st.sequence = s_->nextColliderSequence++;
    s_->colliders.push_back(&c);
    c.object().addWatcher(st);
    markDirty(c);
}

void PhysicsWorld::remove(Collider& c) {
    if (!c.state_ || !c.state_->registered) return;
    detail::ColliderState& st = *c.state_;
    unlinkCollider(c);
    // The body has to be built again without this collider.
    if (st.attachedTo && st.attachedTo->state_) markDirty(*st.attachedTo);
    st.attachedTo = nullptr;
    st.registered = false;
    c.object().removeWatcher(st);
    // prepare follows the raw pointers in this queue, so a removed collider must not stay in it.
    if (st.moved) {
        st.moved = false;
        std::erase(s_->moved, &c);
    }
    std::erase(s_->colliders, &c);
    s_->contacts.forget(&c);
}

// Cheap to call repeatedly: one rebuild in prepare covers all marks made before it. Unregistered
// colliders can be ignored, because add marks them when they register.
void PhysicsWorld::markDirty(Collider& c) {
    if (!c.state_ || !c.state_->registered) return;
    c.state_->dirty = true;
    s_->structureDirty = true;
}

void PhysicsWorld::add(Rigidbody& rb) {
    ensureHook();
    if (rb.state_->registered) return;
    rb.state_->registered = true;
    s_->bodies.push_back(&rb);
    markDirty(rb);
    // Colliders below may have been static or part of a body further up; marking them makes
    // rebuildCollider look for their nearest body again.
    reattachBelow(rb);
}

void PhysicsWorld::remove(Rigidbody& rb) {
    if (!rb.state_ || !rb.state_->registered) return;
    unlinkBody(rb);
    rb.state_->registered = false;
    std::erase(s_->bodies, &rb);
    // Its colliders become static or join a body further up at the next build.
    for (Collider* c : s_->colliders) {
        detail::ColliderState& st = *c->state_;
        if (st.attachedTo != &rb) continue;
        // Must be cleared now, as rebuildCollider would otherwise follow this pointer to a body
        // that may be gone.
        st.attachedTo = nullptr;
        st.link.rigidbody = nullptr;
        markDirty(*c);
    }
}

void PhysicsWorld::markDirty(Rigidbody& rb) {
    if (!rb.state_ || !rb.state_->registered) return;
    rb.state_->dirty = true;
    s_->structureDirty = true;
}

void PhysicsWorld::reattachBelow(Rigidbody& rb) {
    for (Collider* c : rb.object().getComponentsInChildren<Collider>(true)) markDirty(*c);
}

// Takes the object out of the world before freeing it, since Bullet keeps a raw pointer. A solid
// part of a body has no object here, so nothing happens.
void PhysicsWorld::unlinkCollider(Collider& c) {
    detail::ColliderState& st = *c.state_;
    if (st.object) {
        s_->world.removeCollisionObject(st.object.get());
        st.object.reset();
    }
}

// Saves the velocities into the component before the body is freed. rebuildBody hands them to the
// new one, so a moving body keeps its motion when its shape changes.
void PhysicsWorld::unlinkBody(Rigidbody& rb) {
    detail::BodyState& bs = *rb.state_;
    if (bs.body) {
        rb.velocity_ = detail::fromBt(bs.body->getLinearVelocity());
        rb.angularVelocity_ = detail::fromBt(bs.body->getAngularVelocity());
        s_->world.removeRigidBody(bs.body.get());
        bs.body.reset();
    }
    // Released after the body, which points to them.
    bs.compound.reset();
    bs.empty.reset();
}

// Brings Bullet up to date with the components. After a rebuild each collider is synced, otherwise
// just the queued ones; with nothing changed it returns early.
void PhysicsWorld::prepare() {
    ensureHook();
    if (s_->structureDirty) {
        // Colliders first: they decide which bodies must rebuild.
        for (std::size_t i = 0; i < s_->colliders.size(); ++i)
            if (s_->colliders[i]->state_->dirty) rebuildCollider(*s_->colliders[i]);
        for (std::size_t i = 0; i < s_->bodies.size(); ++i)
            if (s_->bodies[i]->state_->dirty) rebuildBody(*s_->bodies[i]);
        // Cleared after both loops, because rebuildCollider sets it again through markDirty.
        s_->structureDirty = false;
        s_->forceSync = true;
    }
    // Queries come many times per step (every wheel force asks for the centre of mass): re-sync
    // only the colliders whose object moved or changed layer since, in registration order as a
    // full sync would (the broadphase finds new pairs in that order).
    if (s_->forceSync) {
        // The full sync covers the queue too. A flag left set would keep sceneObjectChanged from
        // queueing that collider.
        for (Collider* c : s_->moved) c->state_->moved = false;
        s_->moved.clear();
        for (Collider* c : s_->colliders) syncCollider(*c);
        s_->forceSync = false;
        return;
    }
    if (s_->moved.empty()) return;
    std::vector<Collider*> moved;
    // Swapped out first, so a collider queued during the loop lands in the fresh queue and waits
    // for the next call.
    moved.swap(s_->moved);
    std::sort(moved.begin(), moved.end(),
              [](const Collider* a, const Collider* b) { return a->state_->sequence < b->state_->sequence; });
    for (Collider* c : moved) {
        c->state_->moved = false;
        syncCollider(*c);
    }
}

// Looks up the body again and builds the shape at the current scale. A solid part of a body then
// stops here and leaves its shape to rebuildBody; a static collider or a trigger goes on to get
// its own object.
void PhysicsWorld::rebuildCollider(Collider& c) {
    detail::ColliderState& st = *c.state_;
    st.dirty = false;
    unlinkCollider(c);
    Rigidbody* rb = c.attachedRigidbody();
    // An unregistered body has no Bullet side, so the collider counts as static until that body's
    // add marks it again.
    if (rb && (!rb->state_ || !rb->state_->registered)) rb = nullptr;
    // The former body has lost a part and must rebuild without it.
    if (st.attachedTo && st.attachedTo != rb) markDirty(*st.attachedTo);
    st.attachedTo = rb;
    const Vec3 scale = c.transform().lossyScale();
    st.built = detail::buildShape(c.describe(), scale, describeCollider(c));
    st.builtScale = scale;
    // The previous shape, which the body's Bullet shape may point to, was just replaced. The body
    // must therefore rebuild before Bullet is used again, and prepare does that right after the
    // colliders.
    if (rb && !c.isTrigger()) markDirty(*rb);
    if (!st.built.shape || (rb && !c.isTrigger())) return;

    // Static colliders and triggers are objects of their own.
    st.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *st.object;
    o.setCollisionShape(st.built.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Contacts are still generated, which ContactTracker needs, but the solver applies no impulse.
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    // A body's trigger follows it and is always checked; a static object counts as asleep, so
    // pairs of it and a sleeping body cost nothing until the body wakes.
    o.setActivationState(rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o.setFriction(c.material().friction);
    o.setRestitution(c.material().bounciness);
    st.link = detail::BodyLink{};
    st.link.rigidbody = rb;
    st.link.trigger = c.isTrigger();
    st.link.layer = c.object().layer();
    st.link.colliders = {&c};
    o.setUserPointer(&st.link);
    const btTransform pose = poseOf(c.transform());
    // A body at (10, 0, 0) and a trigger at (10, 2, 0), both unrotated, give an offset of (0, 2,
    // 0).
    if (rb) st.relativeToBody = poseOf(rb->transform()).inverse() * pose;
    o.setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), st.built.offset));
    st.syncedPosition = c.transform().position();
    st.syncedRotation = c.transform().rotation();
    s_->world.addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

// Collects the attached solid shapes, finds the centre of mass, chooses the Bullet shape, and
// creates the body with its saved velocities and settings. Bullet's body origin is the centre of
// mass, not the object's origin.
void PhysicsWorld::rebuildBody(Rigidbody& rb) {
    detail::BodyState& bs = *rb.state_;
    bs.dirty = false;
    unlinkBody(rb);
    const btTransform bodyPose = poseOf(rb.transform());
    const btTransform toBody = bodyPose.inverse();

    struct Part {
        Collider* collider;
        btTransform local;  // in the body object's frame
    };
    std::vector<Part> parts;
    float volume = 0;
    btVector3 weighted(0, 0, 0);
    float minHalf = 1e30f;
    for (Collider* c : s_->colliders) {
        detail::ColliderState& st = *c->state_;
        if (st.attachedTo != &rb || c->isTrigger() || !st.built.shape) continue;
        if (st.built.concave && !rb.kinematic_) {
            Log::error("Physics: " + describeCollider(*c) + " is a triangle mesh on a dynamic body; it is left out (use a convex mesh)");
            continue;
        }
        btTransform local = toBody * poseOf(c->transform()) * btTransform(btQuaternion::getIdentity(), st.built.offset);
        parts.push_back({c, local});
        // The floor keeps the sum above zero, so the division below is defined even when the parts
        // report no volume.
        float v = std::max(st.built.volume, 1e-6f);
        volume += v;
        weighted += local.getOrigin() * v;
        minHalf = std::min(minHalf, st.built.minHalfExtent);
    }
    // A centre that is not pinned is the volume-weighted mean of the parts: volume 1 at x 0 and
    // volume 3 at x 4 give x 3. With no parts it is the object's origin.
    bs.com = rb.comPinned_ ? detail::toBt(rb.com_) : (volume > 0 ? weighted / volume : btVector3(0, 0, 0));
    rb.com_ = detail::fromBt(bs.com);
    // Bullet turns a body about its origin, so the frame moves to the centre of mass and each part
    // is shifted back by the same amount.
    const btTransform comFrame(btQuaternion::getIdentity(), bs.com);

    btCollisionShape* shape = nullptr;
    // A lone shape is used directly only if it sits on the centre of mass and is not rotated
    // against the body; otherwise a compound has to carry the difference. The absolute value is
    // needed because q and -q are the same rotation.
    if (parts.size() == 1 && (comFrame.inverse() * parts[0].local).getOrigin().length2() < 1e-12f &&
        std::fabs(parts[0].local.getRotation().getW()) > 1.0f - 1e-7f) {
        shape = parts[0].collider->state_->built.shape.get();
    } else if (!parts.empty()) {
        // Above four parts the compound gets a bounding-box tree to search its children.
        bs.compound = std::make_unique<btCompoundShape>(parts.size() > 4);
        for (const Part& p : parts) bs.compound->addChildShape(comFrame.inverse() * p.local, p.collider->state_->built.shape.get());
        shape = bs.compound.get();
    } else {
        bs.empty = std::make_unique<btEmptyShape>();
        shape = bs.empty.get();
    }

    // Bullet takes mass 0 as a body that forces cannot move.
    const float mass = rb.kinematic_ ? 0.0f : rb.mass_;
    btVector3 inertia(0, 0, 0);
    if (!rb.kinematic_) {
        // An empty shape yields no inertia, and zero would mean the body cannot be turned. Mass 10
        // gives 1 on each axis.
        if (parts.empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyPose * comFrame;
    if (!parts.empty()) {
        info.m_friction = parts[0].collider->material().friction;
        info.m_restitution = parts[0].collider->material().bounciness;
    }
    bs.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *bs.body;
    body.setInterpolationWorldTransform(body.getWorldTransform());
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb.kinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    body.setCollisionFlags(flags);
    bs.link = detail::BodyLink{};
    bs.link.rigidbody = &rb;
    bs.link.dynamic = !rb.kinematic_;
    bs.link.layer = rb.object().layer();
    // Must follow the order of addChildShape above, because contacts find their collider by child
    // index.
    for (const Part& p : parts) bs.link.colliders.push_back(p.collider);
    body.setUserPointer(&bs.link);
    s_->world.addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    if (!rb.kinematic_) {
        body.setLinearVelocity(detail::toBt(rb.velocity_));
        body.setAngularVelocity(detail::toBt(rb.angularVelocity_));
        // A thinnest half extent of 0.5 gives a threshold of 0.1 per substep and a sphere radius
        // of 0.45. The test leaves out the starting value of minHalf.
        if (parts.size() > 0 && minHalf < 1e29f) {
            // Continuous collision for fast bodies: sweep a sphere inside the shape when a
            // substep's motion exceeds a fifth of its thinnest half extent.
            body.setCcdMotionThreshold(minHalf * 0.2f);
            body.setCcdSweptSphereRadius(minHalf * 0.9f);
        }
    }
    // Comes after addRigidBody, which gives a dynamic body the world's gravity; a body without
    // gravity has it taken away here.
    applyBodySettings(rb);
    bs.syncedPosition = rb.transform().position();
    bs.syncedRotation = rb.transform().rotation();
    bs.syncedScale = rb.transform().lossyScale();
    // Both ends start at the current pose, so the next step does not interpolate from an old one.
    bs.stepFrom = bs.stepTo = body.getWorldTransform();
    rb.current_ = rb.previous_ = Pose{bs.syncedPosition, bs.syncedRotation};
    // Has to follow applyBodySettings, which wakes the body.
    if (bs.asleepRequested) {
        body.setActivationState(ISLAND_SLEEPING);
        bs.asleepRequested = false;
    }
}

// Each body holds its own copy of gravity, so this passes on the world's current value; it also
// wakes the bodies.
void PhysicsWorld::refreshAllSettings() {
    for (Rigidbody* rb : s_->bodies) applyBodySettings(*rb);
}

void PhysicsWorld::applyBodySettings(Rigidbody& rb) {
    detail::BodyState& bs = *rb.state_;
    // Without a Bullet body nothing is lost, as rebuildBody applies the settings itself.
    if (!bs.body) return;
    // A drag of 1 gives a damping of about 0.632, leaving 0.368 of the speed after one second.
    // Negative drag counts as 0.
    btRigidBody& body = *bs.body;
    // drag: the velocity decays as e^(-drag t); Bullet's damping is the fraction lost per second.
    body.setDamping(1.0f - std::exp(-std::max(0.0f, rb.drag_)), 1.0f - std::exp(-std::max(0.0f, rb.angularDrag_)));
    int flags = body.getFlags();
    if (rb.useGravity_) {
        body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        if (!rb.kinematic_) body.setGravity(s_->world.getGravity());
    } else {
        // The flag only stops Bullet from assigning world gravity again; the value already stored
        // in the body has to be zeroed too.
        body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // A factor of 0 cancels motion along that world axis: freezing only position Y gives (1, 0,
    // 1).
    const unsigned k = rb.constraints_;
    body.setLinearFactor(btVector3(k & kFreezePositionX ? 0.f : 1.f, k & kFreezePositionY ? 0.f : 1.f, k & kFreezePositionZ ? 0.f : 1.f));
    body.setAngularFactor(btVector3(k & kFreezeRotationX ? 0.f : 1.f, k & kFreezeRotationY ? 0.f : 1.f, k & kFreezeRotationZ ? 0.f : 1.f));
    // A sleeping body would not react to the new settings, such as gravity being switched on.
    body.activate(true);
}

}  // namespace engine
