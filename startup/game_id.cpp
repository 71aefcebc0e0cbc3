/*
 * Stores the authored id at creation; the splash reads it to build file paths.
 */
#include "startup/game_id.h"

#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "sdk/pref_keys.h"

void GameId::onCreate() {
    engine::Log::info(gameid);
    engine::Prefs::setString(PrefKeys::GameId, gameid);
}
