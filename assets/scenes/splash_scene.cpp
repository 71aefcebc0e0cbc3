// Build index 1: the splash, with its loading bar, rotating loading words and disclaimer, while
// the configuration documents are read and fetched.
#include <algorithm>

#include "assets/scenes/game_scenes.h"
#include "assets/scenes/native_panels.h"
#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/ui/lies_over.h"
#include "engine/ui/ui_builders.h"
#include "promo/my_gif_handler.h"
#include "promo/popup_view.h"
#include "startup/firebase_initial.h"
#include "startup/game_id.h"
#include "startup/marqellocal.h"
#include "startup/privacy_text_getter.h"

using namespace engine;
using namespace engine::ui;

namespace {
// The bar's fill moves at "Barspeed" x this many widths per second: 0.2 fills it in 25 s.
constexpr float kFillPerBarspeed = 0.2f;

// The in-scene new-game panel behind the native dialog: the promoted game's card opens its store
// page, the cross closes the panel.
SceneObject* buildNativePopup(Canvas* canvas, PopupView& view) {
    Image* panel = makePanel(canvas, "NativePopup", Layout::fill(), Color{0, 0, 0, 0.6f});
    panel->object().addComponent<LiesOver>();
    Ref<PopupView> v(&view);
    Button* card = makeButton(panel, "GameCard", "New game: tap to see it in the store",
                              Layout::centered(0, 0, 760, 300), Color{0.16f, 0.36f, 0.62f, 1});
    card->onClick += [v] {
        if (v) v->OnImageClick();
    };
    Ref<SceneObject> self(&panel->object());
    Button* close = makeButton(panel, "CloseButton", "X", Layout::centered(350, 160, 80, 80));
    close->object().addComponent<LiesOver>(std::vector<std::string>{"GameCard"});  // on the card's corner
    close->onClick += [v, self] {
        if (v) v->OnCrossClick();
        if (self) self->setActive(false);
    };
    panel->object().setActive(false);
    return &panel->object();
}

}  // namespace

void buildSplashScene(Scene& scene) {
    scene.createObject("GameId")->addComponent<GameId>()->gameid = authoredGameId();

    Canvas* canvas = makeCanvas(scene, "SplashCanvas");
    makePanel(canvas, "Background", Layout::fill(), Color{0.05f, 0.06f, 0.1f, 1});
    // The splash art fills the screen: everything else lies on it.
    canvas->object().addComponent<LiesOver>(std::vector<std::string>{"Background", "LoadingSplash"});
    Image* splashPicture = makeImage(canvas, "LoadingSplash", nullptr, Layout::fill());
    splashPicture->setEnabled(false);  // until its picture is in
    Image* disclaimer = makeImage(canvas, "Disclaimer", nullptr, Layout::centered(0, -30, 420, 250));
    disclaimer->preserveAspect = true;
    disclaimer->object().setActive(false);

    makePanel(canvas, "LoadingBarTrack", Layout::anchored({0.5f, 0}, {0, 90}, {800, 26}), Color{0.15f, 0.15f, 0.2f, 1});
    Image* fill = makePanel(canvas, "LoadingBar", Layout::anchored({0.5f, 0}, {0, 90}, {796, 22}),
                            Color{1.0f, 0.62f, 0.1f, 1});
    fill->type = Image::Type::FilledHorizontal;
    fill->object().addComponent<LiesOver>(std::vector<std::string>{"LoadingBarTrack"});
    fill->fillAmount = 0;
    auto* bar = fill->object().addComponent<Animator>();
    Ref<Image> fillRef(fill);
    bar->setDriver([fillRef](Animator& a, float dt) {
        if (Image* f = fillRef.get()) f->fillAmount = std::min(1.0f, f->fillAmount + a.getFloat("Barspeed") * kFillPerBarspeed * dt);
    });
    Text* words = makeText(canvas, "LoadingText", "Loading...", Layout::anchored({0.5f, 0}, {0, 130}, {800, 40}), 26,
                           TextAlignment::MiddleCenter, Color{1, 1, 1, 1});

    SceneObject* homeAd = &makeObject(canvas, "PanelHomeAd")->object();
    SceneObject* splash = scene.createObject("Splash");
    splash->setTag("MainCamera");  // the native panels find the splash controller by this tag
    auto* privacy = splash->addComponent<PrivacyTextGetter>();
    privacy->G_loadingsplash = &splashPicture->object();
    splash->addComponent<FirebaseInitial>();
    auto* m = splash->addComponent<Marqellocal>();
    m->admanagerprefab = "AdManager";
    m->LoadingBar = &fill->object();
    m->disclamerText = &disclaimer->object();
    m->load_Text = words;
    m->panelhomead = homeAd;
    // The splash's native ads, shown by the splash when it hands over to them: between the title's
    // subtitle and the loading words, so neither is covered.
    m->fbnativemedium = addNativePanel(canvas, "NativeMedium", NativeAdtype::StartSplash, Adplacementtype::SplashLeft,
                                       "Splash", Layout::centered(-230, -32, 520, 300));
    m->fbnativemedium->setActive(false);
    m->fbnativesmall = addNativePanel(canvas, "NativeSmall", NativeAdtype::Splashloading, Adplacementtype::SplashRight,
                                      "Splash", Layout::centered(330, -32, 360, 300));
    m->fbnativesmall->setActive(false);
    m->NativePopup = buildNativePopup(canvas, *splash->addComponent<PopupView>());
    // A root of its own: the handler keeps its object for the whole run, which would otherwise
    // keep the whole splash canvas with it.
    SceneObject* gifHandler = scene.createObject("GifHandler");
    gifHandler->setActive(false);
    gifHandler->addComponent<MyGifHandler>();
    m->GifHandlerObj = gifHandler;
}
