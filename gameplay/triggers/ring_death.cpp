/*
 * Logs a touch by an object tagged as the player and schedules Failed two seconds later; a
 * collision without a collider is ignored.
 */
#include "gameplay/triggers/ring_death.h"

#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "gameplay/triggers/player_identity.h"

void RingDeath::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider || !isTaggedPlayer(collision.collider->object())) return;
    engine::Log::info("Failed");
    invokeRealtime(2.0f, [this] { Failed(); });
}
