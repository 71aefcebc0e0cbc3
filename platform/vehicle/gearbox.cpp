/*
 * Chooses gears from engine speed and times the change between them. step() either advances a
 * running shift or decides on a new one, while setGear() switches at once and drops any shift
 * under way.
 */
#include "platform/vehicle/gearbox.h"

#include <algorithm>

namespace platform {

// Negative in reverse and 0 in neutral; a gear beyond the list uses the last ratio, so gear 7 of 5
// reads index 4.
float Gearbox::totalRatioOf(int g) const {
    if (g < 0) return -reverseRatio * finalDrive;
    if (g == 0 || ratios.empty()) return 0;
    const auto i = static_cast<std::size_t>(std::min<int>(g, static_cast<int>(ratios.size())) - 1);
    return ratios[i] * finalDrive;
}

float Gearbox::totalRatio() const { return totalRatioOf(gear_); }

void Gearbox::setGear(int g) {
    gear_ = std::clamp(g, -1, static_cast<int>(ratios.size()));
    targetGear_ = gear_;
    shifting_ = false;
    shiftTime = 0;
}

void Gearbox::step(float engineRpm, bool reverse, float dt) {
    // gear_ keeps the old gear until the delay has passed, and no other request, reverse included,
    // is looked at meanwhile.
    if (shifting_) {
        shiftTime += dt;
        if (shiftTime >= shiftDelay) {
            gear_ = targetGear_;
            shifting_ = false;
            shiftTime = 0;
        }
        return;
    }
    int want = gear_;
    const int top = static_cast<int>(ratios.size());
    if (reverse) want = -1;
    else if (gear_ <= 0) want = 1;
    else if (engineRpm > upshiftRpm && gear_ < top) want = gear_ + 1;
    else if (engineRpm < downshiftRpm && gear_ > 1) want = gear_ - 1;
    if (want == gear_) return;
    // Into and out of reverse at standstill there is nothing to wait for.
    if (want == -1 || gear_ == -1 || shiftDelay <= 0) {
        setGear(want);
        return;
    }
    targetGear_ = want;
    shifting_ = true;
    shiftTime = 0;
}

}  // namespace platform
