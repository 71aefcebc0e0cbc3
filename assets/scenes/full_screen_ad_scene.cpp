// Build index 3: the full-screen picture house ad, loaded additively on top of any scene. The
// picture object carries the controller; the tap area lies over the picture and scales with it,
// while the close button sits on the canvas so it stays usable when the picture hides itself.
#include "assets/scenes/game_scenes.h"
#include "engine/core/scene.h"
#include "engine/ui/lies_over.h"
#include "engine/ui/ui_builders.h"
#include "promo/full_inster_image_controller.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Above the game's UI and the "ad loading" overlay (30000), below the networks' own full-screen
// ads (31000).
constexpr int kFullScreenAdSortingOrder = 30500;

}  // namespace

void buildFullScreenOverlayScene(Scene& scene) {
    Canvas* canvas = makeCanvas(scene, "FullScreenAdCanvas", kFullScreenAdSortingOrder);
    // Takes every tap around a smaller home-ad picture, so the screen underneath is not played.
    // Over whatever scene is under it; its own parts lie on the backdrop.
    makePanel(canvas, "Backdrop", Layout::fill(), Color{0, 0, 0, 0.85f});
    canvas->object().addComponent<LiesOver>();
    canvas->object().addComponent<LiesOver>(std::vector<std::string>{"Backdrop"});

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
