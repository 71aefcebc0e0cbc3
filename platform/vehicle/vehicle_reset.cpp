/*
 * Rights a stuck car in place or returns it to a stored point. fixedUpdate() refreshes that point
 * while the car drives normally, and update() turns button presses or a fall into resets. Both
 * kinds run as routines that wait for a fixed step partway through, and both finish by zeroing the
 * velocities and raising the reset count.
 */
#include "platform/vehicle/vehicle_reset.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/io/log.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_damage.h"

namespace platform {

using engine::Quat;
using engine::Vec3;

namespace {

// Gives a horizontal unit vector for lookRotation(). A nose pointing straight up with the roof
// facing -z yields +z; a vertical direction paired with world up has no usable roof either and
// ends at Vec3::forward().
Vec3 flatHeading(Vec3 forward, Vec3 up) {
    Vec3 h{forward.x, 0, forward.z};
    if (h.sqrLength() < 1e-6f) h = Vec3{-up.x, 0, -up.z};  // nose straight up or down: use the roof
    if (h.sqrLength() < 1e-6f) h = Vec3::forward();
    return h.normalized();
}

void stop(engine::SceneObject& car) {
    if (auto* rb = car.getComponent<engine::Rigidbody>()) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
}

}  // namespace

void VehicleReset::onCreate() {
    safe_.position = transform().position();
    safe_.direction = flatHeading(transform().forward(), transform().up());
}

void VehicleReset::setSafePoint(Vec3 position, Vec3 direction) {
    safe_.position = position;
    safe_.direction = flatHeading(direction, Vec3::up());
}

void VehicleReset::repair() {
    if (auto* d = getComponent<VehicleDamage>()) d->repair();
}

void VehicleReset::resetRotation() { startRoutine(rotationRoutine()); }

void VehicleReset::resetPosition() {
    const ResetTarget target = resetTarget();
    resetPositionTo(target.position, target.direction);
}

void VehicleReset::resetPositionTo(Vec3 position, Vec3 direction) {
    // Checked before the routine starts, so a bad position causes no repair, no move and no count.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        engine::Log::error("VehicleReset: reset position is not finite; ignored");
        return;
    }
    startRoutine(positionRoutine(position, direction));
}

void VehicleReset::onFlipRequested() { resetRotation(); }

engine::Routine VehicleReset::rotationRoutine() {
    repair();
    co_await engine::NextFixedStep{};
    engine::Log::info("ResetRotation");
    const Vec3 heading = flatHeading(transform().forward(), transform().up());
    transform().setRotation(Quat::lookRotation(heading, Vec3::up()));
    transform().setPosition(transform().position() + Vec3::up() * lift);
    stop(object());
    ++resets_;
}

engine::Routine VehicleReset::positionRoutine(Vec3 position, Vec3 direction) {
    positionPending_ = true;
    repair();
    transform().setPosition(position);
    stop(object());  // the old speed must not carry the car off the point during the wait
    co_await engine::NextFixedStep{};
    transform().setRotation(Quat::lookRotation(flatHeading(direction, Vec3::up()), Vec3::up()));
    // Cleared a second time because the physics step during the wait can give the car new speed.
    stop(object());
    engine::Log::info("reset");
    ++resets_;
    positionPending_ = false;
}

void VehicleReset::fixedUpdate() {
    sinceSafe_ += engine::Time::fixedDeltaTime();
    // sinceSafe_ is zeroed only by a good sample, so once the interval has passed, a car in the
    // air is tested again on each fixed step until it qualifies.
    if (sinceSafe_ < safePointInterval) return;
    // up().y is the cosine of the tilt, so the 0.9 limit below accepts a lean of just under 26
    // degrees.
    auto* v = getComponent<Vehicle>();
    // A safe point: all four wheels down, upright, and not sliding about.
    if (v && v->allWheelsGrounded() && transform().up().y > 0.9f && std::abs(v->sidewaysSpeed()) < 3) {
        setSafePoint(transform().position() + Vec3::up() * 0.3f, transform().forward());
        sinceSafe_ = 0;
    }
}

void VehicleReset::update() {
    if (readButtons) {
        if (engine::Input::getButtonDown("Reset Rotation")) resetRotation();
        if (engine::Input::getButtonDown("Reset Position")) resetPosition();
    }
    // The flag stops further frames from calling onFell() while a position reset is still waiting
    // for its physics step.
    if (!positionPending_ && transform().position().y < fallLimit) onFell();
}

}  // namespace platform
