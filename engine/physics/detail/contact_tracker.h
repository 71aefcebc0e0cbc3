#pragma once
// Turns Bullet's contact manifolds into trigger enter / exit and collision enter events: the
// pairs overlapping during this step (over all substeps) are compared with the last step's, the
// events are collected and only dispatched once the step is over. A pair is one pair of
// colliders, however many contact points it has. A collider leaving the world (disabled or
// destroyed) drops its pairs silently: no exit is sent, and nothing refers to it afterwards.
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collision.h"
#include "engine/physics/detail/bullet.h"

namespace engine::detail {

class ContactTracker {
public:
    void beginStep();
    // After each substep.
    void gather(btDispatcher& dispatcher);
    // Computes this step's events against the last step and dispatches them.
    void endStep();
    void forget(const Collider* collider);
    std::size_t triggerPairCount() const { return previousTriggers_.size(); }
    std::size_t contactPairCount() const { return previousContacts_.size(); }

private:
    using Key = std::pair<const Collider*, const Collider*>;  // ordered by address
    struct Pair {
        Ref<Collider> a, b;
    };
    struct NewContact {
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        Collision seenByA;  // `collider` / `rigidbody` filled at dispatch
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second);
        }
    };
    // Trigger events go out in key order, so those pairs stay sorted; solid pairs are only looked up.
    std::map<Key, Pair> previousTriggers_, currentTriggers_;
    std::unordered_map<Key, Pair, KeyHash> previousContacts_, currentContacts_;
    std::vector<NewContact> newContacts_;
};

}  // namespace engine::detail
