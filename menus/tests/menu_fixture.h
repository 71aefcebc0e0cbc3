#pragma once
// The authored main menu on a booted engine, driven through its buttons.
#include <gtest/gtest.h>

#include <string>

#include "assets/scenes/game_scenes.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "menus/main_menu_script.h"
#include "sdk/a_game_utils.h"
#include "sdk/marqel_ads.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {

class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        ZebAdSdk::AGameUtils::loadBuildSettings();
        engine::Scenes::clearBuildList();
        registerGameScenes();
        engine::EventSystem::reset();
        setSwitches(false, false, false);
    }
    static void setSwitches(bool welcome, bool rating, bool daily) {
        ZebAdSdk::MarqelAds::AD_WellcomeRewardFlag = welcome;
        ZebAdSdk::MarqelAds::RatePanelMainD = rating;
        ZebAdSdk::MarqelAds::AD_DailyRewardFlag = daily;
    }

    // Loads the menu and waits out the entrance so every main button is in place.
    MainMenuScript& openMenu() {
        engine::Scenes::loadNow(4);
        stepSeconds(2.5);
        auto* m = engine::SceneObject::findObjectOfType<MainMenuScript>();
        EXPECT_NE(m, nullptr);
        return *m;
    }

public:
    // Any object of the loaded scenes, shown or not: "Name", or "Name/Child/..." below the first
    // object called Name.
    static engine::SceneObject* object(const std::string& path) {
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        engine::SceneObject* found = nullptr;
        engine::SceneObject::forEachObject([&](engine::SceneObject& o) {
            if (!found && o.name() == first) found = &o;
        });
        if (found && slash != std::string::npos) found = found->findChild(path.substr(slash + 1));
        return found;
    }

    // Clicks the named button through the hit test; false when nothing took the click.
    bool click(const std::string& name) {
        engine::SceneObject* o = object(name);
        EXPECT_NE(o, nullptr) << name;
        const bool taken = o && engine::EventSystem::clickObject(*o) != nullptr;
        step();
        return taken;
    }

    static bool shown(const std::string& name) {
        engine::SceneObject* o = object(name);
        return o && o->activeInHierarchy();
    }
};

}  // namespace stunt::test
