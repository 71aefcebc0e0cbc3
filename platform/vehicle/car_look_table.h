#pragma once
// How the six cars look, by car number, read from assets/cars/looks.ini ("[carN]" sections of
// key = value lines): outlines, tapers, windows, lamps, bumpers, wheel spokes, colours and extra
// parts. The body and cabin sizes and the paint come from each car's tuning, so a look always fits
// the car's collision boxes. Unknown keys, bad values and car numbers outside 0..5 are skipped
// with a warning line; a car missing from the file keeps a plain default look.
#include <string>
#include <vector>

#include "engine/render/car_mesh_builder.h"
#include "platform/vehicle/vehicle_tuning.h"

namespace platform {

class CarLookTable {
public:
    static constexpr int kCarCount = 6;

    CarLookTable();

    void apply(const std::string& text, const std::string& nameForLog);
    bool applyFile(const std::string& path);  // false, with an error line, when it cannot be read

    // The shipped file (next to the tuning files), read once.
    static const CarLookTable& shipped();

    // The look of `tuning`'s car number, sized and painted from the tuning.
    engine::CarLook look(const VehicleTuning& tuning) const;

private:
    std::vector<engine::CarLook> looks_;
};

}  // namespace platform
