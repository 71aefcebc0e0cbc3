/*
 * Sets the pedal and reversing flags, with a switch for whether a gear shift releases the pedal.
 */
#pragma once
// Engine-sound bridge for the full engine sound.
#include "gameplay/vehicle/engine_sound_bridge.h"

class ResToRvp2 : public EngineSoundBridge {
public:
    // The numbers run opposite to a bool, True being 0, so compare by name.
    enum class ReleaseGasPedalAtShifting { True = 0, False = 1 };
    ReleaseGasPedalAtShifting releaseGasPedalAtShifting = ReleaseGasPedalAtShifting::True;

    void ShiftType() {
        releaseGasPedalAtShifting = releaseGasPedalAtShifting == ReleaseGasPedalAtShifting::True
                                        ? ReleaseGasPedalAtShifting::False
                                        : ReleaseGasPedalAtShifting::True;
    }

protected:
    void setPedal(const EngineSoundReadings& r) override {
        platform::EngineSoundBase* s = sound.get();
        if (!s) return;
        if (r.acceleratorInput != 0)
            s->gasPedalPressing = releaseGasPedalAtShifting == ReleaseGasPedalAtShifting::True ? !r.shifting : true;
        else
            s->gasPedalPressing = false;
        s->isReversing = r.reversing;
        // Comes last to override the result above: when the brake drives the car backwards,
        // pressing it counts as gas, even during a shift.
        if (r.brakeIsReverse && r.reversing && r.brakeInput > 0) s->gasPedalPressing = true;
    }
};
