#pragma once
// Slow-motion zone: the player's car stops rotating and the game slows down until a release zone.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class Detach : public engine::Component {
public:
    engine::Ref<engine::SceneObject> SIDECAMERA;
    engine::Ref<engine::SceneObject> RccCamera;

    void onTriggerEnter(engine::Collider& other) override;
    void FirstCineCamera();
    void SecondCineCamera();
    void ThirdCineCamera() {}
    // For authored events: a short side view at quarter speed, then back to the chase camera.
    void CameraSwitch();
    void On_Rcc_Camera();

protected:
    void onCreate() override { setTicks(0); }
};
