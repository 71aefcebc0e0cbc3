/*
 * Turns the car's readings into the sound's pedal and reversing flags, with a switch for whether a
 * gear shift lifts the pedal.
 */
#pragma once
// Engine-sound bridge for the full engine sound.
#include "gameplay/engine_sound_bridge.h"

class ResToRvp2 : public EngineSoundBridge {
public:
    // True is 0 here, the reverse of bool, so compare by name and never by number.
    enum class ReleaseGasPedalAtShifting { True = 0, False = 1 };
    ReleaseGasPedalAtShifting releaseGasPedalAtShifting = ReleaseGasPedalAtShifting::True;

    void ShiftType() {
        releaseGasPedalAtShifting = releaseGasPedalAtShifting == ReleaseGasPedalAtShifting::True
                                        ? ReleaseGasPedalAtShifting::False
                                        : ReleaseGasPedalAtShifting::True;
    }

protected:
    void setPedal(const EngineSoundReadings& r) override {
        if (r.acceleratorInput != 0)
            sound->gasPedalPressing =
                releaseGasPedalAtShifting == ReleaseGasPedalAtShifting::True ? !r.shifting : true;
        else
            sound->gasPedalPressing = false;
        sound->isReversing = r.reversing;
        // Has to come last: braking that drives the car backwards overrides the pedal state set
        // above.
        if (r.brakeIsReverse && r.reversing && r.brakeInput > 0) sound->gasPedalPressing = true;
    }
};
