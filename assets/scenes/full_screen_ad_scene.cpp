// The full-screen picture house ad, loaded additively on top of any scene.
#include "assets/scenes/game_scenes.h"

void buildFullScreenOverlayScene(engine::Scene&) {}
