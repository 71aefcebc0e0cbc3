#pragma once
// A nitro pick-up: the car driving through it is shoved along the pick-up's forward for one
// physics step, and the main camera's view widens toward Max, then snaps back to 60 degrees.
#include "engine/core/component.h"
#include "engine/core/process_state.h"

class nos : public engine::Component {
public:
    static inline bool NOS = false;      // the widening is running
    static inline bool NOSBACK = false;  // not used
    static inline const engine::KeepsInitialValues initialValues_{NOS, NOSBACK};
    static constexpr float kPush = 30000.0f;  // m/s^2 per second of frame time
    static constexpr float kNormalFieldOfView = 60.0f;

    int Max = 80;  // degrees
    int Min = 60;  // not used
    float t = 0.01f;

    void NOSDESTROY();
    void onTriggerEnter(engine::Collider& other) override;

protected:
    void update() override;
};
