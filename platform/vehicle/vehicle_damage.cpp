/*
 * Turns the closing speed of a collision into a loss, which hit() adds to damage and takes from
 * the child engine's health, and repair() undoes both.
 */
#include "platform/vehicle/vehicle_damage.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collision.h"
#include "platform/vehicle/vehicle_engine.h"

namespace platform {

void VehicleDamage::repair() {
    damage = 0;
    if (auto* e = object().getComponentInChildren<VehicleEngine>(true)) e->setHealth(1);
}

void VehicleDamage::hit(float impactSpeed) {
    if (invulnerable || !std::isfinite(impactSpeed) || impactSpeed <= threshold) return;
    // At the default settings a 22 m/s hit costs (22 - 12) * 0.02 = 0.2 of full health.
    const float loss = (impactSpeed - threshold) * healthPerMs;
    damage = std::clamp(damage + loss, 0.0f, 1.0f);
    if (auto* e = object().getComponentInChildren<VehicleEngine>(true)) e->setHealth(e->health - loss);
}

void VehicleDamage::onCollisionEnter(const engine::Collision& collision) {
    // Only the closing speed along the contact counts: scraping along a wall is not a crash.
    float closing = collision.relativeVelocity.length();
    // With no contact to give a normal, the full relative speed stands.
    if (!collision.contacts.empty())
        closing = std::abs(engine::dot(collision.relativeVelocity, collision.contacts.front().normal));
    hit(closing);
}

}  // namespace platform
