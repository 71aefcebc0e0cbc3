/*
 * Keeps the driver's latest on-screen inputs, limited to their ranges as they are set, and
 * switches the HUD between control schemes. The stored scheme is read on creation and shown on
 * start, so ChangeControls works from whatever `scheme` and ControlMode hold at that moment.
 * MobileInputGet picks the values up at each physics step.
 */
#include "gameplay/controls/mobile_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "sdk/pref_keys.h"

namespace {
// NaN from a broken feed must not reach the car.
float clampOr0(float f, float lo, float hi) { return std::isnan(f) ? 0.0f : std::clamp(f, lo, hi); }
}  // namespace

void MobileInput::onCreate() {
    setTicks(0);
    scheme = storedScheme();
}

void MobileInput::SetAccel(float f) { accel = clampOr0(f, 0, 1); }
void MobileInput::SetBrake(float f) { brake = clampOr0(f, 0, 1); }
void MobileInput::SetEbrake(float f) { ebrake = clampOr0(f, 0, 1); }
void MobileInput::SetSteer(float f) { steer = clampOr0(f, -1, 1); }

ControlScheme MobileInput::storedScheme() {
    const int stored = engine::Prefs::getInt(PrefKeys::Controls);
    if (stored >= 0 && stored < kControlSchemes) return static_cast<ControlScheme>(stored);
    engine::Log::warning("MobileInput: \"Controls\" " + std::to_string(stored) + " is no control scheme; arrows it is");
    return ControlScheme::Arrows;
}

void MobileInput::ChangeControls() {
    if (ControlMode == MobileControlMode::Accelerometer)
        scheme = ControlScheme::Tilt;
    else if (scheme == ControlScheme::Tilt)
        scheme = ControlScheme::Arrows;
    const auto shown = static_cast<std::size_t>(scheme);
    // Everything is hidden before the chosen scheme is shown: an object listed under several
    // schemes could otherwise be switched off again by a later list.
    for (const auto& controls : schemeControls)
        for (const auto& o : controls)
            if (o) o->setActive(false);
    for (const auto& o : schemeControls[shown])
        if (o) o->setActive(true);
    for (std::size_t i = 0; i < schemeMarks.size(); ++i)
        if (schemeMarks[i]) schemeMarks[i]->setActive(i == shown);
    // Steering held on a control that has just gone must not stay applied.
    SetSteer(0);
    // Set after the lists, so this has the last word on Left and Right if a scheme lists them too.
    const bool arrows = scheme == ControlScheme::Arrows;
    if (Left) Left->setActive(arrows);
    if (Right) Right->setActive(arrows);
}
