/*
 * Loads the build settings, then registers the store dump and the scenes.
 */
#include "app/game_content.h"

#include "assets/scenes/game_scenes.h"
#include "sdk/a_game_utils.h"
#include "sdk/store_dump.h"

void registerGameContent() {
    ZebAdSdk::AGameUtils::loadBuildSettings();
    ZebAdSdk::registerStoreDump();
    registerGameScenes();
}
