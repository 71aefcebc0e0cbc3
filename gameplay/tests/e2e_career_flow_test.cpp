// From the main menu into level 0 by taps, driven to the finish by the autopilot, paid and
// unlocked, then Next into level 1; and drives into lava and into a hurdle ending on the fail panel.
#include <filesystem>
#include <functional>

#include "engine/io/player_settings.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/flow/level_manager.h"
#include "gameplay/hud/canvas_control.h"
#include "gameplay/vehicle/driven_car.h"
#include "menus/tests/menu_fixture.h"

namespace stunt::test {
namespace {

using engine::Prefs;

constexpr double kFrame = 0.02;
constexpr int kCompletePanel = 3;
constexpr int kFailPanel = 4;

class CareerFlowTest : public MenuTest {
protected:
    // Both settings are written before a test loads the gameplay scene, so that they are in place
    // when it is built.
    void SetUp() override {
        setFrameSeconds(kFrame);
        MenuTest::SetUp();
        engine::PlayerSettings::set("autopilot", "1");
        engine::PlayerSettings::set("courses_dir", kCourses);
    }
    // Taps the button showing `caption`.
    bool tapCaption(const std::string& caption) {
        // A missing button is recorded as a failure but does not end the test here. The null check
        // below guards the click, and the false result lets the caller's ASSERT_TRUE stop the
        // test.
        engine::Button* b = engine::EventSystem::findButtonByCaption(caption);
        EXPECT_NE(b, nullptr) << caption;
        const bool taken = b && engine::EventSystem::clickObject(b->object()) != nullptr;
        step();
        return taken;
    }
    // Replaces the autopilot setting from SetUp before loading, so the car stays where a test puts
    // it. Coins start at 0 and the unlocked level equals the played one, which lets a test show
    // that a failed run changes neither.
    void playWithoutAutopilot(int level) {
        Prefs::setInt("LevelSelected", level);
        Prefs::setInt("LevelUnlocked", level);
        Prefs::setInt("TotalCoins", 0);
        engine::PlayerSettings::set("autopilot", "0");
        engine::Scenes::loadNow(engine::Scenes::buildIndexOf("MySceneMobile"));
        step(2);
    }
    // The first shown course object called `name`.
    static engine::SceneObject* courseObject(const std::string& name) {
        // The scene holds all the courses and shows only the chosen one, so objects of the same
        // name in hidden courses have to be skipped. After the first match the rest are ignored.
        engine::SceneObject* found = nullptr;
        engine::SceneObject::forEachObject([&](engine::SceneObject& o) {
            if (!found && o.name() == name && o.activeInHierarchy()) found = &o;
        });
        return found;
    }
    static LevelManager& manager() { return *LevelManager::m_Instance; }
    static CanvasControl& hud() { return *CanvasControl::instance; }
    // Three parent_path steps lead from this source file through gameplay/tests and gameplay to
    // the root that holds assets, so the path does not depend on the working directory.
    static inline const std::string kCourses =
        (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "courses").string();
};

TEST_F(CareerFlowTest, MenuToFinishOfLevelZeroThenNextIntoLevelOne) {
    // Starting from zero coins and level 0 makes the totals checked below exactly what this one
    // run earned.
    Prefs::setInt("TotalCoins", 0);
    Prefs::setInt("LevelUnlocked", 0);
    openMenu();
    ASSERT_TRUE(click("CareerButton"));
    stepSeconds(1.2);
    ASSERT_TRUE(click("Levels/Level0"));
    ASSERT_TRUE(click("ContinueButton"));
    ASSERT_TRUE(click("ActionButton"));
    ASSERT_TRUE(runUntil([] { auto* s = engine::Scenes::active(); return s && s->name() == "MySceneMobile"; }, 5));
    step(2);
    EXPECT_EQ(LevelManager::m_currentLevel, 0);
    ASSERT_NE(DrivenCar::object(), nullptr);

    ASSERT_TRUE(runUntil([] { return manager().optionNumber == 1; }, 90)) << "the autopilot did not finish level 0";
    const int pickUps = manager().CoinsCounter;
    EXPECT_GT(pickUps, 0);
    // Level 0 pays 750 and each pick-up adds 100 at the finish, so 4 pick-ups would give 1150. The
    // number collected depends on the drive, so it is read from the manager.
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 750 + 100 * pickUps);
    EXPECT_EQ(Prefs::getInt("LevelUnlocked"), 1);
    EXPECT_EQ(manager().m_RewardText->text, "750 Coins");
    EXPECT_EQ(manager().m_RewardText2->text, std::to_string(100 * pickUps));
    EXPECT_TRUE(engine::Log::contains("TotalCoins:" + std::to_string(750 + 100 * pickUps)));

    EXPECT_NE(hud().m_currentPanel, kCompletePanel);  // the panel follows 3 s later
    stepSeconds(3.1);
    EXPECT_EQ(hud().m_currentPanel, kCompletePanel);
    ASSERT_TRUE(tapCaption("NEXT"));
    step(2);
    EXPECT_EQ(Prefs::getInt("LevelSelected"), 1);
    EXPECT_EQ(LevelManager::m_currentLevel, 1);
    EXPECT_EQ(manager().levelCounter->text, "2");
    // The waits in these tests use 1 for finished and 0 for failed; 2 shows that the result of
    // level 0 was not carried into the new level.
    EXPECT_EQ(manager().optionNumber, 2);
}

TEST_F(CareerFlowTest, DrivingIntoLavaFailsTheLevel) {
    playWithoutAutopilot(2);
    engine::SceneObject* lava = courseObject("Fail");
    ASSERT_NE(lava, nullptr);
    engine::SceneObject* car = DrivenCar::object();
    ASSERT_NE(car, nullptr);
    // The car is placed 3 above the lava with its velocity cleared, so it drops onto it instead of
    // carrying on with earlier motion.
    car->transform().setPosition(lava->transform().position() + engine::Vec3{0, 3, 0});
    DrivenCar::body()->setVelocity({});
    ASSERT_TRUE(runUntil([] { return manager().optionNumber == 0; }, 5));
    EXPECT_TRUE(engine::Log::contains("GameOver"));
    // The fail panel comes 1 s after the trigger, so 1.1 s is just past it.
    stepSeconds(1.1);
    EXPECT_EQ(hud().m_currentPanel, kFailPanel);
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 0);
    EXPECT_EQ(Prefs::getInt("LevelUnlocked"), 2);
}

TEST_F(CareerFlowTest, DrivingIntoAHurdleShowsTheCrashThenTheFailPanel) {
    playWithoutAutopilot(4);
    stepSeconds(4);  // past the countdown: the driving controls are up
    engine::SceneObject* hurdle = courseObject("Hurdle 1");
    ASSERT_NE(hurdle, nullptr);
    engine::SceneObject* car = DrivenCar::object();
    ASSERT_NE(car, nullptr);
    // Six metres short of the hurdle, rolling at it.
    const engine::Vec3 along = hurdle->transform().forward();
    // At 8 m/s the six metres take about 0.75 s, well inside the 3 s limit below. The 0.3 lift is
    // added to the hurdle's own height.
    car->transform().setPosition(hurdle->transform().position() - along * 6.0f + engine::Vec3{0, 0.3f, 0});
    car->transform().setRotation(engine::Quat::lookRotation(along, engine::Vec3::up()));
    DrivenCar::body()->setVelocity(along * 8.0f);
    ASSERT_TRUE(runUntil([] { return hud().Crash->object().activeSelf(); }, 3));
    EXPECT_FALSE(hud().m_Panels[0]->activeSelf());
    // A crash first swaps the driving panel for the crash text; the fail panel follows 2 s later.
    stepSeconds(2.1);
    EXPECT_EQ(hud().m_currentPanel, kFailPanel);
}

}  // namespace
}  // namespace stunt::test
