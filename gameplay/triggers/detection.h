#pragma once
// A course trigger that fails ("Fail"), finishes ("Finish") or is a pick-up (tag "coin"), each
// latched once per run.
#include "engine/core/component.h"

class Detection : public engine::Component {
public:
    bool GameFailed = false;
    bool GameCompleted = false;

    void onTriggerEnter(engine::Collider& other) override;

protected:
    void onCreate() override { setTicks(0); }
};
