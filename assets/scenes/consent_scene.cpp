// Build index 0: the consent question, with the privacy text behind a button.
#include "assets/scenes/game_scenes.h"
#include "engine/core/scene.h"
#include "assets/scenes/click_sound.h"
#include "engine/ui/ui_builders.h"
#include "startup/ads_consent_first_controller.h"
#include "startup/game_id.h"
#include "startup/privacy_policy_ui_text.h"
#include "startup/privacypolicy.h"

using namespace engine;
using namespace engine::ui;

void buildConsentScene(Scene& scene) {
    scene.createObject("GameId")->addComponent<GameId>()->gameid = authoredGameId();

    Canvas* canvas = makeCanvas(scene, "ConsentCanvas");
    makePanel(canvas, "Background", Layout::fill(), Color{0.07f, 0.09f, 0.16f, 1});
    makeText(canvas, "Title", "Before you play", Layout::anchored({0.5f, 1}, {0, -40}, {900, 60}), 40,
             TextAlignment::MiddleCenter, Color{1, 1, 1, 1});

    // The two consent pictures; each panel carries its own buttons.
    Image* untick = makeImage(canvas, "ConsentUntickPanel", nullptr, Layout::centered(0, 10, 860, 484));
    Image* tick = makeImage(canvas, "ConsentTickPanel", nullptr, Layout::centered(0, 10, 860, 484));
    untick->object().setActive(false);  // shown once its picture is in and consent is still open
    tick->object().setActive(false);

    SceneObject* controllerObject = scene.createObject("ConsentController");
    auto* controller = controllerObject->addComponent<AdsConsentFirstController>();
    controller->consentad_untickpanel = &untick->object();
    controller->consenttad_tickpanel = &tick->object();

    Ref<AdsConsentFirstController> c(controller);
    // The tick box and its label are drawn in the pictures; the buttons lie over them.
    const Layout tickBox{66, 222, 420, 56};
    makeButton(untick, "TickButton", "", tickBox, ui::colors::kClear)->onClick += [c] { if (c) c->On_tickbutton(); };
    makeButton(tick, "UntickButton", "", tickBox, ui::colors::kClear)->onClick += [c] { if (c) c->On_Untickbutton(); };
    const Layout okButton = Layout::anchored({0.5f, 0}, {0, 42}, {250, 60});
    makeButton(tick, "OKButton", "OK", okButton, Color{0.3f, 0.8f, 0.4f, 1})->onClick += [c] {
        if (c) c->On_consentokbutton();
    };
    // Before the tick, OK shows as switched off over the picture's own OK; it takes no tap.
    Button* untickedOk = makeButton(untick, "OKButton", "OK", okButton, Color{1, 1, 1, 1});
    untickedOk->interactable = false;
    untickedOk->disabledColor = Color{0.62f, 0.63f, 0.66f, 1};
    if (Text* caption = untickedOk->captionText()) caption->color = Color{0.86f, 0.87f, 0.9f, 1};

    // Privacy text: a button opens a scroll view whose text is filled on first opening.
    Button* privacyButton = makeButton(canvas, "PrivacyButton", "Privacy Policy",
                                       Layout::anchored({0, 0}, {20, 20}, {240, 56}));
    ScrollRect* scroll = makeScrollView(canvas, "PrivacyScrollView", Layout::centered(0, 0, 1000, 600), 2400,
                                        Color{0.98f, 0.98f, 0.98f, 1});
    Text* privacyText = makeText(&scroll->content->object(), "PrivacyText", "", Layout::fill(24), 20,
                                 TextAlignment::UpperLeft);
    auto* privacyFill = scroll->object().addComponent<Privacy_PolicyUIText>();
    privacyFill->privacyUI.emplace_back(privacyText);
    Button* close = makeButton(canvas, "PrivacyCloseButton", "X", Layout::centered(470, 270, 56, 56),
                               Color{0.9f, 0.3f, 0.3f, 1});
    scroll->object().setActive(false);
    close->object().setActive(false);

    auto* policy = canvas->object().addComponent<privacypolicy>();
    policy->scrollview = &scroll->object();
    policy->crossbt = &close->object();
    policy->privacyButton = &privacyButton->object();
    Ref<privacypolicy> p(policy);
    privacyButton->onClick += [p] { if (p) p->OnPrivacyButtonClicked(); };
    close->onClick += [p] { if (p) p->OnExitButtonClicked(); };
    addClickSound(canvas->object());
}
