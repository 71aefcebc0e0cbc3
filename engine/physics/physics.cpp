#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/body_link.h"
#include "engine/physics/detail/world_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

using detail::BodyLink;

// Rays longer than this are clipped: Bullet's ray test needs a finite end.
constexpr float kMaxQueryDistance = 1e5f;

const BodyLink* linkOf(const btCollisionObject* o) { return o ? static_cast<const BodyLink*>(o->getUserPointer()) : nullptr; }

bool accepts(const QueryFilter& f, const btBroadphaseProxy* proxy) {
    const BodyLink* link = linkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!link) return false;
    if (link->layer >= 0 && link->layer < 32 && !((f.layerMask >> link->layer) & 1u)) return false;
    if (link->trigger && f.triggers == QueryTriggerInteraction::Ignore) return false;
    if (f.ignore && link->rigidbody == f.ignore) return false;
    return true;
}

Collider* colliderOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    const BodyLink* link = linkOf(o);
    if (!link) return nullptr;
    int child = (info && info->m_shapePart == -1 && link->colliders.size() > 1) ? info->m_triangleIndex : 0;
    return link->colliderAt(child);
}

RaycastHit makeHit(const btCollisionObject* o, Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.point = detail::fromBt(point);
    hit.normal = detail::fromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = c;
    const BodyLink* link = linkOf(o);
    hit.rigidbody = link ? link->rigidbody : nullptr;
    return hit;
}

struct RaySetup {
    bool ok = false;
    btVector3 from, to, dir;
    float length = 0;
};

RaySetup setupRay(Vec3 origin, Vec3 direction, float maxDistance, const char* what) {
    RaySetup r;
    if (!detail::finite(origin) || !detail::finite(direction) || std::isnan(maxDistance)) {
        Log::error(std::string("Physics: ") + what + " with a non-finite origin, direction or distance; no hit");
        return r;
    }
    Vec3 d = direction.normalized();
    if (d.sqrLength() == 0 || !(maxDistance > 0)) return r;
    r.length = std::min(maxDistance, kMaxQueryDistance);
    r.from = detail::toBt(origin);
    r.dir = detail::toBt(d);
    r.to = r.from + r.dir * r.length;
    r.ok = true;
    return r;
}

struct ClosestRay final : btCollisionWorld::RayResultCallback {
    const QueryFilter& filter;
    Collider* collider = nullptr;
    btVector3 normal;
    explicit ClosestRay(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(filter, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = colliderOf(r.m_collisionObject, r.m_localShapeInfo);
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct AllRays final : btCollisionWorld::RayResultCallback {
    const QueryFilter& filter;
    struct Hit {
        const btCollisionObject* object;
        Collider* collider;
        btVector3 normal;
        float fraction;
    };
    std::vector<Hit> hits;
    explicit AllRays(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(filter, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_collisionObject, colliderOf(r.m_collisionObject, r.m_localShapeInfo), n, r.m_hitFraction});
        return m_closestHitFraction;  // keep going
    }
};

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    const QueryFilter& filter;
    const btCollisionObject* object = nullptr;
    Collider* collider = nullptr;
    btVector3 normal, point;
    explicit ClosestSweep(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(filter, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        collider = colliderOf(r.m_hitCollisionObject, r.m_localShapeInfo);
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

struct Overlaps final : btCollisionWorld::ContactResultCallback {
    const QueryFilter& filter;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
    Overlaps(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(filter, proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool probeIs0 = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        const BodyLink* link = linkOf(other);
        if (!link) return 0;
        Collider* c = link->colliderAt(probeIs0 ? index1 : index0);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

detail::WorldState& ready() {
    PhysicsWorld& w = PhysicsWorld::instance();
    w.prepare();
    return w.state();
}

}  // namespace

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter) {
    RaySetup r = setupRay(origin, direction, maxDistance, "raycast");
    if (!r.ok) return std::nullopt;
    detail::WorldState& s = ready();
    ClosestRay cb(filter);
    s.world.rayTest(r.from, r.to, cb);
    if (!cb.m_collisionObject || !cb.collider) return std::nullopt;
    const float d = cb.m_closestHitFraction * r.length;
    return makeHit(cb.m_collisionObject, cb.collider, r.from + r.dir * d, cb.normal, d);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter) {
    std::vector<RaycastHit> out;
    RaySetup r = setupRay(origin, direction, maxDistance, "raycastAll");
    if (!r.ok) return out;
    detail::WorldState& s = ready();
    AllRays cb(filter);
    s.world.rayTest(r.from, r.to, cb);
    for (const AllRays::Hit& h : cb.hits) {
        if (!h.collider) continue;
        const float d = h.fraction * r.length;
        out.push_back(makeHit(h.object, h.collider, r.from + r.dir * d, h.normal, d));
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::optional<RaycastHit> Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, const QueryFilter& filter) {
    RaySetup r = setupRay(origin, direction, maxDistance, "sphereCast");
    if (!r.ok) return std::nullopt;
    if (!(radius > 0) || !std::isfinite(radius)) {
        Log::error("Physics: sphereCast radius " + std::to_string(radius) + " must be positive; no hit");
        return std::nullopt;
    }
    detail::WorldState& s = ready();
    btSphereShape sphere(radius);
    ClosestSweep cb(filter);
    btTransform from(btQuaternion::getIdentity(), r.from), to(btQuaternion::getIdentity(), r.to);
    s.world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.object || !cb.collider) return std::nullopt;
    const float d = cb.m_closestHitFraction * r.length;
    return makeHit(cb.object, cb.collider, cb.point, cb.normal, d);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, const QueryFilter& filter) {
    if (!detail::finite(center) || !(radius > 0) || !std::isfinite(radius)) {
        Log::error("Physics: overlapSphere needs a finite centre and a positive radius; nothing found");
        return {};
    }
    detail::WorldState& s = ready();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::toBt(center)));
    Overlaps cb(filter, &probe);
    s.world.contactTest(&probe, cb);
    return cb.found;
}

void Physics::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::error("Physics: setLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) + ") needs layers 0..31");
        return;
    }
    detail::WorldState& s = PhysicsWorld::instance().state();
    auto set = [&](int x, int y) {
        auto& row = s.filter.matrix[static_cast<std::size_t>(x)];
        row = collide ? (row | (1u << y)) : (row & ~(1u << y));
    };
    set(a, b);
    set(b, a);
    s.refilterAll();
}

bool Physics::layersCollide(int a, int b) { return PhysicsWorld::instance().state().filter.layersCollide(a, b); }

Vec3 Physics::gravity() { return detail::fromBt(PhysicsWorld::instance().state().world.getGravity()); }

void Physics::setGravity(Vec3 g) {
    if (!detail::finite(g)) {
        Log::error("Physics: gravity must be finite; unchanged");
        return;
    }
    PhysicsWorld::instance().state().world.setGravity(detail::toBt(g));
    PhysicsWorld::instance().refreshAllSettings();
}

int Physics::substeps() { return PhysicsWorld::instance().state().substeps; }

void Physics::setSubsteps(int n) { PhysicsWorld::instance().state().substeps = std::clamp(n, 1, 16); }

}  // namespace engine
