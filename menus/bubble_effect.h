#pragma once
// A pulse of the stand-alone level screen's buttons: 10 % in and out, 0.6 s each way, started
// the first time the component is enabled.
#include "engine/core/component.h"

class bubbleEffect : public engine::Component {
public:
    bubbleEffect() { setTicks(0); }

protected:
    void onStart() override;
};
