// The GIF house ad, loaded additively on top of any scene.
#include "assets/scenes/game_scenes.h"

void buildGifOverlayScene(engine::Scene&) {}
