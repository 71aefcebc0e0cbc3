#pragma once
// A ring hazard: reports the touch; the level-end paths are the course triggers and hurdles.
#include "engine/core/component.h"

class RingDeath : public engine::Component {
public:
    void onCollisionEnter(const engine::Collision& collision) override;
    void Failed() {}

protected:
    void onCreate() override { setTicks(0); }
};
