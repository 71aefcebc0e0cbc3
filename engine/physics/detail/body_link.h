#pragma once
// What a Bullet collision object stands for (its user pointer): the colliders it carries, the
// body they belong to and how it filters. Raw pointers are safe because a component unlinks
// its objects from the world before it goes away.
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Collider;
class Rigidbody;
}

namespace engine::detail {

struct BodyLink {
    Rigidbody* rigidbody = nullptr;  // owning or followed body; nullptr when static
    bool dynamic = false;            // moved by the solver
    bool trigger = false;
    int layer = 0;
    std::vector<Collider*> colliders;  // compound child index -> collider (one for a single shape)
    Vec3 velocityBeforeSubstep;        // for the relative velocity of new contacts

    Collider* colliderAt(int childIndex) const {
        if (colliders.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(colliders.size())) return colliders.front();
        return colliders[static_cast<std::size_t>(childIndex)];
    }
};

}  // namespace engine::detail
