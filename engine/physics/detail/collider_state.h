#pragma once
// A collider's private Bullet side: its built shape and, when it is static or a trigger, its own
// collision object.
#include <cstdint>
#include <memory>

#include "engine/core/scene_object_watcher.h"
#include "engine/physics/detail/body_link.h"
#include "engine/physics/detail/shape_builder.h"

namespace engine::detail {

// Watches its collider's object while registered: a change queues the collider for the next sync.
struct ColliderState final : SceneObjectWatcher {
    void sceneObjectChanged(SceneObjectChange change) override;

    Collider* owner = nullptr;
    bool registered = false;
    std::uint64_t sequence = 0;  // registration order, the order syncs run in
    bool moved = false;          // queued in WorldState::moved
    bool dirty = true;
    BuiltShape built;
    Vec3 builtScale{0, 0, 0};
    Rigidbody* attachedTo = nullptr;  // the body it is part of (or, for a trigger, follows)
    // Own object: static colliders and all triggers.
    std::unique_ptr<btCollisionObject> object;
    BodyLink link;
    btTransform relativeToBody = btTransform::getIdentity();  // collider object pose in body object space
    Vec3 syncedPosition;
    Quat syncedRotation;
};

}  // namespace engine::detail
