/*
 * Turns the first hit by the player's car into a failed level: the HUD shows the crash at once and
 * the level manager is told a second later.
 */
#include "gameplay/hurdle_failed.h"

#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "gameplay/canvas_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/player_identity.h"

void HurdleFailed::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider) return;
    if (!rootIsOnPlayerLayer(collision.collider->object()) || !object().compareTag("Hurdle") || GameFailed) return;
    // Set before the delayed call is queued, so further contacts with the same hurdle cannot queue
    // a second GameEnded.
    GameFailed = true;
    engine::Log::info("GameOver");
    if (CanvasControl* hud = CanvasControl::instance.get()) hud->showCrash();
    // The fail panel follows 1 s later (the manager adds its own second).
    invoke(1.0f, [] {
        if (LevelManager* manager = LevelManager::m_Instance.get()) manager->GameEnded();
    });
}
