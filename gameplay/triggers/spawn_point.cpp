/*
 * Adds one to a shared count whenever a player-tagged collider enters.
 */
#include "gameplay/triggers/spawn_point.h"

#include "engine/physics/collider.h"
#include "gameplay/triggers/player_identity.h"

void SpawnPoint::onTriggerEnter(engine::Collider& other) {
    if (isTaggedPlayer(other.object())) ++Spawncounter;
}
