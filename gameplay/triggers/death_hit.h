#pragma once
// A trigger hazard: reports the touch; the level-end paths are the course triggers and hurdles.
#include "engine/core/component.h"

class DeathHit : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
    void Failed() {}

protected:
    void onCreate() override { setTicks(0); }
};
