/*
 * Turns button presses into HUD and car actions, reading the state from the HUD each time instead
 * of keeping a copy. Pause works while driving or paused; the camera and flip buttons need the
 * driving state.
 */
#include "gameplay/hud/hud_keys.h"

#include "engine/input/input.h"
#include "gameplay/hud/canvas_control.h"
#include "gameplay/vehicle/driven_car.h"

using engine::Input;

namespace {
constexpr int kDrivingPanel = 0;
constexpr int kPausePanel = 2;
}  // namespace

void HudKeys::onStart() {
    if (!hint) return;
    const bool show = Input::keyboardAttached() && !hintShown;
    hint->setActive(show);
    if (!show) return;
    hintShown = true;
    // The delayed call holds its own reference to the hint and tests it again when the time is up.
    engine::Ref<engine::SceneObject> shown = hint;
    invoke(kHintSeconds, [shown] {
        if (shown) shown->setActive(false);
    });
}

// The driving panel is up and the car has not crashed (a crash hides the panel).
bool HudKeys::driving() const {
    return hud && hud->m_currentPanel == kDrivingPanel && !hud->m_Panels.empty() && hud->m_Panels[0] &&
           hud->m_Panels[0]->activeSelf();
}

bool HudKeys::paused() const { return hud && hud->pause && hud->m_currentPanel == kPausePanel; }

void HudKeys::update() {
    if (!hud) return;
    if (Input::getButtonDown("Pause") && (driving() || paused())) {
        hud->GamePauseButton();
        // Leaving here keeps a camera or flip press in the same frame from acting on the state
        // just toggled.
        return;
    }
    if (!driving()) return;
    if (Input::getButtonDown("Camera")) hud->CamChangeButton();
    if (Input::getButtonDown("Reset Rotation")) DrivenCar::flip();
}
