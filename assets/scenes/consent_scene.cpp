// Build index 0: the consent question, with the privacy text behind a button.
#include "assets/scenes/game_scenes.h"
#include "engine/core/scene.h"
#include "assets/scenes/click_sound.h"
#include "assets/scenes/keyboard_focus.h"
#include "assets/scenes/ui_style.h"
#include "engine/ui/fit_height_to_text.h"
#include "engine/ui/lies_over.h"
#include "engine/ui/ui_builders.h"
#include "startup/ads_consent_first_controller.h"
#include "startup/game_id.h"
#include "startup/privacy_policy_ui_text.h"
#include "startup/privacypolicy.h"

using namespace engine;
using namespace engine::ui;

namespace {
constexpr Color kSlate{0.3f, 0.35f, 0.45f, 1};
}  // namespace

void buildConsentScene(Scene& scene) {
    scene.createObject("GameId")->addComponent<GameId>()->gameid = authoredGameId();

    Canvas* canvas = makeCanvas(scene, "ConsentCanvas");
    makePanel(canvas, "Background", Layout::fill(), Color{0.07f, 0.09f, 0.16f, 1});
    canvas->object().addComponent<LiesOver>(std::vector<std::string>{"Background"});
    // The title and the pictures stay below the banner band (the top 100 units).
    makeText(canvas, "Title", "Before you play", Layout::anchored({0.5f, 1}, {0, -110}, {900, 60}), 40,
             TextAlignment::MiddleCenter, Color{1, 1, 1, 1});

    // The two consent pictures; each panel carries its own buttons.
    Image* untick = makeImage(canvas, "ConsentUntickPanel", nullptr, Layout::centered(0, -30, 768, 432));
    Image* tick = makeImage(canvas, "ConsentTickPanel", nullptr, Layout::centered(0, -30, 768, 432));
    untick->object().setActive(false);  // shown once its picture is in and consent is still open
    tick->object().setActive(false);

    SceneObject* controllerObject = scene.createObject("ConsentController");
    auto* controller = controllerObject->addComponent<AdsConsentFirstController>();
    controller->consentad_untickpanel = &untick->object();
    controller->consenttad_tickpanel = &tick->object();

    Ref<AdsConsentFirstController> c(controller);
    // The tick box and its label are drawn in the pictures; the buttons lie over them.
    const Layout tickBox{59, 198, 375, 50};
    makeButton(untick, "TickButton", "", tickBox, ui::colors::kClear)->onClick += [c] { if (c) c->On_tickbutton(); };
    makeButton(tick, "UntickButton", "", tickBox, ui::colors::kClear)->onClick += [c] { if (c) c->On_Untickbutton(); };
    // One OK button look on both panels: before the tick it shows disabled.
    const Layout okButton = Layout::anchored({0.5f, 0}, {0, 34}, {250, 60});
    const Color okColour{0.3f, 0.8f, 0.4f, 1};
    ui_style::button(untick, "OKButton", "OK", okButton, okColour)->interactable = false;
    ui_style::button(tick, "OKButton", "OK", okButton, okColour)->onClick += [c] { if (c) c->On_consentokbutton(); };

    // Privacy text: a button opens a scroll view whose text is filled on first opening.
    Button* privacyButton = ui_style::button(canvas, "PrivacyButton", "Privacy Policy",
                                             Layout::anchored({0, 0}, {20, 20}, {260, 60}), kSlate, Icon::None, 26);
    // A dialog over the consent screen, below the banner band; the text wraps at the view's width
    // and the content grows with it, so it scrolls to its end.
    ScrollRect* scroll = makeScrollView(canvas, "PrivacyScrollView", Layout::centered(0, -40, 1000, 560), 2400,
                                        Color{0.98f, 0.98f, 0.98f, 1});
    scroll->object().addComponent<LiesOver>();
    Text* privacyText = makeText(&scroll->content->object(), "PrivacyText", "", Layout::fill(24), 20,
                                 TextAlignment::UpperLeft);
    privacyText->wrap = true;
    auto* fit = scroll->content->object().addComponent<FitHeightToText>();
    fit->text = privacyText;
    fit->padding = 48;
    auto* privacyFill = scroll->object().addComponent<Privacy_PolicyUIText>();
    privacyFill->privacyUI.emplace_back(privacyText);
    Button* close = ui_style::button(canvas, "PrivacyCloseButton", "X", Layout::centered(462, 202, 56, 56),
                                     Color{0.9f, 0.3f, 0.3f, 1}, Icon::None, 28);
    close->object().addComponent<LiesOver>();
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
    // Escape (controller B) closes the privacy text.
    addKeyboardFocus(*canvas, {"PrivacyCloseButton"});
}
