#include "assets/scenes/game_scenes.h"

#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/io/player_settings.h"
#include "engine/ui/ui_builders.h"

using namespace engine;
using namespace engine::ui;

std::string authoredGameId() { return PlayerSettings::get("game_id", "RRSC"); }

void registerGameScenes() {
    Scenes::addToBuild("ConsentScene", buildConsentScene);
    Scenes::addToBuild("SplashScene", buildSplashScene);
    Scenes::addToBuild("GifAdScene", buildGifOverlayScene);
    Scenes::addToBuild("FullScreenAdScene", buildFullScreenOverlayScene);
    Scenes::addToBuild("MyMainMenu", buildMainMenuScene);
    Scenes::addToBuild("MySceneMobile", buildGameplayScene);
    Scenes::addToBuild("AdsStartScene", buildDiagnosticScene);
    // The long-lived ad-manager object; its ad components join as the ad managers are added.
    Templates::add("AdManager", [](SceneObject&) {});
}

// The house-ad overlays are filled by the cross-promotion screens; until then they are empty.
void buildGifOverlayScene(Scene&) {}
void buildFullScreenOverlayScene(Scene&) {}

namespace {
void titleScene(Scene& scene, const std::string& canvasName, const std::string& title, Color background) {
    Canvas* canvas = makeCanvas(scene, canvasName);
    makePanel(canvas, "Background", Layout::fill(), background);
    makeText(canvas, "Title", title, Layout::centered(0, 0, 1000, 120), 64, TextAlignment::MiddleCenter,
             Color{1, 1, 1, 1});
}
}  // namespace

void buildMainMenuScene(Scene& scene) {
    titleScene(scene, "MainMenuCanvas", "Ramp Riders Stunt Car", Color{0.12f, 0.2f, 0.35f, 1});
}

void buildGameplayScene(Scene& scene) {
    titleScene(scene, "GameplayCanvas", "Gameplay", Color{0.2f, 0.3f, 0.2f, 1});
}
