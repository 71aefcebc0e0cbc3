/*
 * Ends the run when the player's car hits an object tagged "Hurdle": the crash shows at once, and
 * LevelManager is told a second later.
 */
#include "gameplay/triggers/hurdle_failed.h"

#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "gameplay/flow/level_manager.h"
#include "gameplay/hud/canvas_control.h"
#include "gameplay/triggers/player_identity.h"

void HurdleFailed::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider) return;
    if (!rootIsOnPlayerLayer(collision.collider->object()) || !object().compareTag("Hurdle") || GameFailed) return;
    // Set before the delayed call, so further contacts during that second do not queue another
    // GameEnded.
    GameFailed = true;
    engine::Log::info("GameOver");
    if (CanvasControl* hud = CanvasControl::instance.get()) hud->showCrash();
    // The fail panel follows 1 s later (the manager adds its own second).
    invoke(1.0f, [] {
        if (LevelManager* manager = LevelManager::m_Instance.get()) manager->GameEnded();
    });
}
