/*
 * Boots an engine, registers the game's scenes and loads "MySceneMobile" for a chosen level and
 * car. Call bootGame first, then startLevel, and only then manager() or hud(), which dereference
 * the singletons of the loaded scene.
 */
#pragma once
// The authored gameplay scene on a booted engine, with the game's build list and the shipped
// courses.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "assets/scenes/game_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input_script.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "engine/ui/event_system.h"
#include "gameplay/flow/level_manager.h"
#include "gameplay/hud/canvas_control.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {

// Three parent_path calls climb from this header through tests and gameplay to the root that holds
// assets.
inline const std::string kSourceCourses =
    (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "courses").string();

class GameplaySceneTest : public EngineTest {
protected:
    void bootGame(std::map<std::string, std::string> settings = {}) {
        engine::EngineConfig config;
        config.settings = std::move(settings);
        // emplace leaves an existing key alone, so a test that passes its own courses_dir keeps
        // it.
        config.settings.emplace("courses_dir", kSourceCourses);
        boot(config);
        engine::Scenes::clearBuildList();
        registerGameScenes();
        engine::EventSystem::reset();
    }
    void startLevel(int level, int car = 0) {
        // Both choices are stored before the load because the scene picks its level from them as
        // it starts.
        engine::Prefs::setInt("LevelSelected", level);
        engine::Prefs::setInt("CarSelected", car);
        engine::Scenes::loadNow(engine::Scenes::buildIndexOf("MySceneMobile"));
        step(1);
    }
    // Clicks the object at `path` during the next frame, as a tap would.
    void tap(const std::string& path) {
        // ASSERT_TRUE returns from tap alone on failure; the calling test carries on.
        ASSERT_TRUE(engine::InputScript::loadText("at 0 click " + path));
        step(1);
        EXPECT_TRUE(engine::Log::contains("Input script: click " + path)) << path;
    }
    static LevelManager& manager() { return *LevelManager::m_Instance; }
    static CanvasControl& hud() { return *CanvasControl::instance; }
};

}  // namespace stunt::test
