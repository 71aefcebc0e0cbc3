/*
 * Answers ray, sphere-sweep and overlap queries against the Bullet world and changes its global
 * settings. A query validates its input, calls ready() so that pending collider and body changes
 * reach Bullet, and then runs a Bullet test with a callback struct. The callbacks share accepts()
 * as their filter and read the BodyLink in an object's user pointer to turn a Bullet object back
 * into a Collider and Rigidbody. The settings functions go straight to the world state without
 * that preparation.
 */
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

// Decides per object, before Bullet tests its shape. The layer is range-checked because shifting
// by 32 or more is undefined; a layer outside 0..31 skips the mask. With layerMask 4, layer 2
// passes since (4 >> 2) & 1 is 1, while layer 0 fails.
bool accepts(const QueryFilter& f, const btBroadphaseProxy* proxy) {
    const BodyLink* link = linkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!link) return false;
    if (link->layer >= 0 && link->layer < 32 && !((f.layerMask >> link->layer) & 1u)) return false;
    if (link->trigger && f.triggers == QueryTriggerInteraction::Ignore) return false;
    // A trigger's link names the body it follows, so ignoring a body leaves out its triggers as
    // well as its solid parts.
    if (f.ignore && link->rigidbody == f.ignore) return false;
    return true;
}

Collider* colliderOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    const BodyLink* link = linkOf(o);
    if (!link) return nullptr;
    // For a compound, Bullet reports shape part -1 with the child's index in m_triangleIndex; for
    // a triangle mesh the same field is a triangle number, which must not pick a collider.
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
    // An infinite maxDistance, the default, is allowed here and clipped below; only NaN is
    // refused.
    if (!detail::finite(origin) || !detail::finite(direction) || std::isnan(maxDistance)) {
        Log::error(std::string("Physics: ") + what + " with a non-finite origin, direction or distance; no hit");
        return r;
    }
    Vec3 d = direction.normalized();
    // A zero direction or a distance of zero or less is a quiet miss: ok stays false and nothing
    // is logged.
    if (d.sqrLength() == 0 || !(maxDistance > 0)) return r;
    r.length = std::min(maxDistance, kMaxQueryDistance);
    r.from = detail::toBt(origin);
    r.dir = detail::toBt(d);
    r.to = r.from + r.dir * r.length;
    r.ok = true;
    return r;
}

// Bullet's iterative ray cast against convex shapes drifts by up to metres on large boxes (a
// course's ground and roads), so box hits are recomputed exactly in the box's own frame.
bool exactBoxHit(const btBoxShape& box, const btTransform& world, const btVector3& from, const btVector3& to,
                 btScalar& fraction, btVector3& worldNormal) {
    // Slab test: the segment is a + t * d in the box's frame, and each axis narrows the range of t
    // that lies between its two faces. With half extent 1 and a ray from x = -5 to x = 5, a is -5
    // and d is 10, so t1 = 0.4, t2 = 0.6 and the hit fraction is 0.4 with normal -x.
    const btTransform inv = world.inverse();
    const btVector3 a = inv(from);
    const btVector3 d = inv(to) - a;
    const btVector3 h = box.getHalfExtentsWithMargin();
    btScalar tmin = 0, tmax = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing by d would blow up, so the ray either misses
        // outright or the axis sets no limit.
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        btScalar t1 = (-h[i] - a[i]) / d[i];
        btScalar t2 = (h[i] - a[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The latest entry decides which face is hit; a ray moving towards the positive side
        // enters by the negative face, hence the opposite sign.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = d[i] > 0 ? -1 : 1;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // the ray starts inside the box
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = tmin;
    worldNormal = world.getBasis() * n;
    return true;
}

// Replaces a box hit's fraction and normal by the exact ones; other shapes are left as they are.
void refineBoxHit(btCollisionWorld::LocalRayResult& r, const btVector3& from, const btVector3& to, btVector3& normal) {
    const btCollisionShape* shape = r.m_collisionObject->getCollisionShape();
    btTransform world = r.m_collisionObject->getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && r.m_localShapeInfo) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        const int child = r.m_localShapeInfo->m_triangleIndex;
        if (child < 0 || child >= compound->getNumChildShapes()) return;
        world = world * compound->getChildTransform(child);
        shape = compound->getChildShape(child);
    }
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return;
    btScalar fraction = r.m_hitFraction;
    btVector3 n;
    // On false, as for a ray starting inside the box, Bullet's own fraction and normal stay in
    // place.
    if (exactBoxHit(*static_cast<const btBoxShape*>(shape), world, from, to, fraction, n)) {
        r.m_hitFraction = fraction;
        normal = n;
    }
}

struct ClosestRay final : btCollisionWorld::RayResultCallback {
    // Held by reference, so the filter must outlive the query; a defaulted argument does, as it
    // lives until the caller's full expression ends.
    const QueryFilter& filter;
    Collider* collider = nullptr;
    btVector3 normal;
    btVector3 from, to;
    ClosestRay(const QueryFilter& f, const btVector3& a, const btVector3& b) : filter(f), from(a), to(b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(filter, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        refineBoxHit(r, from, to, n);
        // Bullet chose to report this hit by its unrefined fraction, so the exact one may lie
        // behind the hit already kept and must be compared again.
        if (m_collisionObject && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = colliderOf(r.m_collisionObject, r.m_localShapeInfo);
        normal = n;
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
    btVector3 from, to;
    AllRays(const QueryFilter& f, const btVector3& a, const btVector3& b) : filter(f), from(a), to(b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(filter, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        refineBoxHit(r, from, to, n);
        hits.push_back({r.m_collisionObject, colliderOf(r.m_collisionObject, r.m_localShapeInfo), n, r.m_hitFraction});
        // The closest fraction stays at its initial 1, so a near hit does not make Bullet drop
        // farther ones.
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
        // No comparison is needed: Bullet reports a sweep hit only if it is nearer than
        // m_closestHitFraction, so the last one reported is the nearest.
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
        // Bullet also reports points of shapes that are close but still apart; a positive distance
        // is such a gap.
        if (cp.getDistance() > 0) return 0;
        // The probe can be on either side of the pair, and the child index must come from the
        // other side.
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
    // Must come before the query: it rebuilds dirty shapes and syncs moved colliders, without
    // which the test would see an earlier layout.
    w.prepare();
    return w.state();
}

}  // namespace

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter) {
    RaySetup r = setupRay(origin, direction, maxDistance, "raycast");
    if (!r.ok) return std::nullopt;
    detail::WorldState& s = ready();
    ClosestRay cb(filter, r.from, r.to);
    s.world.rayTest(r.from, r.to, cb);
    if (!cb.m_collisionObject || !cb.collider) return std::nullopt;
    // The fraction is relative to the clipped length: 0.25 on a ray of length 20 is a distance of
    // 5.
    const float d = cb.m_closestHitFraction * r.length;
    return makeHit(cb.m_collisionObject, cb.collider, r.from + r.dir * d, cb.normal, d);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter) {
    std::vector<RaycastHit> out;
    RaySetup r = setupRay(origin, direction, maxDistance, "raycastAll");
    if (!r.ok) return out;
    detail::WorldState& s = ready();
    AllRays cb(filter, r.from, r.to);
    s.world.rayTest(r.from, r.to, cb);
    for (const AllRays::Hit& h : cb.hits) {
        if (!h.collider) continue;
        const float d = h.fraction * r.length;
        out.push_back(makeHit(h.object, h.collider, r.from + r.dir * d, h.normal, d));
    }
    // Bullet reports hits in its own traversal order, not by distance.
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
    // The fraction measures the centre's travel, while cb.point lies on the touched surface, so
    // the two generally do not match along the ray.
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
    // The probe is never added to the world, so it needs no removal; it and its sphere only have
    // to live through contactTest.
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
    // Both directions are written so the matrix stays symmetric: (2, 5, false) clears bit 5 in row
    // 2 and bit 2 in row 5.
    auto set = [&](int x, int y) {
        auto& row = s.filter.matrix[static_cast<std::size_t>(x)];
        row = collide ? (row | (1u << y)) : (row & ~(1u << y));
    };
    set(a, b);
    set(b, a);
    // Pairs Bullet already tracks were accepted under the old matrix, so they are dropped to be
    // filtered again.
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
    // Bullet's own setGravity skips sleeping bodies; refreshing the settings passes the new value
    // to those too and wakes them.
    PhysicsWorld::instance().refreshAllSettings();
}

int Physics::substeps() { return PhysicsWorld::instance().state().substeps; }

// Out-of-range counts are clamped without a message: 0 becomes 1 and 20 becomes 16.
void Physics::setSubsteps(int n) { PhysicsWorld::instance().state().substeps = std::clamp(n, 1, 16); }

}  // namespace engine
