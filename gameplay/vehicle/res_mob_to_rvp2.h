/*
 * Treats the gas pedal as pressed for any nonzero accelerator input except during a gear shift,
 * and passes reversing through unchanged.
 */
#pragma once
// Engine-sound bridge for the mobile engine sound.
#include "gameplay/vehicle/engine_sound_bridge.h"

class ResMobToRvp2 : public EngineSoundBridge {
protected:
    void setPedal(const EngineSoundReadings& r) override {
        platform::EngineSoundBase* s = sound.get();
        if (!s) return;
        s->isReversing = r.reversing;
        s->gasPedalPressing = r.acceleratorInput != 0 && !r.shifting;
    }
};
