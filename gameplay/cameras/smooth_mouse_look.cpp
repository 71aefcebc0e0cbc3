/*
 * Accumulates look input into yaw and pitch in degrees and turns the transform toward them,
 * relative to a base rotation chosen in onStart. onCreate saves the local rotation first, since
 * onStart may derive the starting angles from it. Each update adds input, folds in recoil, clamps,
 * builds the quaternions and then applies them; with thirdPerson set it stops before touching the
 * transform.
 */
#include "gameplay/cameras/smooth_mouse_look.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/cameras/look_input.h"
#include "platform/vehicle/chase_camera.h"

using engine::Quat;
using engine::Vec3;

namespace {
// Yaw (and optionally pitch) of a rotation, without roll.
Quat pitchYaw(Quat q, bool keepPitch) {
    Vec3 e = q.eulerAngles();
    return Quat::euler(keepPitch ? e.x : 0.0f, e.y, 0.0f);
}

float signedDelta(float from, float to) {
    // Takes the short way round: from 350 to 10 gives 200 - 180 = 20, not -340.
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d;
}
}  // namespace

void SmoothMouseLook::onCreate() {
    myLocalEuler = transform().localEulerAngles();
    myLocalRotation = transform().localRotation();
}

void SmoothMouseLook::onStart() {
    if (!InputComponent) InputComponent = getComponent<LookInput>();
    if (auto* body = getComponent<engine::Rigidbody>()) body->setConstraints(engine::kFreezeRotation);
    if (startingRotationNotZero) {
        engine::Transform* parent = transform().parent();
        originalRotation = parent ? pitchYaw(parent->rotation(), true) : Quat::identity();
        rotationX = rotationY = myLocalRotation.x * 2 * 57;
    } else {
        auto* follow = getComponent<platform::ChaseCamera>();
        engine::SceneObject* target = follow ? follow->target() : nullptr;
        originalRotation = target ? pitchYaw(target->transform().rotation(), false) : Quat::identity();
    }
    sensitivityAmt = sensitivity;
}

void SmoothMouseLook::update() {
    const float scale = engine::Time::timeScale();
    // Written as a negated test so that NaN also counts as paused. A zero scale must not get past
    // here, because the smoothing below divides by it.
    if (!(scale > 0) || !(engine::Time::smoothDeltaTime() > 0)) {
        cursorShown_ = true;
        return;
    }
    cursorShown_ = false;
    const float lookX = InputComponent ? InputComponent->lookX : 0;
    const float lookY = InputComponent ? InputComponent->lookY : 0;
    const float oldX = rotationX;
    if (!dzAiming) {
        rotationX += lookX * sensitivityAmt * scale;
        rotationY += (invertVerticalLook ? -1.0f : 1.0f) * lookY * sensitivityAmt * scale;
    }
    // Recoil above this threshold moves into the rotation itself. Clearing it afterwards keeps it
    // from being counted twice in the sums below.
    if (recoilY > maximumY - lookY * sensitivityAmt * scale) {
        rotationY += recoilY;
        recoilY = 0;
    }
    if (recoilX > maximumX - lookX * sensitivityAmt * scale) {
        rotationX += recoilX;
        recoilX = 0;
    }
    rotationX = std::clamp(std::fmod(rotationX, 360.0f), minimumX, maximumX);
    // The limits shift by the recoil so that the sum stays in range: with recoilY at 5 and a
    // maximum of 85, rotationY stops at 80.
    rotationY = std::clamp(std::fmod(rotationY, 360.0f), minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;
    xQuaternion = Quat::angleAxis(rotationX + recoilX, Vec3::up());
    yQuaternion = Quat::angleAxis(rotationY + recoilY, -Vec3::right());
    horizontalDelta = signedDelta(oldX, rotationX);
    if (thirdPerson) return;
    const Quat target = originalRotation * xQuaternion * yQuaternion;
    Quat next = target;
    // For 0.1 s after playerMovedTime the view takes the target directly, without smoothing. At a
    // scale of 1 and 60 frames a second, smoothing covers smoothSpeed of the remaining angle per
    // frame, 0.35 by default.
    if (engine::Time::time() - playerMovedTime > 0.1)
        next = Quat::slerp(transform().rotation(), target, smoothSpeed * engine::Time::smoothDeltaTime() * 60.0f / scale);
    // Interpolating between two rotations can bring in roll, so it is stripped again here.
    transform().setRotation(pitchYaw(next, true));
}

void SmoothMouseLook::reAng() {
    engine::Log::info(std::to_string(myLocalEuler.x) + ", " + std::to_string(myLocalEuler.y) + ", " +
                      std::to_string(myLocalEuler.z));
}
