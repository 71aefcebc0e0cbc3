/*
 * Freezes the rotation of the player's car and slows time to 0.65 on entry; the calls that follow
 * do not restore the speed. CameraSwitch is a separate sequence that does end itself, through
 * On_Rcc_Camera.
 */
#include "gameplay/triggers/detach.h"

#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/triggers/player_identity.h"

using engine::SceneObject;
using engine::Time;

void Detach::onTriggerEnter(engine::Collider& other) {
    // Any part of the car may touch first, so the tag is tested on the root. A collider without a
    // parent is its own starting point.
    SceneObject* from = other.object().parent() ? other.object().parent() : &other.object();
    SceneObject* root = from->root();
    engine::Log::info("Detach :" + root->name());
    if (!isTaggedPlayer(*root)) return;
    if (auto* body = root->getComponent<engine::Rigidbody>()) {
        body->setConstraints(engine::kFreezeRotation);
        body->setAngularVelocity({});  // frozen means not turning, not just no new torque
    }
    Time::setTimeScale(0.65f);
    invokeRealtime(1.5f, [this] { FirstCineCamera(); });
}

void Detach::FirstCineCamera() {
    invokeRealtime(1.5f, [this] { ThirdCineCamera(); });
}

void Detach::SecondCineCamera() { FirstCineCamera(); }

void Detach::CameraSwitch() {
    Time::setTimeScale(0.25f);
    if (SIDECAMERA) SIDECAMERA->setActive(true);
    invoke(1.0f, [this] { On_Rcc_Camera(); });
}

void Detach::On_Rcc_Camera() {
    Time::setTimeScale(1.0f);
    if (SIDECAMERA) SIDECAMERA->setActive(false);
    if (RccCamera) RccCamera->setActive(true);
}
