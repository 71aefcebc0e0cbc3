#pragma once
// The tunings of the six cars by car number, read from two "[carN]" + "key = value" files: the
// menu's cars.ini (looks and headline figures) and vehicles.ini (physical details). Unknown keys,
// bad values and car numbers outside 0..5 are skipped with a warning line; a missing file leaves
// defaults with an error line, so a car can always be built.
#include <string>
#include <vector>

#include "platform/vehicle/vehicle_tuning.h"

namespace platform {

class VehicleTuningTable {
public:
    static constexpr int kCarCount = 6;

    VehicleTuningTable();  // six default cars

    // Applies one file's text on top of what the table holds.
    void apply(const std::string& text, const std::string& nameForLog);
    // Reads a file and applies it; false (with an error line) when it cannot be read.
    bool applyFile(const std::string& path);

    // The shipped files (the assets folder when booted, else the source tree's copies), read once.
    static const VehicleTuningTable& shipped();
    static std::string shippedDir();

    // Car `number`; out-of-range numbers fall back to car 0 with a warning line.
    const VehicleTuning& car(int number) const;
    const std::vector<VehicleTuning>& cars() const { return cars_; }

private:
    std::vector<VehicleTuning> cars_;
};

}  // namespace platform
