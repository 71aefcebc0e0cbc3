#pragma once
// An automatic gearbox: picks the gear from the engine speed and times each shift.
#include <vector>

namespace platform {

class Gearbox {
public:
    std::vector<float> ratios{3.2f, 2.1f, 1.5f, 1.15f, 0.92f};  // forward gears, engine turns per wheel turn before the final drive
    float reverseRatio = 3.0f;
    float finalDrive = 3.6f;
    float shiftDelay = 0.25f;  // s one shift takes
    float shiftTime = 0;       // s since the current shift began; 0..shiftDelay while shifting
    float upshiftRpm = 6200;
    float downshiftRpm = 3200;

    int gear() const { return gear_; }  // -1 reverse, 0 neutral, 1..ratios.size()
    bool shifting() const { return shifting_; }
    // Engine turns per wheel turn in the current gear (0 in neutral).
    float totalRatio() const;
    float totalRatioOf(int gear) const;

    // One step: shifts up or down from the engine RPM (`reverse` selects reverse at standstill).
    void step(float engineRpm, bool reverse, float dt);
    void setGear(int gear);  // immediate, no shift time

private:
    int gear_ = 1;
    bool shifting_ = false;
    int targetGear_ = 1;
};

}  // namespace platform
