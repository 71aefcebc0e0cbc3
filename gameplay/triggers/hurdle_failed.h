#pragma once
// An obstacle that fails the level when the player's car bumps it, once per hurdle.
#include "engine/core/component.h"

class HurdleFailed : public engine::Component {
public:
    bool GameFailed = false;

    void onCollisionEnter(const engine::Collision& collision) override;

protected:
    void onCreate() override { setTicks(0); }
};
