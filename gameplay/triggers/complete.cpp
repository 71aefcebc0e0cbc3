/*
 * Frees all axes of the entering collider's rigid body and restores normal time, even when no body
 * is found.
 */
#include "gameplay/triggers/complete.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

void Complete::onTriggerEnter(engine::Collider& other) {
    if (auto* body = other.object().getComponentInParent<engine::Rigidbody>()) body->setConstraints(engine::kFreezeNone);
    engine::Time::setTimeScale(1.0f);
}
