/*
 * Stores engine health within 0..1, turning NaN or infinity into 0.
 */
#include "platform/vehicle/vehicle_engine.h"

#include <algorithm>
#include <cmath>

namespace platform {

void VehicleEngine::setHealth(float h) { health = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f; }

}  // namespace platform
