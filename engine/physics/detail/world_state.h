#pragma once
// The physics world's private data, shared by its .cpp files.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/detail/bullet.h"
#include "engine/physics/detail/contact_tracker.h"

namespace engine::detail {

// Layer matrix plus the rules Bullet's groups cannot express.
struct PairFilter final : btOverlapFilterCallback {
    std::array<std::uint32_t, 32> matrix{};
    PairFilter() { matrix.fill(0xFFFFFFFFu); }
    bool layersCollide(int a, int b) const;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct WorldState {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    ContactTracker contacts;
    int substeps = 2;
    std::uint64_t steps = 0;
    bool structureDirty = false;
    bool forceSync = true;  // every collider syncs next time (after a rebuild)
    std::vector<Collider*> colliders;
    std::vector<Collider*> moved;  // colliders whose object moved or changed layer since the last sync
    std::uint64_t nextColliderSequence = 0;
    std::vector<Rigidbody*> bodies;

    WorldState();
    // After a layer or matrix change: existing pairs are dropped and re-filtered next step.
    void refilter(btCollisionObject* object);
    void refilterAll();
};

}  // namespace engine::detail
