/*
 * Registers the scene builders and then the ad templates, and supplies the game id, which falls
 * back to "RRSC".
 */
#include "assets/scenes/game_scenes.h"

#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/io/player_settings.h"
#include "engine/ui/ui_builders.h"

using namespace engine;
using namespace engine::ui;

std::string authoredGameId() { return PlayerSettings::get("game_id", "RRSC"); }

void registerGameScenes() {
    // The order of these calls sets the build indexes, so inserting a scene early shifts those
    // after it.
    Scenes::addToBuild("ConsentScene", buildConsentScene);
    Scenes::addToBuild("SplashScene", buildSplashScene);
    Scenes::addToBuild("GifAdScene", buildGifOverlayScene);
    Scenes::addToBuild("FullScreenAdScene", buildFullScreenOverlayScene);
    Scenes::addToBuild("MyMainMenu", buildMainMenuScene);
    Scenes::addToBuild("MySceneMobile", buildGameplayScene);
    Scenes::addToBuild("AdsStartScene", buildDiagnosticScene);
    registerAdTemplates();
}
