#include "gameplay/triggers/flip_ramp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/triggers/player_identity.h"

namespace {
constexpr float kRideHeight = 0.6f;  // m from the ground to a car's centre, about, when it lands
}

float FlipRamp::rollRate(float angle, float verticalSpeed, float height, float gravity, float angularDrag) {
    if (gravity <= 0) return 0;
    const float vy = std::max(0.0f, verticalSpeed);
    const float airTime = (vy + std::sqrt(vy * vy + 2 * gravity * std::max(0.0f, height))) / gravity;
    if (airTime < 1e-3f) return 0;
    // w(t) = w0 e^(-c t) turns by w0 (1 - e^(-c T)) / c in the time T.
    const float c = std::max(0.0f, angularDrag);
    return c < 1e-4f ? angle / airTime : angle * c / (1 - std::exp(-c * airTime));
}

void FlipRamp::onTriggerExit(engine::Collider& other) {
    if (!isTaggedPlayer(other.object())) return;
    engine::SceneObject* car = other.object().root();
    auto* body = car ? car->getComponent<engine::Rigidbody>() : nullptr;
    if (!body || body->isKinematic()) return;
    const double now = engine::Time::time();
    if (lastRoll_ >= 0 && now - lastRoll_ < 0.5) return;
    const engine::Vec3 v = body->velocity();
    if (engine::dot(v, transform().forward()) < minSpeed) return;  // backing out, or crawling off
    lastRoll_ = now;
    const float height = car->transform().position().y - groundLevel - kRideHeight;
    const float rate = rollRate(turns * 2 * engine::kPi, v.y, height, -engine::Physics::gravity().y, body->angularDrag());
    // A pure roll: the bank also kicks the car round its other axes, which would make a tumble.
    body->setAngularVelocity(car->transform().forward() * (rollsLeft ? rate : -rate));
    engine::Log::info("FlipRamp: roll at " + std::to_string(rate) + " rad/s");
}
