/*
 * One trigger class plays three parts, chosen by the object's name or tag, and reacts just to the
 * player's layer. The latches belong to each trigger object, not to the run as a whole.
 */
#include "gameplay/triggers/detection.h"

#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "gameplay/flow/level_manager.h"
#include "gameplay/hud/canvas_control.h"
#include "gameplay/triggers/player_identity.h"

using engine::Log;

namespace {
constexpr int kCompletePanel = 3;

// Without a HUD the panel counts as not shown, so a failure still goes through.
bool completePanelShown() {
    CanvasControl* hud = CanvasControl::instance.get();
    return hud && hud->m_currentPanel == kCompletePanel;
}
}  // namespace

void Detection::onTriggerEnter(engine::Collider& other) {
    Log::info("other :" + other.object().name());
    const bool player = rootIsOnPlayerLayer(other.object());
    LevelManager* manager = LevelManager::m_Instance.get();
    if (player && object().name() == "Fail" && !GameFailed && !completePanelShown()) {
        // Latched before the manager is told, so the car's other colliders cannot report it again.
        GameFailed = true;
        Log::info("GameOver");
        if (manager) manager->GameEnded();
    }
    if (player && object().name() == "Finish" && !GameCompleted) {
        GameCompleted = true;
        Log::info("GameComplete");
        if (manager) manager->GameCompleted();
    }
    if (player && object().compareTag("coin") && !GameCompleted) {
        if (manager) manager->CoinsAdder();
        object().setActive(false);
    }
}
