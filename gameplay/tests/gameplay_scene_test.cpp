// The authored gameplay scene: every course is there and wired, and the HUD works by taps.
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/vehicle/driven_car.h"
#include "gameplay/controls/autopilot.h"
#include "gameplay/controls/mobile_input.h"
#include "gameplay/tests/gameplay_scene_fixture.h"
#include "gameplay/triggers/check_point.h"
#include "gameplay/triggers/detection.h"

namespace stunt::test {
namespace {

using engine::SceneObject;

// Level 7 is loaded as a sample from the middle, so a scene that merely left the first or last
// course active would fail.
TEST_F(GameplaySceneTest, EveryLevelHasACourseWithSpawnFinishAndAPathAndOnlyTheChosenOneShows) {
    bootGame();
    startLevel(7);
    ASSERT_EQ(manager().m_level.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const Level& level = manager().m_level[static_cast<std::size_t>(i)];
        ASSERT_TRUE(level.MissionObject);
        EXPECT_EQ(level.MissionObject->activeSelf(), i == 7);
        ASSERT_TRUE(level.Pos);
        EXPECT_NE(level.Pos->name(), "FallbackSpawn") << "the course's own spawn marker";
        bool finish = false;
        // The true argument includes inactive objects. It is needed because 15 of the 16 courses
        // are switched off while their finishes are looked up.
        for (Detection* d : level.MissionObject->getComponentsInChildren<Detection>(true))
            finish = finish || d->object().name() == "Finish";
        EXPECT_EQ(finish, i < 15) << "career courses end in a finish; the arena has none";
    }
    auto* autopilot = manager().getComponent<Autopilot>();
    ASSERT_NE(autopilot, nullptr);
    EXPECT_FALSE(autopilot->enabled()) << "off unless the player setting asks";
    // Only the 15 career levels need a path, and a path needs at least two points to give a
    // direction.
    for (int i = 0; i < 15; ++i) EXPECT_GE(autopilot->paths[static_cast<std::size_t>(i)].size(), 2u) << i;
    EXPECT_FALSE(manager().Skyboxes.empty());
    // Levels count from 0 in code and from 1 on screen, so level 7 reads "8".
    EXPECT_EQ(manager().levelCounter->text, "8");
}

TEST_F(GameplaySceneTest, PauseTwiceByTapsReturnsToTheDrivingHudAndReportsBoth) {
    bootGame();
    startLevel(0);
    // The countdown ends by showing panel 0, the driving HUD. The Pause button lies on that panel,
    // so the tap has to wait for it.
    ASSERT_TRUE(runUntil([] { return hud().m_currentPanel == 0; }, 5.0));
    tap("DrivingPanel/Pause");
    EXPECT_EQ(hud().m_currentPanel, 2);
    EXPECT_TRUE(hud().pause);
    EXPECT_TRUE(engine::Log::contains("GamePaused"));
    // The pause leaves the time scale at 1, so code that runs during it cannot detect it through
    // the time scale.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    tap("PausePanel/Resume");
    EXPECT_EQ(hud().m_currentPanel, 0);
    EXPECT_FALSE(hud().pause);
    EXPECT_TRUE(engine::Log::contains("GameResumed"));
}

// The pause holds the car where it is; resuming gives it back the motion it had (a car paused in a
// jump goes on with the jump), unless it was put somewhere else meanwhile.
TEST_F(GameplaySceneTest, ResumingGivesTheCarBackItsMotionUnlessItWasMoved) {
    setFrameSeconds(0.02);
    bootGame();
    startLevel(0);
    stepSeconds(2.5);
    engine::Rigidbody* body = DrivenCar::body();
    // Both cases run in one scene, one after the other, and GamePauseButton both pauses and
    // resumes.
    for (const bool movedWhilePaused : {false, true}) {
        SCOPED_TRACE(movedWhilePaused ? "moved while paused" : "left alone");
        // The upward 6 and forward 15 imitate a car in mid-jump.
        body->setVelocity({0, 6, 15});
        step(1);
        const engine::Vec3 before = body->velocity();
        hud().GamePauseButton();
        // 50 frames of 0.02 s hold the pause for one second, long enough for gravity or leftover
        // motion to show.
        step(50);
        EXPECT_EQ(body->velocity().z, 0) << "held while paused";
        // Moving the transform 5 m back imitates a reset during the pause. The old motion must not
        // come back at the new place.
        if (movedWhilePaused) body->object().transform().setPosition(body->object().transform().position() + engine::Vec3{0, 0, -5});
        hud().GamePauseButton();
        step(1);
        // A restored velocity would be near 15, far above the limit of 1. The other case allows
        // 0.5 for what one frame of driving changes.
        if (movedWhilePaused) EXPECT_LT(body->velocity().z, 1.0f);
        else EXPECT_NEAR(body->velocity().z, before.z, 0.5f);
        // Two seconds of driving separate the cases, so the second one does not start from the
        // first one's resume.
        stepSeconds(2);
    }
}

// Only the arrows scheme shows the steering buttons; a stored value that is no scheme means arrows.
TEST_F(GameplaySceneTest, StoredControlSchemeChoosesTiltOrButtonsAtTheStart) {
    struct Case { bool stored; int controls; MobileControlMode mode; bool arrows; };
    // The stored 3 shares the Buttons mode with 0 but hides the arrows, so the mode alone does not
    // tell whether they show. The 9 is no scheme and ends like 0.
    const Case cases[] = {{false, 0, MobileControlMode::Buttons, true}, {true, 0, MobileControlMode::Buttons, true},
                          {true, 2, MobileControlMode::Accelerometer, false}, {true, 3, MobileControlMode::Buttons, false},
                          {true, 9, MobileControlMode::Buttons, true}};
    bootGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controls);
        // A missing key differs from a stored 0, so the first case deletes it rather than writing
        // a value.
        if (c.stored) engine::Prefs::setInt("Controls", c.controls); else engine::Prefs::deleteKey("Controls");
        startLevel(0);
        step(2);
        const MobileInput& input = *manager().m_mobInp;
        EXPECT_EQ(input.ControlMode, c.mode);
        EXPECT_EQ(input.Left->activeSelf(), c.arrows);
        EXPECT_EQ(input.Right->activeSelf(), c.arrows);
    }
}

TEST_F(GameplaySceneTest, AutopilotIsSwitchedOnByThePlayerSetting) {
    // Settings are passed as text, and they go in at boot, before the scene that reads them is
    // loaded.
    bootGame({{"autopilot", "1"}});
    startLevel(0);
    EXPECT_TRUE(must(manager().getComponent<Autopilot>())->enabled());
}

}  // namespace
}  // namespace stunt::test
