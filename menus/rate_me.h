#pragma once
// The rating request's buttons; both lead on to the daily reward when it is switched on.
#include "engine/core/component.h"

class RateMe : public engine::Component {
public:
    RateMe() { setTicks(0); }
    engine::Ref<engine::SceneObject> RatePanel;
    void RateNow();
    void RateLater();
};
