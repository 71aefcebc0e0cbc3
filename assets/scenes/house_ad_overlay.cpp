#include "assets/scenes/house_ad_overlay.h"

#include <vector>

#include "engine/ui/lies_over.h"
#include "engine/ui/ui_builders.h"

namespace {

// Between the "ad loading" overlay (30000) and the networks' full-screen ads (31000).
constexpr int kHouseAdSortingOrder = 30500;

}  // namespace

engine::Canvas* makeHouseAdOverlay(engine::Scene& scene, const std::string& canvasName) {
    using namespace engine;
    using namespace engine::ui;
    Canvas* canvas = makeCanvas(scene, canvasName, kHouseAdSortingOrder);
    makePanel(canvas, "Backdrop", Layout::fill(), Color{0, 0, 0, 0.85f});
    // Over whatever scene is under it; its own parts lie on the backdrop.
    canvas->object().addComponent<LiesOver>();
    canvas->object().addComponent<LiesOver>(std::vector<std::string>{"Backdrop"});
    return canvas;
}
