#include "platform/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/chase_camera_settings.h"
#include "platform/vehicle/vehicle.h"

namespace platform {

using engine::Quat;
using engine::Vec3;

namespace {
// Yaw is 0 facing +Z and 90 facing +X.
float yawOf(Vec3 forward) { return std::atan2(forward.x, forward.z) * engine::kRadToDeg; }
// Brings an angle into -180 to 180, so 190 becomes -170. fmod keeps the sign of its input, hence
// the extra turn for negative results.
float wrap180(float deg) {
    deg = std::fmod(deg + 180.0f, 360.0f);
    if (deg < 0) deg += 360.0f;
    return deg - 180.0f;
}
}  // namespace

ChaseCamera::ChaseCamera() {
    setTicks(engine::kTickFixedUpdate | engine::kTickLateUpdate);
    const ChaseCameraSettings& s = ChaseCameraSettings::shipped();
    raise = s.raise;
    pullBack = s.pullBack;
    lookAhead = s.lookAhead;
    lookHeight = s.lookHeight;
    bendLead = s.bendLead;
    bendLeadMax = s.bendLeadMax;
    collisionRadius = s.collisionRadius;
}

void ChaseCamera::setTarget(engine::SceneObject* target) {
    target_ = target;
    placed_ = false;
    if (target) heading_ = yawOf(target->transform().forward());
}

engine::Rigidbody* ChaseCamera::targetBody() const {
    auto* t = target();
    return t ? t->getComponent<engine::Rigidbody>() : nullptr;
}

int ChaseCamera::targetGroundedWheels() const {
    auto* t = target();
    auto* v = t ? t->getComponent<Vehicle>() : nullptr;
    return v ? v->groundedWheelCount() : 0;
}

void ChaseCamera::setOrbitInput(engine::Vec2 input) {
    // clamp would let NaN through, and it would then stick in orbitSmoothed_.
    auto c = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
    orbitInput = {c(input.x), c(input.y)};
}

void ChaseCamera::snap() {
    auto* t = target();
    if (!t) return;
    heading_ = yawOf(t->transform().forward());
    // Skips the orbit smoothing, so the full blend below lands on the final spot at once.
    orbitSmoothed_ = orbitInput;
    place(1.0f);
}

void ChaseCamera::fixedUpdate() {
    auto* t = target();
    if (!t) return;
    // Heading follows where the car points; when moving fast, lean towards where it goes, so a
    // drift or a spin in the air does not whip the camera round.
    Vec3 f = t->transform().forward();
    if (auto* rb = targetBody()) {
        const Vec3 v = rb->velocity();
        if (v.x * v.x + v.z * v.z > 25.0f) f = lerp(f, v.normalized(), 0.5f);
    }
    if (f.x * f.x + f.z * f.z < 1e-4f) return;  // pointing straight up or down: keep the heading
    const float dt = engine::Time::fixedDeltaTime();
    heading_ += wrap180(yawOf(f) - heading_) * std::clamp(dt * 4.0f, 0.0f, 1.0f);
    heading_ = wrap180(heading_);
    // Only a car on the ground leads: a spin in the air is no bend.
    float wantLead = 0;
    if (auto* rb = targetBody(); rb && targetGroundedWheels() > 0)
        wantLead = std::clamp(rb->angularVelocity().y * engine::kRadToDeg * bendLead, -bendLeadMax, bendLeadMax);
    lead_ += (wantLead - lead_) * std::clamp(dt * 3.0f, 0.0f, 1.0f);
}

Vec3 ChaseCamera::unblocked(Vec3 from, Vec3 wanted) const {
    const Vec3 path = wanted - from;
    const float length = path.length();
    if (collisionRadius <= 0 || length < 1e-3f) return wanted;
    engine::QueryFilter filter;
    filter.triggers = engine::QueryTriggerInteraction::Ignore;
    filter.ignore = targetBody();
    const auto hit = engine::Physics::sphereCast(from, collisionRadius, path / length, length, filter);
    return hit ? from + path * (hit->distance / length) : wanted;
}

void ChaseCamera::lateUpdate() {
    if (!target()) return;
    const float dt = engine::Time::deltaTime();
    place(placed_ ? std::clamp(dt * followSharpness, 0.0f, 1.0f) : 1.0f);
}

void ChaseCamera::place(float blend) {
    auto* t = target();
    if (!t) return;
    orbitSmoothed_ = orbitSmoothed_ + (orbitInput - orbitSmoothed_) * std::clamp(blend * 1.5f, 0.0f, 1.0f);
    const float swing = orbitSmoothed_.x * orbitYawRange + std::max(0.0f, orbitSmoothed_.y) * 180.0f;
    const float yaw = heading_ + swing;
    const Vec3 back = Quat::angleAxis(yaw, Vec3::up()) * Vec3{0, 0, -1};
    // Aim ahead along the camera's own heading (not the car's nose), so a spin does not swing it,
    // led into the bend the car is taking.
    const Vec3 ahead = Quat::angleAxis(yaw + lead_, Vec3::up()) * Vec3{0, 0, 1};
    const Vec3 pivot = t->transform().position() + Vec3::up() * lookHeight;
    const Vec3 focus = pivot + ahead * lookAhead;
    const Vec3 wanted = t->transform().position() + back * (distance + pullBack) + Vec3::up() * (height + raise);
    engine::Transform& me = transform();
    Vec3 pos = placed_ ? lerp(me.position(), wanted, blend) : wanted;
    // The sweep runs from the car to the smoothed place, so the camera steps in front of a wall at
    // once instead of gliding through it.
    pos = unblocked(pivot, pos);
    const Vec3 carUp = t->transform().up();
    const Vec3 wantUp = stayLevel ? Vec3::up() : lerp(Vec3::up(), carUp, 0.5f).normalized();
    up_ = placed_ ? lerp(up_, wantUp, blend).normalized() : wantUp;
    if (up_.sqrLength() < 0.5f) up_ = Vec3::up();
    me.setPosition(pos);
    if ((focus - pos).sqrLength() > 1e-6f) me.setRotation(Quat::lookRotation(focus - pos, up_));
    placed_ = true;
}

}  // namespace platform
