/*
 * Refreshes the speed and stunt-coin readouts from static car and level state, touching a text or
 * the badge only when its value differs from what is shown.
 */
#include "gameplay/hud/hud_readouts.h"

#include <cmath>
#include <string>

#include "gameplay/flow/level_manager.h"
#include "gameplay/hud/stunts_calculator.h"
#include "gameplay/vehicle/driven_car.h"

namespace {
constexpr float kKmhPerMs = 3.6f;

void setText(engine::Text* t, const std::string& value) {
    if (t && t->text != value) t->text = value;
}
}  // namespace

void HudReadouts::update() {
    // The sign is dropped before rounding, so -10 m/s reads as "36".
    setText(speed.get(), std::to_string(std::lround(std::abs(DrivenCar::speed()) * kKmhPerMs)));
    const bool freeDrive = LevelManager::m_currentLevel == LevelManager::kFreeDriveLevel;
    if (stuntBadge && stuntBadge->activeSelf() != freeDrive) stuntBadge->setActive(freeDrive);
    // Whole coins, as leaving pays them.
    if (freeDrive && stunts) setText(stuntCoins.get(), std::to_string(static_cast<long long>(stunts->earning())));
}
