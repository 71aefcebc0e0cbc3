/*
 * Walks the game through a fixed list of stops on the running engine, and lints whatever is on
 * screen after each one. A stop either loads a scene or works on what the stop before it left
 * behind, so moving or removing one can change what later ones check. Stops call the menu and HUD
 * handlers or switch authored objects on, then run simulated frames so the interface can come to
 * rest. The engine must be booted and the game's content registered beforehand.
 */
#include "app/layout_tour.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/io/files.h"
#include "engine/io/prefs.h"
#include "engine/ui/layout_lint.h"
#include "sdk/marqel_ads.h"
#include "gameplay/hud/canvas_control.h"
#include "gameplay/hud/hud_message.h"
#include "menus/daily_reward_script.h"
#include "menus/main_menu_script.h"
#include "platform/dailyrewards/daily_rewards.h"
#include "platform/adnetworks/ad_networks.h"
#include "promo/native_ad_panel.h"
#include "startup/ads_consent_first_controller.h"
#include "startup/privacypolicy.h"

using namespace engine;

namespace {

constexpr double kStep = 0.02;

// Turns seconds into a whole number of 0.02 s frames. The added half rounds to the nearest frame,
// so a quotient just below a whole number loses none: 0.2 s gives 10 frames and 5 s gives 250. The
// frame count, not the zero seconds, ends the run.
void settle(double seconds) { Engine::run(0, static_cast<long>(seconds / kStep + 0.5), kStep); }

// Gives null when no object of the type exists. The stops test for that, so a missing script
// leaves the screen as it was and the stop is still linted.
template <class T>
T* first() {
    auto all = SceneObject::findObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
}

// Shows an authored object by its path below an active root ("Canvas/Panel/Child").
void show(const std::string& path, bool visible = true) {
    // "A/B/C" finds root A and then its child "B/C"; a path without a slash means the root itself.
    // When either lookup fails nothing is switched.
    const auto slash = path.find('/');
    SceneObject* root = SceneObject::find(path.substr(0, slash));
    SceneObject* o = root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
    if (o) o->setActive(visible);
}

// The promoted apps' icons in the cache and their addresses in the promotion list, as on a device
// that was online once: the icons then show offline too, so their places are checked.
std::vector<std::string>& seededIcons() {
    // A static inside the function is built on first use, so it does not depend on the order in
    // which globals are initialised.
    static std::vector<std::string> addresses;
    return addresses;
}
// Empties the list when the process state is reset; otherwise a second tour in one process would
// append the same icons again.
const OnProcessReset kForgetSeededIcons{[] { seededIcons().clear(); }};

// Needs a booted engine, because both the assets folder and the persistent-data folder come from
// it.
void seedIconCache() {
    std::error_code ec;
    const std::filesystem::path icons = std::filesystem::path(Engine::config().assetsDir) / "backend/promo/icons";
    // The error code keeps a missing icons folder from throwing: the loop then has no entries and
    // the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(icons, ec)) {
        // Icons already in the cache are kept, and their addresses are still listed below.
        std::filesystem::copy_file(entry.path(), std::filesystem::path(Files::persistentDataPath()) / entry.path().filename(),
                                   std::filesystem::copy_options::skip_existing, ec);
        seededIcons().push_back("http://127.0.0.1:8642/promo/icons/" + entry.path().filename().string());
    }
}

void load(const std::string& scene, double seconds) {
    // The list is handed over before the scene loads, so that scripts starting with the scene
    // already find it.
    ZebAdSdk::MarqelAds::arlist = seededIcons();
    Scenes::load(scene);
    settle(seconds);
}

// The menu as a player sees it after closing the greeting the menu opened by itself.
void openMenu() {
    load("MyMainMenu", 5);
    show("MainMenuCanvas/DailyRewardPanel", false);
    show("MainMenuCanvas/WelcomePanel", false);
    show("MainMenuCanvas/RatePanel", false);
    settle(0.2);
}

// Runs the action on the menu script and then lets the panels settle. The frames run even when
// there is no menu script.
void menu(const std::function<void(MainMenuScript&)>& action, double seconds = 2) {
    if (MainMenuScript* m = first<MainMenuScript>()) action(*m);
    settle(seconds);
}

// The HUD counterpart of menu(): it needs a driving scene left by an earlier drive(), and without
// a HUD it only passes 1.5 s.
void hud(const std::function<void(CanvasControl&)>& action) {
    if (CanvasControl* c = CanvasControl::instance.get()) action(*c);
    settle(1.5);
}

// Both arguments are stored as preferences before the load, since the driving scene takes its
// level from there. Levels count from 0, and controls is an index into the schemes listed in
// tour().
void drive(int level, int controls) {
    Prefs::setInt("LevelSelected", level);
    Prefs::setInt("Controls", controls);
    NativeAdTest::native_Start = true;  // the panels' house content, as after an online start
    load("MySceneMobile", 5);
}

// One lint target: the name starts each of its finding lines, and build brings the screen into the
// state to be checked.
struct Stop {
    std::string name;
    std::function<void()> build;
};

// Only builds the list; no scene is touched until runLayoutTour calls each build in order.
std::vector<Stop> tour() {
    std::vector<Stop> stops = {
        {"consent", [] { load("ConsentScene", 2); }},
        {"consent, ticked",
         [] {
             // Works on the consent scene the previous stop loaded, which is why this stop has no
             // load of its own.
             if (auto* c = first<AdsConsentFirstController>()) c->On_tickbutton();
             settle(0.5);
         }},
        {"privacy text",
         [] {
             if (auto* p = first<privacypolicy>()) p->OnPrivacyButtonClicked();
             settle(1);
         }},
        {"splash",
         [] {
             Prefs::setInt("ConsentAd", 1);
             load("SplashScene", 2);
         }},
        {"new-game popup",
         [] {
             load("SplashScene", 1);
             show("SplashCanvas/NativePopup");
             settle(0.2);
         }},
        {"main menu",
         [] {
             NativeAdTest::native_Start = true;
             openMenu();
             show("MainMenuCanvas/MainPanel/DailyRewardButton");  // as when daily rewards are on
             settle(0.2);
         }},
        {"welcome", [] { show("MainMenuCanvas/WelcomePanel"); settle(0.5); }},
        {"rate",
         [] {
             // The welcome panel is still up from the stop before and would otherwise be linted
             // together with this one.
             show("MainMenuCanvas/WelcomePanel", false);
             show("MainMenuCanvas/RatePanel");
             settle(0.5);
         }},
        {"daily rewards",
         [] {
             show("MainMenuCanvas/RatePanel", false);
             if (auto* d = first<DailyRewardScript>()) d->OnDailyRewardButtonClicked();
             settle(1);
         }},
        {"daily rewards, claimed",
         [] {
             if (auto* d = first<platform::DailyRewards>()) d->claim();
             settle(0.5);
         }},
        {"settings",
         [] {
             // Reloads the menu, so the daily reward panel of the stops above is gone before the
             // settings open.
             openMenu();
             menu([](MainMenuScript& m) { m.SettingButton(); });
         }},
        {"settings, withdraw question", [] { show("MainMenuCanvas/WithdrawDialog"); settle(0.5); }},
        {"level panel",
         [] {
             openMenu();
             menu([](MainMenuScript& m) {
                 // The mode is set first because the start button's handler runs right after it
                 // and must find career mode chosen.
                 m.m_currentMode = MainMenuScript::ModeSelect::CareerMode;
                 m.MainStartBtn();
             });
         }},
        {"car panel", [] { menu([](MainMenuScript& m) { m.Play(); }); }},
        {"car panel, a car to buy", [] { menu([](MainMenuScript& m) { m.CarNext(); }, 1); }},
        {"exit question",
         [] {
             openMenu();
             menu([](MainMenuScript& m) { m.ExitBtn(); });
         }},
    };
    const char* schemes[] = {"arrows", "wheel", "tilt", "pads"};
    // The lambda copies the scheme number. A reference would dangle, since the stops run after
    // this loop has ended.
    for (int scheme = 0; scheme < 4; ++scheme)
        stops.push_back({std::string("HUD, ") + schemes[scheme], [scheme] { drive(0, scheme); }});
    // Pauses the run left by the last HUD stop, the one with "pads".
    stops.push_back({"pause", [] { hud([](CanvasControl& c) { c.GamePauseButton(); }); }});
    stops.push_back({"level complete",
                     [] {
                         // Starts a new run, because the previous stop left the game paused. The
                         // failed stop below then switches the channel of this same run from 3 to
                         // 4.
                         drive(0, 0);
                         hud([](CanvasControl& c) { c.ChangtoSpecficChannel(3); });
                     }});
    stops.push_back({"level failed", [] { hud([](CanvasControl& c) { c.ChangtoSpecficChannel(4); }); }});
    stops.push_back({"free drive", [] { drive(MainMenuScript::kFreeDriveLevel, 0); }});
    // The first seconds of a run with a keyboard: the keys card, and a message line (the camera's name).
    stops.push_back({"free drive, keys hint and a message",
                     [] {
                         drive(MainMenuScript::kFreeDriveLevel, 0);
                         show("GameplayCanvas/KeysHint");
                         HudMessage::show("Camera: behind the car");
                         settle(0.2);
                     }});
    stops.push_back({"GIF house ad",
                     [] {
                         openMenu();
                         // Additive loading keeps the menu loaded beneath the ad, so both are
                         // present when the check runs.
                         Scenes::load("GifAdScene", LoadMode::Additive);
                         settle(2);
                     }});
    stops.push_back({"full-screen house ad",
                     [] {
                         openMenu();
                         Scenes::load("FullScreenAdScene", LoadMode::Additive);
                         settle(2);
                     }});
    return stops;
}

}  // namespace

int runLayoutTour(std::ostream& out) {
    seedIconCache();
    LayoutLintOptions options;
    // Findings on the canvas named "Banners" are left out of the report and the count.
    options.ignoredCanvases = {"Banners"};
    int findings = 0, screens = 0;
    for (const Stop& stop : tour()) {
        // The build must finish before the check, which looks at the engine's current state rather
        // than at the stop.
        stop.build();
        ++screens;
        for (const std::string& line : LayoutLint::check(options)) {
            out << stop.name << ": " << line << "\n";
            ++findings;
        }
    }
    out << "Layout: " << screens << " screens and panels at " << Application::screenWidth() << "x"
        << Application::screenHeight() << ", " << findings << " findings" << std::endl;
    return findings;
}
