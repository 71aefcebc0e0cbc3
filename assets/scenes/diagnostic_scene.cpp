// A diagnostic screen for test builds: each button shows one configuration value.
#include "assets/scenes/game_scenes.h"
#include "engine/core/scene.h"
#include "assets/scenes/click_sound.h"
#include "engine/ui/ui_builders.h"
#include "startup/ads_start.h"

using namespace engine;
using namespace engine::ui;

void buildDiagnosticScene(Scene& scene) {
    Canvas* canvas = makeCanvas(scene, "AdsStartCanvas");
    makePanel(canvas, "Background", Layout::fill(), Color{0.1f, 0.1f, 0.12f, 1});
    Text* main = makeText(canvas, "MainText", "", Layout::anchored({0.5f, 1}, {0, -40}, {1200, 80}), 30,
                          TextAlignment::MiddleCenter, Color{1, 1, 1, 1});
    auto* ads = canvas->object().addComponent<AdsStart>();
    ads->maintext = main;
    Ref<AdsStart> a(ads);

    // Each row pairs a button with an AdsStart method, so adding a value to the screen takes one
    // more row and no new handler.
    struct Entry {
        const char* name;
        const char* caption;
        void (AdsStart::*action)();
    };
    const Entry entries[] = {
        {"MovieButton", "Play movie", &AdsStart::showmovie},
        {"NextLevelButton", "Next scene", &AdsStart::levelload},
        {"PackagesButton", "Promoted app", &AdsStart::printpackages},
        {"BundleButton", "Bundle id", &AdsStart::get_bundleindetifier},
        {"DomainButton", "Developer", &AdsStart::get_domainname},
        {"SiteButton", "Global address", &AdsStart::get_siteurl},
    };
    // Rows step down by 85 from 180, giving 180, 95, 10, -75, -160 and -245; at a height of 70
    // that leaves gaps of 15.
    float y = 180;
    for (const Entry& e : entries) {
        // Copied out because the handler runs long after this function's table is gone; capturing
        // e by reference would dangle.
        auto action = e.action;
        makeButton(canvas, e.name, e.caption, Layout::centered(0, y, 420, 70))->onClick += [a, action] {
            if (AdsStart* s = a.get()) (s->*action)();
        };
        y -= 85;
    }
    // Comes after the loop so that the buttons made there exist to be found.
    addClickSound(canvas->object());
}
