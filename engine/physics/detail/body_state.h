#pragma once
// A Rigidbody's private Bullet side.
#include <memory>
#include <vector>

#include "engine/physics/detail/body_link.h"
#include "engine/physics/detail/bullet.h"

namespace engine::detail {

struct BodyState {
    bool registered = false;
    bool dirty = true;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;  // a body with no usable collider still moves
    BodyLink link;
    btVector3 com{0, 0, 0};  // centre of mass offset in the object's rotated frame
    // Forces and torques accumulated for the next step (world axes).
    btVector3 force{0, 0, 0}, torque{0, 0, 0};
    // movePosition / moveRotation targets.
    bool moveTarget = false;
    Vec3 targetPosition;
    Quat targetRotation;
    // Kinematic interpolation across substeps.
    btTransform stepFrom = btTransform::getIdentity(), stepTo = btTransform::getIdentity();
    btVector3 velocityBeforeSubstep{0, 0, 0};
    Vec3 syncedPosition;
    Quat syncedRotation;
    Vec3 syncedScale{1, 1, 1};
    bool asleepRequested = false;
};

}  // namespace engine::detail
