/*
 * Logs a tagged player's touch and calls Failed three seconds later; other colliders are ignored.
 */
#include "gameplay/triggers/death_hit.h"

#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "gameplay/triggers/player_identity.h"

void DeathHit::onTriggerEnter(engine::Collider& other) {
    if (!isTaggedPlayer(other.object())) return;
    engine::Log::info("Failed");
    invoke(3.0f, [this] { Failed(); });
}
