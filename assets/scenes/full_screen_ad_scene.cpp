// Build index 3: the full-screen picture house ad, loaded additively on top of any scene. The
// picture object carries the controller; the tap area lies over the picture and scales with it,
// while the close button sits on the canvas so it stays usable when the picture hides itself.
#include "assets/scenes/game_scenes.h"
#include "assets/scenes/house_ad_overlay.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_builders.h"
#include "promo/full_inster_image_controller.h"

using namespace engine;
using namespace engine::ui;

void buildFullScreenOverlayScene(Scene& scene) {
    Canvas* canvas = makeHouseAdOverlay(scene, "FullScreenAdCanvas");

    Image* picture = makeImage(canvas, "FullInsterImage", nullptr, Layout::fill());
    picture->raycastTarget = false;
    picture->setEnabled(false);  // until the controller has a picture for it
    Ref<FullInster_ImageController> controller(picture->object().addComponent<FullInster_ImageController>());

    makeButton(picture, "AdButton", "", Layout::fill(), colors::kClear)->onClick += [controller] {
        if (controller) controller->on_ClickAdButton();
    };
    makeButton(canvas, "CloseButton", "X", Layout::anchored({1, 1}, {-24, -24}, {80, 80}), Color{0.9f, 0.3f, 0.3f, 1})
        ->onClick += [controller] {
        if (controller) controller->on_CloseButton();
    };
}
