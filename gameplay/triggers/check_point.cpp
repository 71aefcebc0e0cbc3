/*
 * Writes this marker's position, forward direction and number into the VehicleDebug on the root of
 * the player's car.
 */
#include "gameplay/triggers/check_point.h"

#include <string>

#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "gameplay/triggers/player_identity.h"
#include "gameplay/vehicle/vehicle_debug.h"

void CheckPoint::onTriggerEnter(engine::Collider& other) {
    engine::Log::info("Other :" + other.object().name());
    // The number is not compared with the one stored before, so the last enabled checkpoint
    // touched is the one that counts.
    if (isTaggedPlayer(other.object()) && !check) {
        if (auto* reset = other.object().root()->getComponent<VehicleDebug>()) {
            reset->spawnPos = transform().position();
            reset->spawnRot = transform().forward();
            reset->spawnCheckpoint = number;
        }
    }
    engine::Log::info("counter :" + std::to_string(Spawncounter));
}
