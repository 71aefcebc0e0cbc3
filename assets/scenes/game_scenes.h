#pragma once
// The game's build list: consent 0, splash 1, house-ad overlays 2 and 3, main menu 4, then the
// named scenes. Each scene is authored by a builder function in this folder.
#include <string>

namespace engine {
class Scene;
}

void registerGameScenes();
// The ad-manager object and the "ad loading" overlay.
void registerAdTemplates();

// One builder per scene.
void buildConsentScene(engine::Scene& scene);
void buildSplashScene(engine::Scene& scene);
void buildGifOverlayScene(engine::Scene& scene);
void buildFullScreenOverlayScene(engine::Scene& scene);
void buildMainMenuScene(engine::Scene& scene);
void buildGameplayScene(engine::Scene& scene);
void buildDiagnosticScene(engine::Scene& scene);

// The authored GameId value: the prefix the build gives the shipped start-up files.
std::string authoredGameId();
