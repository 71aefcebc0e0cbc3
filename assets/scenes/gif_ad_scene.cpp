// Build index 2: the GIF house ad, loaded additively on top of any scene. The GIF object carries
// the view and the house-ad behaviour, with a tap area over it; the close button sits on the
// canvas, so it stays usable when the GIF object hides itself.
#include "assets/scenes/game_scenes.h"
#include "assets/scenes/house_ad_overlay.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_builders.h"
#include "promo/gif_image_view.h"
#include "promo/muni_gif.h"

using namespace engine;
using namespace engine::ui;

void buildGifOverlayScene(Scene& scene) {
    Canvas* canvas = makeHouseAdOverlay(scene, "GifAdCanvas");

    // A store-style card: the "Ad" mark and the app's name above its GIF, an install button below.
    Image* card = makePanel(canvas, "AdCard", Layout::centered(0, 0, 900, 660), Color{0.12f, 0.13f, 0.17f, 1});
    Image* mark = makePanel(card, "AdMark", Layout::anchored({0, 1}, {24, -28}, {56, 34}), Color{0.98f, 0.78f, 0.18f, 1});
    makeText(mark, "Label", "Ad", Layout::fill(), 22, TextAlignment::MiddleCenter, Color{0.1f, 0.1f, 0.1f, 1})->bold = true;
    Text* title = makeText(card, "AppName", "", Layout::anchored({0, 1}, {100, -20}, {680, 50}), 34,
                           TextAlignment::MiddleLeft, Color{1, 1, 1, 1});
    title->bold = true;

    // The authored box; the view narrows it to the GIF's aspect ratio.
    RawImage* picture = makeRawImage(card, "GifImage", nullptr, Layout::centered(0, 10, 852, 440));
    picture->raycastTarget = false;
    picture->setEnabled(false);  // until the view has a frame for it
    auto* view = picture->object().addComponent<GifImageView>();
    view->rawImage = picture;
    view->appTitle = title;
    auto* gif = picture->object().addComponent<MUni_Gif>();
    gif->view = view;
    Ref<MUni_Gif> behaviour(gif);

    auto openStore = [behaviour] {
        if (behaviour) behaviour->OnGifaddicon();
    };
    makeButton(picture, "AdButton", "", Layout::fill(), colors::kClear)->onClick += openStore;
    Button* install = makeButton(card, "InstallButton", "INSTALL", Layout::anchored({0.5f, 0}, {0, 24}, {420, 84}),
                                 Color{0.2f, 0.66f, 0.33f, 1});
    if (Text* caption = install->captionText()) {
        caption->color = Color{1, 1, 1, 1};
        caption->fontSize = 34;
        caption->bold = true;
    }
    install->onClick += openStore;
    // On the card's corner, outside the GIF object, so it stays usable when that object hides.
    Button* close = makeButton(card, "CloseButton", "X", Layout::anchored({1, 1}, {-14, -14}, {64, 64}),
                               Color{0.3f, 0.3f, 0.34f, 1});
    if (Text* caption = close->captionText()) caption->color = Color{1, 1, 1, 1};
    close->onClick += [behaviour] {
        if (behaviour) behaviour->OnSceneExitbtn();
    };
}
