// Build index 2: the GIF house ad, loaded additively on top of any scene. The GIF object carries
// the view and the house-ad behaviour, with a tap area over it; the close button sits on the
// canvas, so it stays usable when the GIF object hides itself.
#include "assets/scenes/game_scenes.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_builders.h"
#include "promo/gif_image_view.h"
#include "promo/muni_gif.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Like the full-screen house ad: above the game's UI and the "ad loading" overlay (30000), below
// the networks' own full-screen ads (31000), which therefore still cover it.
constexpr int kGifAdSortingOrder = 30500;

}  // namespace

void buildGifOverlayScene(Scene& scene) {
    Canvas* canvas = makeCanvas(scene, "GifAdCanvas", kGifAdSortingOrder);
    // Takes every tap around the GIF, so the screen underneath is not played.
    makePanel(canvas, "Backdrop", Layout::fill(), Color{0, 0, 0, 0.85f});

    // The authored box; the view narrows it to the GIF's aspect ratio.
    RawImage* picture = makeRawImage(canvas, "GifImage", nullptr, Layout::centered(0, 0, 1000, 600));
    picture->raycastTarget = false;
    picture->setEnabled(false);  // until the view has a frame for it
    auto* view = picture->object().addComponent<GifImageView>();
    view->rawImage = picture;
    auto* gif = picture->object().addComponent<MUni_Gif>();
    gif->view = view;
    Ref<MUni_Gif> behaviour(gif);

    makeButton(picture, "AdButton", "", Layout::fill(), colors::kClear)->onClick += [behaviour] {
        if (behaviour) behaviour->OnGifaddicon();
    };
    makeButton(canvas, "CloseButton", "X", Layout::anchored({1, 1}, {-24, -24}, {80, 80}), Color{0.9f, 0.3f, 0.3f, 1})
        ->onClick += [behaviour] {
        if (behaviour) behaviour->OnSceneExitbtn();
    };
}
