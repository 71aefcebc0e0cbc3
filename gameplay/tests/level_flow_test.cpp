// Level start, rewards and unlocks, the end-of-level latches and the HUD's flow buttons.
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/collision.h"
#include "gameplay/controls/mobile_input.h"
#include "gameplay/tests/level_flow_fixture.h"
#include "gameplay/triggers/hurdle_failed.h"

namespace stunt::test {
namespace {

using engine::Prefs;

// One stored choice and its outcome. When stored is false, storedAfter is not compared; the test
// checks that the key is still missing instead.
struct StoredLevelCase {
    bool stored;
    int value;
    int played;
    const char* counter;
    int storedAfter;
};

// Too high a level is clamped and written back: 20 plays 15 and stores 15. A negative one plays
// level 0 but stays stored as it was, so -4 remains -4.
TEST_F(LevelFlowTest, StoredLevelChoosesTheCourseAndClampsAbove15) {
    for (const StoredLevelCase& c : std::vector<StoredLevelCase>{
             {true, 20, 15, "16", 15}, {false, 0, 0, "1", -1}, {true, 3, 3, "4", 3}, {true, -4, 0, "1", -4}}) {
        SCOPED_TRACE(c.value);
        play(c.value, 0, false);
        // play() always stores a level, so the case without one deletes the key and loads the
        // scene a second time.
        if (!c.stored) {
            Prefs::deleteKey("LevelSelected");
            engine::Scenes::loadNow(engine::Scenes::buildIndexOf("MySceneMobile"));
            step(1);
            EXPECT_EQ(Prefs::getInt("CarSelected"), 0);
        }
        EXPECT_EQ(LevelManager::m_currentLevel, c.played);
        EXPECT_EQ(manager().levelCounter->text, c.counter);
        EXPECT_TRUE(manager().m_level[static_cast<std::size_t>(c.played)].MissionObject->activeSelf());
        // Looks at one course that must stay hidden: course 1 when level 0 plays, otherwise course
        // 0.
        EXPECT_FALSE(manager().m_level[c.played == 0 ? 1u : 0u].MissionObject->activeSelf());
        if (c.stored) {
            EXPECT_EQ(Prefs::getInt("LevelSelected"), c.storedAfter);
        } else {
            EXPECT_FALSE(Prefs::hasKey("LevelSelected"));
        }
    }
}

// coinsAdded is (level + 1) x 750 plus 100 for each pick-up: level 2 with 3 pick-ups gives 2250 +
// 300 = 2550.
struct RewardCase {
    int level, pickUps, unlockedBefore, unlockedAfter, coinsAdded;
};

// A finish raises the unlocked level to level + 1 but never lowers it: after level 2, a stored 2
// becomes 3, while 3 and 5 stay.
TEST_F(LevelFlowTest, FinishPaysLevelAndPickUpRewardsAndUnlocksOnlyTheHighestLevel) {
    for (const RewardCase& c : std::vector<RewardCase>{
             {2, 3, 2, 3, 2550}, {2, 3, 3, 3, 2550}, {2, 0, 5, 5, 2250}, {0, 0, 0, 1, 750}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " unlocked " << c.unlockedBefore);
        Prefs::setInt("TotalCoins", 100);
        play(c.level, c.unlockedBefore);
        // Every pick-up gets its own trigger because a trigger counts only once.
        for (int i = 0; i < c.pickUps; ++i) trigger("Coin", "coin").onTriggerEnter(carCollider());
        EXPECT_EQ(manager().CoinPocket->text, c.pickUps ? std::to_string(c.pickUps * 100) : "")
            << "the counter shows what the complete panel pays for them";
        EXPECT_EQ(coins(), 100) << "career pick-ups pay only at the finish";
        trigger("Finish").onTriggerEnter(carCollider());
        // The coins are paid in the trigger call itself, although the panel comes later.
        EXPECT_EQ(coins(), 100 + c.coinsAdded);
        EXPECT_EQ(manager().m_RewardText->text, std::to_string(c.level * 750 + 750) + " Coins");
        EXPECT_EQ(manager().m_RewardText2->text, std::to_string(c.pickUps * 100));
        EXPECT_EQ(Prefs::getInt("LevelUnlocked"), c.unlockedAfter);
        EXPECT_TRUE(engine::Log::contains("TotalCoins:" + std::to_string(100 + c.coinsAdded)));
        // The checks at 2.9 s and 3.1 s bracket the 3 s delay of the complete panel.
        stepSeconds(2.9);
        EXPECT_NE(hud().m_currentPanel, 3);
        stepSeconds(0.2);
        EXPECT_EQ(hud().m_currentPanel, 3);
        EXPECT_EQ(analyticsCount("level_completed_Success_" + std::to_string(c.level)), 1);
        // Without this the next case would add to the same counts, as level 2 appears three times.
        platform::AnalyticsRecorder::clear();
    }
}

// In level 15 a pick-up pays 1 coin at once. A finish there still pays 15 x 750 + 750 = 12000,
// plus 100 for the pick-up already counted.
TEST_F(LevelFlowTest, PickUpsInTheFreeDriveLevelPayAtOnceAndHideThemselves) {
    play(15);
    Detection& coin = trigger("Coin", "coin");
    coin.onTriggerEnter(carCollider());
    EXPECT_EQ(coins(), 1);
    EXPECT_FALSE(coin.object().activeSelf());
    EXPECT_EQ(manager().m_coinSound->playCount(), 1);
    trigger("Finish").onTriggerEnter(carCollider());
    EXPECT_EQ(coins(), 1 + 12000 + 100);
}

// The latch belongs to each trigger, not to the level, so a new pick-up still counts after the
// finish has paid.
TEST_F(LevelFlowTest, OnlyTheCarsLayerSetsOffTriggersAndEachTriggerLatches) {
    play(0);
    engine::SceneObject* stranger = engine::SceneObject::create("Stranger");
    auto* strangerCollider = stranger->addComponent<engine::BoxCollider>();
    Detection& finish = trigger("Finish");
    finish.onTriggerEnter(*strangerCollider);
    EXPECT_FALSE(finish.GameCompleted);
    finish.onTriggerEnter(carCollider());
    finish.onTriggerEnter(carCollider());
    EXPECT_EQ(coins(), 750) << "a finish pays once";
    Detection& coinAfterFinish = trigger("Coin", "coin");
    coinAfterFinish.onTriggerEnter(carCollider());
    EXPECT_EQ(manager().CoinsCounter, 1) << "a pick-up latches on its own trigger only";
}

TEST_F(LevelFlowTest, FailTriggerShowsTheFailPanelAfterOneSecondButNotOverTheCompletePanel) {
    play(1);
    Detection& fail = trigger("Fail");
    fail.onTriggerEnter(carCollider());
    EXPECT_TRUE(engine::Log::contains("GameOver"));
    // 0.9 s and 1.1 s bracket the one-second delay of the fail panel.
    stepSeconds(0.9);
    EXPECT_NE(hud().m_currentPanel, 4);
    stepSeconds(0.2);
    EXPECT_EQ(hud().m_currentPanel, 4);
    EXPECT_TRUE(engine::Log::contains("fail"));
    EXPECT_EQ(analyticsCount("level_failed_Fail_1"), 1);

    // The second half starts a new run, since the first has already ended in a fail.
    play(1);
    trigger("Finish").onTriggerEnter(carCollider());
    stepSeconds(3.1);
    ASSERT_EQ(hud().m_currentPanel, 3);
    Detection& lateFail = trigger("Fail");
    lateFail.onTriggerEnter(carCollider());
    // With the complete panel up, the trigger does not even latch, so no delayed fail is left
    // waiting.
    EXPECT_FALSE(lateFail.GameFailed);
    stepSeconds(1.5);
    EXPECT_EQ(hud().m_currentPanel, 3);
}

// The fail comes 0.5 s after the finish, inside its 3 s wait. The fail panel is due at 1.5 s, and
// when the finish's own wait ends at 3 s it reports a fail instead of a success. The coins, 4 x
// 750 + 750 = 3750, and the unlock were granted at the finish and stay.
TEST_F(LevelFlowTest, FailBetweenFinishAndCompletePanelShowsFailTwiceAndKeepsTheRewards) {
    play(4, 4);
    trigger("Finish").onTriggerEnter(carCollider());
    stepSeconds(0.5);
    trigger("Fail").onTriggerEnter(carCollider());
    // Runs to 3.5 s after the finish, past both delays.
    stepSeconds(3.0);
    EXPECT_EQ(hud().m_currentPanel, 4);
    EXPECT_EQ(analyticsCount("level_failed_Fail_4"), 2);
    EXPECT_EQ(analyticsCount("level_completed_Success_4"), 0);
    EXPECT_EQ(coins(), 3750);
    EXPECT_EQ(Prefs::getInt("LevelUnlocked"), 5);
}

// Three bumps against one hurdle report one fail, while a second hurdle reports its own even
// though the fail panel is already up.
TEST_F(LevelFlowTest, HurdlesLatchOneByOneAndShowTheCrashAtOnce) {
    play(0);
    auto makeHurdle = [](const char* name) -> HurdleFailed& {
        engine::SceneObject* o = engine::SceneObject::create(name);
        o->setTag("Hurdle");
        o->addComponent<engine::BoxCollider>();
        return *o->addComponent<HurdleFailed>();
    };
    HurdleFailed& first = makeHurdle("Hurdle1");
    HurdleFailed& second = makeHurdle("Hurdle2");
    engine::Collision bump;
    // The hurdle is told what hit it through this field, so it has to be the car's collider.
    bump.collider = &carCollider();
    for (int i = 0; i < 3; ++i) first.onCollisionEnter(bump);
    EXPECT_FALSE(hud().m_Panels[0]->activeSelf());
    // activeSelf reads an object's own flag. The crash text counts as active here although its
    // parent in this scene is the hidden panel 0.
    EXPECT_TRUE(hud().Crash->object().activeSelf());
    stepSeconds(2.1);
    EXPECT_EQ(hud().m_currentPanel, 4);
    EXPECT_EQ(analyticsCount("level_failed_Fail_0"), 1);
    second.onCollisionEnter(bump);
    stepSeconds(2.1);
    EXPECT_EQ(analyticsCount("level_failed_Fail_0"), 2);
}

TEST_F(LevelFlowTest, CountdownBeepsLouderAndShowsTheDrivingHudAfter3point6Seconds) {
    // Short frames keep the measured times within the 0.02 s tolerance, which is two frames.
    setFrameSeconds(0.01);
    play(0, 0, false);
    engine::AudioSource& beep = *hud().CDsource;
    std::vector<float> volumes;
    std::vector<double> lightTimes;
    int lastCount = 0;
    // 400 frames are 4 s, more than the countdown's 3.6 s, so a countdown that never ends fails
    // the test rather than hanging it.
    for (int i = 0; i < 400 && hud().m_currentPanel != 0; ++i) {
        // A change in the play count marks a new beep. Volume, time and lights are read in that
        // same frame, before the next step can alter them.
        if (beep.playCount() != lastCount) {
            lastCount = beep.playCount();
            volumes.push_back(beep.volume);
            lightTimes.push_back(engine::Time::time());
            int lit = 0;
            for (const auto& light : hud().Lights) lit += light->object().activeSelf() ? 1 : 0;
            EXPECT_EQ(lit, 1);
            // The volume was just added, so size - 1 is the number of this beep, and the light
            // with the same number must be lit.
            EXPECT_TRUE(hud().Lights[volumes.size() - 1]->object().activeSelf());
            EXPECT_EQ(hud().m_currentPanel, 1);
        }
        step(1);
    }
    EXPECT_EQ(volumes, (std::vector<float>{0.2f, 0.4f, 1.0f}));
    ASSERT_EQ(lightTimes.size(), 3u);
    EXPECT_NEAR(lightTimes[1] - lightTimes[0], 1.2, 0.02);
    EXPECT_NEAR(lightTimes[2] - lightTimes[0], 2.4, 0.02);
    // The loop ended on the frame that showed panel 0, so the current time is the end of the
    // countdown: three intervals of 1.2 s after the first beep.
    EXPECT_NEAR(engine::Time::time() - lightTimes[0], 3.6, 0.02);
    EXPECT_EQ(hud().m_currentPanel, 0);
    for (const auto& light : hud().Lights) EXPECT_FALSE(light->object().activeSelf());
}

struct NextCase {
    int level;
    const char* scene;
    int storedAfter;
};

// Level 14 is the last career level and 15 is free drive, so neither has a following level. Both
// go to the menu and leave the stored level as it was.
TEST_F(LevelFlowTest, NextPlaysTheFollowingLevelOrReturnsToTheMenuAfter14And15) {
    for (const NextCase& c : std::vector<NextCase>{{3, "MySceneMobile", 4}, {14, "MyMainMenu", 14}, {15, "MyMainMenu", 15}}) {
        SCOPED_TRACE(c.level);
        play(c.level);
        // Drops what play() recorded, so only the button's own event is counted.
        platform::AnalyticsRecorder::clear();
        hud().NextButton();
        step(2);
        EXPECT_EQ(engine::Scenes::active()->name(), c.scene);
        EXPECT_EQ(Prefs::getInt("LevelSelected"), c.storedAfter);
        // The event names the level about to start, not the one just left: after level 3 it ends
        // in 4.
        EXPECT_EQ(analyticsCount("level_started_NextButton_" + std::to_string(c.storedAfter)),
                  c.level < 14 ? 1 : 0);
        if (c.level < 14) {
            EXPECT_EQ(LevelManager::m_currentLevel, c.storedAfter);
        }
    }
}

TEST_F(LevelFlowTest, HomeAndRestartRestoreTimeScaleAndReport) {
    play(2);
    // Any value other than 1 would do; it shows that the button itself resets the scale, before
    // another frame runs.
    engine::Time::setTimeScale(0.65f);
    hud().RestartButton();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    step(2);
    EXPECT_EQ(engine::Scenes::active()->name(), "MySceneMobile");
    EXPECT_EQ(analyticsCount("level_started_RestartButton_2"), 1);
    // The restarted scene has a new HUD, which hud() fetches again here.
    hud().HomeButton();
    step(2);
    EXPECT_EQ(engine::Scenes::active()->name(), "MyMainMenu");
    // Leaving for the menu is also reported as a level start, told apart by the button's name.
    EXPECT_EQ(analyticsCount("level_started_HomeButton_2"), 1);
    EXPECT_FALSE(LevelManager::m_Instance) << "the manager went with its scene";
}

TEST_F(LevelFlowTest, ControlSchemeButtonsSwitchTheSteeringButtons) {
    play(0);
    // The small scene has no mobile input, so the test makes one with two plain objects as arrows.
    auto* holder = engine::SceneObject::create("Holder")->addComponent<MobileInput>();
    holder->Left = engine::SceneObject::create("Left");
    holder->Right = engine::SceneObject::create("Right");
    manager().m_mobInp = holder;
    // The numbers here differ from the stored "Controls" values: 0 selects tilt in this call,
    // while a stored 0 means the arrow buttons. A number that is no scheme, such as 7, falls back
    // to the buttons.
    manager().ControlSelected(0);
    EXPECT_EQ(holder->ControlMode, MobileControlMode::Accelerometer);
    EXPECT_FALSE(holder->Left->activeSelf());
    EXPECT_FALSE(holder->Right->activeSelf());
    manager().ControlSelected(7);
    EXPECT_EQ(holder->ControlMode, MobileControlMode::Buttons);
    EXPECT_TRUE(holder->Left->activeSelf());
}

TEST_F(LevelFlowTest, APanelNumberOutsideTheRowIsIgnored) {
    play(0);
    const int before = hud().m_currentPanel;
    // The five panels are numbered 0 to 4, so 9 and -1 miss on either side. The current panel must
    // also stay visible, not just keep its number.
    hud().ChangtoSpecficChannel(9);
    hud().ChangtoSpecficChannel(-1);
    EXPECT_EQ(hud().m_currentPanel, before);
    EXPECT_TRUE(hud().m_Panels[static_cast<std::size_t>(before)]->activeSelf());
}

}  // namespace
}  // namespace stunt::test
