/*
 * Builds the least scene in which level flow can run, without course files or a driveable car.
 * SetUp registers it under the game's scene name, so the HUD buttons that load scenes by name find
 * it, and play() stores the choices, loads it and waits out the countdown. Tests then make
 * triggers and call their handlers directly with the car's collider, and read the outcome from the
 * HUD, the stored values, the log and the analytics events. Each load builds new objects, so
 * references taken before another play() must not be used after it.
 */
#pragma once
// A small gameplay scene for the level-flow rules: a level manager with 16 empty courses, the HUD
// with its five panels, three lights and the beep, and a stand-in car on the player's layer.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/ui_builders.h"
#include "gameplay/flow/level_manager.h"
#include "gameplay/hud/canvas_control.h"
#include "gameplay/triggers/detection.h"
#include "gameplay/triggers/player_identity.h"
#include "platform/analytics/analytics_recorder.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {

class LevelFlowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        // Emptied after boot, so that analyticsCount sees only what the test itself causes.
        platform::AnalyticsRecorder::clear();
        engine::Scenes::clearBuildList();
        // The menu is an empty scene: tests only check by name that it became the active one.
        engine::Scenes::addToBuild("MyMainMenu", [](engine::Scene&) {});
        engine::Scenes::addToBuild("MySceneMobile", [](engine::Scene& s) { buildScene(s); });
    }

    // Loads the scene with these stored choices and runs it past the countdown (or only its first
    // frame).
    void play(int levelSelected, int levelUnlocked = 0, bool pastCountdown = true) {
        engine::Prefs::setInt("LevelSelected", levelSelected);
        engine::Prefs::setInt("LevelUnlocked", levelUnlocked);
        engine::Scenes::loadNow(engine::Scenes::buildIndexOf("MySceneMobile"));
        step(1);
        // The countdown takes 3.6 s, so 4 s leaves the driving HUD showing.
        if (pastCountdown) stepSeconds(4.0);
    }

    static void buildScene(engine::Scene& s) {
        using namespace engine::ui;
        engine::Canvas* canvas = makeCanvas(s, "HUD");
        auto* hud = canvas->object().addComponent<CanvasControl>();
        // The order gives the panel numbers that tests compare with m_currentPanel: 0 driving
        // controls, 1 countdown, 2 pause, 3 complete, 4 fail.
        for (const char* name : {"Controls", "Start", "Pause", "Complete", "Fail"}) {
            engine::Image* panel = makePanel(canvas, name);
            // The list is still empty only for the first panel, so that one starts active and the
            // other four hidden.
            panel->object().setActive(hud->m_Panels.empty());
            hud->m_Panels.emplace_back(&panel->object());
        }
        // The lights hang under the countdown panel, in the order in which the beeps light them.
        for (int i = 0; i < 3; ++i)
            hud->Lights.emplace_back(makePanel(hud->m_Panels[1].get(), "Light" + std::to_string(i)));
        hud->Crash = makeText(hud->m_Panels[0].get(), "Crash", "Crashed", Layout::fill());
        hud->Crash->object().setActive(false);
        hud->CDsource = canvas->object().addComponent<engine::AudioSource>();

        engine::SceneObject* managerObject = s.createObject("LevelManager");
        auto* manager = managerObject->addComponent<LevelManager>();
        // The references are wired by hand here, before the first frame runs.
        manager->m_canCon = hud;
        manager->m_RewardText = makeText(hud->m_Panels[3].get(), "Reward", "", Layout::fill());
        manager->m_RewardText2 = makeText(hud->m_Panels[3].get(), "Reward2", "", Layout::fill());
        manager->CoinPocket = makeText(hud->m_Panels[0].get(), "CoinPocket", "", Layout::fill());
        manager->levelCounter = makeText(hud->m_Panels[0].get(), "LevelCounter", "", Layout::fill());
        manager->m_coinSound = managerObject->addComponent<engine::AudioSource>();
        for (int i = 0; i < 16; ++i) {
            Level level;
            engine::SceneObject* course = s.createObject("Course" + std::to_string(i));
            // Courses start hidden, so the one found active later was switched on by the level
            // manager.
            course->setActive(false);
            level.MissionObject = course;
            level.Pos = engine::SceneObject::create("Spawn", course);
            manager->m_level.push_back(level);
        }
        engine::SceneObject* car = s.createObject("Car");
        // Triggers react to the car's layer, so without this line carCollider() would set nothing
        // off.
        car->setLayer(kPlayerLayer);
        car->setTag(kPlayerTag);
        car->addComponent<engine::BoxCollider>();
    }

    static LevelManager& manager() { return *LevelManager::m_Instance; }
    static CanvasControl& hud() { return *CanvasControl::instance; }
    // The car is looked up afresh on each call because every load makes a new one.
    static engine::Collider& carCollider() {
        return *engine::SceneObject::find("Car")->getComponent<engine::Collider>();
    }
    // A course trigger of the current level: named `name`, tagged `tag`.
    static Detection& trigger(const std::string& name, const std::string& tag = "Untagged") {
        // The parent is course 0 whichever level is played. That course may be inactive, which
        // does not matter to handlers called directly.
        engine::SceneObject* o = engine::SceneObject::create(name, manager().m_level[0].MissionObject.get());
        o->setTag(tag);
        o->addComponent<engine::BoxCollider>()->setTrigger(true);
        return *o->addComponent<Detection>();
    }
    static int coins() { return engine::Prefs::getInt("TotalCoins"); }
    // Counts exact name matches since the last clear(). The names carry the level number, as in
    // "level_failed_Fail_1".
    static int analyticsCount(const std::string& name) {
        int n = 0;
        for (const auto& e : platform::AnalyticsRecorder::events()) n += e.name == name ? 1 : 0;
        return n;
    }
};

}  // namespace stunt::test
