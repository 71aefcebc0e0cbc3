// The menu without a pointer: arrows move the focus between reachable buttons, Enter clicks,
// Escape backs out of the panel shown.
#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/ui/slider.h"
#include "menus/keyboard_menu.h"
#include "menus/tests/menu_fixture.h"

using engine::Input;
using engine::Key;
using engine::Prefs;

namespace stunt::test {
namespace {

class KeyboardMenuTest : public MenuTest {
protected:
    void press(Key key) {
        Input::setKey(key, true);
        step();
        Input::setKey(key, false);
        step();
    }
    static KeyboardMenu& keys() { return *engine::SceneObject::findObjectOfType<KeyboardMenu>(); }
    static std::string focusedName() { return keys().focused ? keys().focused->object().name() : ""; }
};

TEST_F(KeyboardMenuTest, ArrowsVisitOnlyUsableButtonsAndEnterClicksTheFocusedOne) {
    Prefs::setInt("LevelUnlocked", 2);
    openMenu();
    keys().focused = object("CareerButton")->getComponent<engine::Button>();
    press(Key::Return);
    stepSeconds(1.2);
    ASSERT_TRUE(shown("LevelPanel"));
    EXPECT_FALSE(shown("CareerButton"));
    press(Key::Up);  // the focused button went away: the first arrow focuses the first level
    EXPECT_EQ(focusedName(), "Level0");
    press(Key::Right);
    press(Key::Right);
    EXPECT_EQ(focusedName(), "Level2");
    EXPECT_TRUE(shown("FocusFrame"));
    press(Key::Return);
    EXPECT_EQ(Prefs::getInt("LevelSelected"), 2);
    press(Key::Right);  // level 3 is locked: on to the next usable button that way
    EXPECT_EQ(focusedName(), "ContinueButton");
    press(Key::Return);
    EXPECT_TRUE(shown("CarPanel"));
}

TEST_F(KeyboardMenuTest, EscapeBacksOutOfEachPanelAndAsksBeforeLeavingTheMainOne) {
    MainMenuScript& menu = openMenu();
    ASSERT_TRUE(click("SettingsButton"));
    stepSeconds(1.2);
    press(Key::Escape);
    EXPECT_EQ(menu.m_currentPanel, 1);
    stepSeconds(1);
    press(Key::Escape);
    EXPECT_EQ(menu.m_currentPanel, 0) << "the exit question";
    stepSeconds(1.2);
    press(Key::Escape);
    EXPECT_EQ(menu.m_currentPanel, 1);
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(KeyboardMenuTest, LeftAndRightMoveAFocusedSlider) {
    openMenu();
    ASSERT_TRUE(click("SettingsButton"));
    stepSeconds(1.2);
    auto* slider = object("EffectsSlider")->getComponent<engine::Slider>();
    slider->setValue(0.5f);
    keys().focused = slider;
    press(Key::Left);
    EXPECT_NEAR(slider->value(), 0.4f, 1e-5f);
    EXPECT_NEAR(Prefs::getFloat("Sound"), 0.4f, 1e-5f);
    press(Key::Down);
    EXPECT_NE(focusedName(), "EffectsSlider");
}

}  // namespace
}  // namespace stunt::test
