// The menu frame, the level list and the car turntable, through the authored scene.
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "menus/bubble_fast.h"
#include "menus/tests/menu_fixture.h"
#include "platform/loadingscreen/loading_screen.h"

using engine::Prefs;
using Mode = MainMenuScript::ModeSelect;

namespace stunt::test {
namespace {

class MainMenu : public MenuTest {};

TEST_F(MainMenu, StoredVolumeOfZeroOrNoneStartsAtFullVolumeWithoutWriting) {
    struct Case {
        bool stored;
        float value;
        float expected;
    };
    // Covers nothing stored, a stored 0 and an ordinary value. The first two both read as 0 and
    // must come out as 1, while 0.4 is kept.
    for (const Case c : {Case{false, 0, 1}, Case{true, 0, 1}, Case{true, 0.4f, 0.4f}}) {
        Prefs::deleteAll();
        if (c.stored) Prefs::setFloat("Volume", c.value);
        // Differs from each expected value, so the check below passes only if the menu's start
        // really set the volume.
        engine::AudioListener::setVolume(0.1f);
        MainMenuScript& menu = openMenu();
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.expected) << c.value;
        EXPECT_FLOAT_EQ(menu.m_VolumeSlider->value(), c.expected) << c.value;
        // The key must exist exactly when the case stored it. In the first case this catches a
        // start that writes the default of 1 back.
        EXPECT_EQ(Prefs::hasKey("Volume"), c.stored) << "start only applies the volume";
    }
    // Moving the slider is a change: it is applied and stored.
    MainMenuScript& menu = openMenu();
    // setValue notifies, unlike the setValueWithoutNotify used at start, so this runs
    // OnVolumeChange.
    menu.m_VolumeSlider->setValue(0.25f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("Volume"), 0.25f);
}

TEST_F(MainMenu, BackTargetsAndOutOfRangePanelsAreIgnored) {
    struct Case {
        int panel;
        Mode mode;
        int target;
    };
    // Panel 4 appears twice because its target depends on the mode. The last two cases take the
    // plain step down: 2 gives 1 and 3 gives 2.
    for (const Case c : {Case{4, Mode::CareerMode, 3}, Case{4, Mode::FreeMode, 1}, Case{5, Mode::FreeMode, 1},
                         Case{2, Mode::CareerMode, 1}, Case{3, Mode::FreeMode, 2}})
        EXPECT_EQ(MainMenuScript::backTarget(c.panel, c.mode), c.target) << c.panel;

    MainMenuScript& menu = openMenu();
    menu.ChangeToSpecific(2);
    menu.BackBtn1();
    EXPECT_EQ(menu.m_currentPanel, 1);
    EXPECT_TRUE(shown("MainPanel"));
    menu.ChangeToSpecific(0);
    menu.BackBtn1();  // panel -1 does not exist: the exit question stays
    EXPECT_EQ(menu.m_currentPanel, 0);
    // Beyond the end of the panel list, so the request is refused and m_currentPanel keeps its 0.
    menu.ChangeToSpecific(9);
    EXPECT_EQ(menu.m_currentPanel, 0);
}

TEST_F(MainMenu, ExitOpensTheQuestionOnlyFromTheMainPanelButAlwaysLogs) {
    MainMenuScript& menu = openMenu();
    // Capture starts after the menu is open, so only what the exit buttons log is counted.
    engine::Log::startCapture();
    menu.ChangeToSpecific(2);
    menu.ExitBtn();
    EXPECT_EQ(menu.m_currentPanel, 2);
    EXPECT_FALSE(shown("ExitPanel"));
    // Logged once although the question stayed closed: ExitBtn logs outside its panel check.
    EXPECT_EQ(engine::Log::count("Analytics: level_started_OnExit_MainMenu"), 1);

    // ExitBtn opens the question only when m_currentPanel is 1, and the button has to be on screen
    // for the click to hit it.
    menu.ChangeToSpecific(1);
    ASSERT_TRUE(click("ExitButton"));
    EXPECT_EQ(menu.m_currentPanel, 0);
    // The next click goes through the hit test, so NoButton has to have arrived in view first.
    stepSeconds(1.2);  // the question slides up
    ASSERT_TRUE(click("NoButton"));
    EXPECT_EQ(menu.m_currentPanel, 1);
    EXPECT_TRUE(engine::Log::contains("Analytics: level_started_OnExit_No"));
    EXPECT_FALSE(engine::Application::quitRequested());
}

// Also false when the level or its BubbleFast is missing, so only a true result proves that the
// button was found.
bool pulsing(const std::string& level) {
    engine::SceneObject* o = MenuTest::object("Levels/" + level);
    auto* pulse = o ? o->getComponent<BubbleFast>() : nullptr;
    return pulse && pulse->enabled();
}

TEST_F(MainMenu, LevelButtonsFollowUnlockedProgress) {
    struct Case {
        int unlocked;  // -1: never stored
        int usableUpTo;
        int pulse;  // -1: none
    };
    // With nothing stored the progress reads as 0, so only button 0 is usable and pulses. A stored
    // 3 gives buttons 0 to 3 with 3 pulsing. A stored 15 opens all fifteen, 0 to 14, and leaves no
    // button 15 to pulse.
    for (const Case c : {Case{-1, 0, 0}, Case{3, 3, 3}, Case{15, 14, -1}}) {
        // Removes the progress of the previous round, which the never-stored case would otherwise
        // read.
        Prefs::deleteAll();
        if (c.unlocked >= 0) Prefs::setInt("LevelUnlocked", c.unlocked);
        openMenu();
        ASSERT_TRUE(click("CareerButton"));
        stepSeconds(1.2);
        for (int i = 0; i < MainMenuScript::kCareerLevelButtons; ++i) {
            const std::string name = "Level" + std::to_string(i);
            auto* button = object("Levels/" + name)->getComponent<engine::Button>();
            EXPECT_EQ(button->interactable, i <= c.usableUpTo) << c.unlocked << " " << name;
            // LevelLocking reaches marker and lock as children 0 and 1, while the test finds them
            // by name. Swapping the two in the scene makes these checks fail.
            EXPECT_EQ(shown("Levels/" + name + "/Marker"), i <= c.usableUpTo) << c.unlocked << " " << name;
            EXPECT_EQ(shown("Levels/" + name + "/Lock"), i > c.usableUpTo) << c.unlocked << " " << name;
            EXPECT_EQ(pulsing(name), i == c.pulse) << c.unlocked << " " << name;
        }
    }
}

TEST_F(MainMenu, ChoosingALevelStoresItAndMovesThePulse) {
    Prefs::setInt("LevelUnlocked", 3);
    openMenu();
    ASSERT_TRUE(click("CareerButton"));
    stepSeconds(1.2);
    // Progress is 3, so button 5 is still not interactable and the click is not taken.
    EXPECT_FALSE(click("Levels/Level5"));  // locked
    ASSERT_TRUE(click("Levels/Level2"));
    EXPECT_EQ(Prefs::getInt("LevelSelected"), 2);
    EXPECT_TRUE(pulsing("Level2"));
    // Opening the list made level 3, the last unlocked one, pulse; the choice has to take that
    // pulse away.
    EXPECT_FALSE(pulsing("Level3"));
    EXPECT_TRUE(shown("Levels/Level2/Selected"));
    // With no stored choice LevelSelected reads as 0, so this frame was on when the list opened
    // and must go off.
    EXPECT_FALSE(shown("Levels/Level0/Selected"));
}

class CarPanel : public MenuTest {
protected:
    // Opens the car panel the way a player does: career passes through the level list and
    // Continue, free drive goes there directly. Both must end on panel 3.
    MainMenuScript& openCars(Mode mode) {
        MainMenuScript& menu = openMenu();
        // EXPECT is used because a fatal ASSERT needs a function that returns void, and this one
        // returns the menu.
        EXPECT_TRUE(click(mode == Mode::CareerMode ? "CareerButton" : "FreeDriveButton"));
        stepSeconds(1.2);
        if (mode == Mode::CareerMode) {
            EXPECT_TRUE(click("ContinueButton"));
        }
        EXPECT_EQ(menu.m_currentPanel, 3);
        return menu;
    }
    static std::string action() { return must(must(object("ActionButton/Text"))->getComponent<engine::Text>())->text; }
    static std::string price() { return must(must(object("CarPanel/Price"))->getComponent<engine::Text>())->text; }
    static std::string notice() { return must(must(object("CarPanel/Notice"))->getComponent<engine::Text>())->text; }
};

TEST_F(CarPanel, BuyingTheFirstCarNeedsItsFullPrice) {
    struct Case {
        int coins;
        int coinsAfter;
        bool bought;
    };
    // The two sides of the limit: exactly 5000 coins buy the car and leave 0, while 4999 buy
    // nothing, stay untouched and are reported as 1 short.
    for (const Case c : {Case{5000, 0, true}, Case{4999, 4999, false}}) {
        // Also forgets Buy1 from the first round; with it kept, the second round would find the
        // car already owned.
        Prefs::deleteAll();
        Prefs::setInt("TotalCoins", c.coins);
        openCars(Mode::CareerMode);
        ASSERT_TRUE(click("NextCar"));
        EXPECT_EQ(action(), "Buy");
        EXPECT_EQ(price(), "price 5000$");
        ASSERT_TRUE(click("ActionButton"));
        EXPECT_EQ(Prefs::getInt("TotalCoins"), c.coinsAfter) << c.coins;
        EXPECT_EQ(Prefs::getInt("Buy1"), c.bought ? 1 : 0) << c.coins;
        EXPECT_EQ(action(), c.bought ? "Select" : "Buy") << c.coins;
        EXPECT_EQ(notice(), c.bought ? "" : "Not enough coins: 1 more needed") << c.coins;
        EXPECT_FALSE(platform::LoadingScreen::isLoading()) << "a purchase does not start the game";
    }
}

TEST_F(CarPanel, FirstCarIsAlwaysOwnedAndArrowsWrapAround) {
    // Stores an explicit 0 to show that owning car 0 does not depend on its Buy entry.
    Prefs::setInt("Buy0", 0);
    MainMenuScript& menu = openCars(Mode::CareerMode);
    EXPECT_EQ(action(), "Select");
    EXPECT_EQ(price(), "");
    EXPECT_FALSE(shown("CarPanel/PriceTag")) << "no empty tag above Select";
    EXPECT_TRUE(shown("Car0"));
    EXPECT_TRUE(shown("Spec0"));
    ASSERT_TRUE(click("PreviousCar"));
    // One step back from car 0 wraps to index 5, the last of six cars; the step forward later
    // wraps from 5 to 0.
    EXPECT_EQ(menu.m_currentCar, 5);
    EXPECT_TRUE(shown("Car5"));
    EXPECT_FALSE(shown("Car0"));
    EXPECT_EQ(price(), "price 32000$");
    EXPECT_TRUE(shown("CarPanel/PriceTag"));
    // The card words the price as the caption does.
    bool cardSaysIt = false;
    // Looks through the texts below the card for one that contains the price, so the rest of the
    // wording is free to change.
    for (engine::Text* line : object("Spec5")->getComponentsInChildren<engine::Text>())
        cardSaysIt = cardSaysIt || line->text.find("32000$") != std::string::npos;
    EXPECT_TRUE(cardSaysIt);
    ASSERT_TRUE(click("NextCar"));
    EXPECT_EQ(menu.m_currentCar, 0);
    EXPECT_TRUE(shown("Spec0"));
    EXPECT_FALSE(shown("Spec5"));
}

TEST_F(CarPanel, FreeDriveStartsTheFreeLevelThroughTheLoadingScreen) {
    // A career level chosen earlier; starting free drive must replace it with 15, the value of
    // kFreeDriveLevel.
    Prefs::setInt("LevelSelected", 3);
    openCars(Mode::FreeMode);
    ASSERT_TRUE(click("ActionButton"));
    EXPECT_EQ(Prefs::getInt("LevelSelected"), 15);
    EXPECT_EQ(Prefs::getInt("CarSelected"), 0);
    EXPECT_TRUE(platform::LoadingScreen::isLoading());
    // The scene is not active right after the click: the loading screen runs first, so the test
    // waits before asking which scene is active.
    stepSeconds(2);
    // Stops the test here when no scene is active, as the next line dereferences the pointer.
    ASSERT_NE(engine::Scenes::active(), nullptr);
    EXPECT_EQ(engine::Scenes::active()->name(), "MySceneMobile");
}

TEST_F(CarPanel, CareerKeepsTheChosenLevel) {
    Prefs::setInt("LevelUnlocked", 3);
    openMenu();
    ASSERT_TRUE(click("CareerButton"));
    stepSeconds(1.2);
    ASSERT_TRUE(click("Levels/Level3"));
    ASSERT_TRUE(click("ContinueButton"));
    ASSERT_TRUE(click("ActionButton"));
    // The counterpart of the free drive test: in career mode the start must leave the stored 3
    // alone.
    EXPECT_EQ(Prefs::getInt("LevelSelected"), 3);
}

// Guards the change of mode: if free drive were still in force after going back, the start would
// store 15 over the chosen level 3.
TEST_F(CarPanel, BackFromFreeDriveThenACareerLevelPlaysThatLevel) {
    Prefs::setInt("LevelUnlocked", 3);
    openCars(Mode::FreeMode);
    ASSERT_TRUE(click("CarPanel/BackButton"));
    EXPECT_TRUE(shown("MainPanel"));
    EXPECT_FALSE(shown("CarPanel"));
    // Free drive ran with the background hidden or shown as it was; BackFromCars must leave it
    // shown behind the main panel.
    EXPECT_TRUE(shown("BG"));
    stepSeconds(1);
    ASSERT_TRUE(click("CareerButton"));
    stepSeconds(1.2);
    ASSERT_TRUE(click("Levels/Level3"));
    ASSERT_TRUE(click("ContinueButton"));
    ASSERT_TRUE(click("ActionButton"));
    EXPECT_EQ(Prefs::getInt("LevelSelected"), 3);
}

TEST_F(CarPanel, BackReturnsToTheLevelListWhichSlidesInAgain) {
    openCars(Mode::CareerMode);
    ASSERT_TRUE(click("CarPanel/BackButton"));  // within a second of leaving the list
    stepSeconds(1.5);
    EXPECT_TRUE(shown("LevelPanel"));
    EXPECT_TRUE(shown("BG"));
    // An x of 0 is the list's resting place. The slide out begun by Play must not carry on after
    // the slide in and push the list away again.
    EXPECT_FLOAT_EQ(object("LevelPanel/Content")->getComponent<engine::RectTransform>()->anchoredPosition.x, 0);
    // Being in place is not enough; the click shows that the hit test reaches a level button there
    // too.
    EXPECT_TRUE(click("Levels/Level0"));
}

TEST_F(MainMenu, SlidesRunWhileTheTimeScaleIsZero) {
    openMenu();
    // Set only after the menu has opened, so the slide of the level list is what gets tested. A
    // slide driven by scaled time would not move at all and would never reach x 0.
    engine::Time::setTimeScale(0);
    ASSERT_TRUE(click("CareerButton"));
    stepSeconds(1.2);
    EXPECT_FLOAT_EQ(object("LevelPanel/Content")->getComponent<engine::RectTransform>()->anchoredPosition.x, 0);
    EXPECT_TRUE(click("Levels/Level0"));
}

}  // namespace
}  // namespace stunt::test
