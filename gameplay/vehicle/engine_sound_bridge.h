#pragma once
// What the full and the mobile engine-sound bridges share: every frame, the car's speed, RPM,
// shifting and pedal state into the engine sound on the same object. A car whose engine is off
// or destroyed has its engine sound switched off until it runs again.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "gameplay/vehicle/engine_sound_readings.h"
#include "platform/enginesound/engine_sound_base.h"

class EngineSoundBridge : public engine::Component {
public:
    float rpmSensity = 20;
    float pitch = 0, airPitch = 0, pitchFactor = 0, targetPitch = 0, actualAccel = 0;
    engine::Ref<engine::SceneObject> car;
    engine::Ref<engine::SceneObject> engineGameobject;
    engine::Ref<platform::EngineSoundBase> sound;

    // One frame with these readings.
    void step(const EngineSoundReadings& r, float deltaTime, float time);

protected:
    void onStart() override;
    void update() override;
    // Gas pedal and reversing, which the two bridges set differently.
    virtual void setPedal(const EngineSoundReadings& r) = 0;
};
