#pragma once
// Release zone: ends a slow-motion zone for whatever body enters it.
#include "engine/core/component.h"

class Complete : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;

protected:
    void onCreate() override { setTicks(0); }
};
