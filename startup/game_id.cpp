/*
 * Logs gameid and stores it in preferences when the component is created.
 */
#include "startup/game_id.h"

#include "engine/io/log.h"
#include "engine/io/prefs.h"

void GameId::onCreate() {
    engine::Log::info(gameid);
    engine::Prefs::setString("GameId", gameid);
}
