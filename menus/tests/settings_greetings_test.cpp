// The settings panel, the greeting prompts and the entrance animation.
#include <chrono>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builders.h"
#include "menus/main_menu_animation_holder.h"
#include "menus/tests/menu_fixture.h"
#include "platform/dailyrewards/daily_rewards.h"
#include "tests/support/must.h"

using engine::Prefs;

namespace stunt::test {
namespace {

class Settings : public MenuTest {};

TEST_F(Settings, EachButtonStoresAtOnceAndCancelRestoresTheValuesReadAtCreation) {
    // Each stored value differs from what the later clicks choose, except Sound, which is switched
    // off and on again before the cancel.
    Prefs::setInt("Controls", 1);
    Prefs::setInt("Sound", 0);
    Prefs::setInt("Music", 1);
    openMenu();
    ASSERT_TRUE(click("SettingsButton"));
    stepSeconds(1.2);
    EXPECT_TRUE(shown("ControlsGlow1"));

    ASSERT_TRUE(click("ControlsTilt"));
    EXPECT_EQ(Prefs::getInt("Controls"), 2);
    // Exactly one of the four glows may be lit: after the tilt button that is number 2.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shown("ControlsGlow" + std::to_string(i)), i == 2) << i;
    // The stored value is inverted: 1 means off and 0 means on, for sound and music alike.
    ASSERT_TRUE(click("SoundOff"));
    EXPECT_EQ(Prefs::getInt("Sound"), 1);
    EXPECT_FALSE(shown("SoundPlayer"));
    ASSERT_TRUE(click("SoundOn"));
    EXPECT_TRUE(shown("SoundPlayer"));
    EXPECT_TRUE(shown("SoundGlow0"));
    ASSERT_TRUE(click("MusicOn"));
    EXPECT_EQ(Prefs::getInt("Music"), 0);

    ASSERT_TRUE(click("CancelButton"));
    // Controls goes from 2 back to 1 and Music from 0 back to 1, although each click had already
    // stored its choice.
    EXPECT_EQ(Prefs::getInt("Controls"), 1);
    EXPECT_EQ(Prefs::getInt("Sound"), 0);
    EXPECT_EQ(Prefs::getInt("Music"), 1);
    EXPECT_EQ(Prefs::getInt("Graphics"), 0);
    // A read of 0 alone would not show that the setting was stored, so the key itself is checked
    // too.
    EXPECT_TRUE(Prefs::hasKey("Graphics"));
}

TEST_F(Settings, CancelPutsBackWhatThePlayerSawAndHeard) {
    Prefs::setInt("Controls", 1);
    // The same key holds either an on/off int or a float volume, so a cancel has to put back the
    // right kind as well as the right value.
    Prefs::setFloat("Music", 0.7f);  // a volume, not an on/off choice
    Prefs::setFloat("Volume", 0.5f);
    openMenu();
    // Both helpers look the object up by name on each call, so every check reads the present
    // state.
    auto slider = [](const std::string& name) { return must(object(name)->getComponent<engine::Slider>()); };
    auto volume = [](const std::string& player) { return must(object(player)->getComponent<engine::AudioSource>())->volume; };
    for (int visit = 0; visit < 2; ++visit) {  // the second visit shows what the first one's cancel put back
        SCOPED_TRACE(visit);
        ASSERT_TRUE(click("SettingsButton"));
        stepSeconds(1.2);
        ASSERT_TRUE(click("ControlsTilt"));
        ASSERT_TRUE(click("SoundOff"));
        ASSERT_TRUE(click("MusicOff"));
        // Moving the effects slider after "SoundOff" must not switch the sound on again; the check
        // before the cancel shows that the player stays hidden.
        slider("EffectsSlider")->setValue(0.2f);
        slider("MasterSlider")->setValue(0.1f);
        ASSERT_FALSE(shown("SoundPlayer"));

        ASSERT_TRUE(click("CancelButton"));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(shown("ControlsGlow" + std::to_string(i)), i == 1) << i;
        EXPECT_TRUE(shown("SoundGlow0"));
        EXPECT_FALSE(shown("SoundGlow1"));
        EXPECT_TRUE(shown("SoundPlayer")) << "the sound is on again";
        EXPECT_TRUE(shown("MusicGlow0"));
        EXPECT_TRUE(shown("MusicPlayer"));
        // This test stores no effects volume beforehand, so the cancel has to return to full
        // volume, 1, and not to the 0.2 set above.
        EXPECT_FLOAT_EQ(slider("EffectsSlider")->value(), 1);
        EXPECT_FLOAT_EQ(volume("SoundPlayer"), 1);
        EXPECT_FLOAT_EQ(slider("Music vol.Slider")->value(), 0.7f);
        EXPECT_FLOAT_EQ(volume("MusicPlayer"), 0.7f);
        EXPECT_FLOAT_EQ(slider("MasterSlider")->value(), 0.5f);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);
        EXPECT_EQ(Prefs::getInt("Controls"), 1);
        EXPECT_EQ(Prefs::getInt("Sound"), 0);
        EXPECT_FLOAT_EQ(Prefs::getFloat("Music"), 0.7f) << "the volume it held, not an int over it";
        EXPECT_FLOAT_EQ(Prefs::getFloat("Volume"), 0.5f);
        // Leaving the panel lets the second visit enter by the same button, with the restored
        // values as its starting point.
        ASSERT_TRUE(click("SettingsBackButton"));
        stepSeconds(0.6);
    }
}

TEST_F(Settings, APanelOpenedLaterShowsWhatIsStored) {
    struct Case { bool soundOff; float musicVolume; };
    // The two rows differ in both settings, so a panel that kept the first row's state would fail
    // on the second.
    for (const Case& c : {Case{true, 0.3f}, Case{false, 0.8f}}) {
        SCOPED_TRACE(c.musicVolume);
        Prefs::setInt("Sound", c.soundOff ? 1 : 0);
        Prefs::setFloat("Music", c.musicVolume);
        openMenu();  // a fresh menu, as after a restart of the program
        ASSERT_TRUE(click("SettingsButton"));
        stepSeconds(1.2);
        EXPECT_EQ(shown("SoundGlow1"), c.soundOff);
        EXPECT_EQ(shown("SoundGlow0"), !c.soundOff);
        EXPECT_EQ(shown("SoundPlayer"), !c.soundOff);
        // Any music volume stored as a float shows as "on": 0.3 and 0.8 both light glow 0, the
        // same glow as a stored int 0.
        EXPECT_TRUE(shown("MusicGlow0"));
        EXPECT_FALSE(shown("MusicGlow1"));
        EXPECT_FLOAT_EQ(object("Music vol.Slider")->getComponent<engine::Slider>()->value(), c.musicVolume);
        EXPECT_FLOAT_EQ(object("MusicPlayer")->getComponent<engine::AudioSource>()->volume, c.musicVolume);
        EXPECT_FLOAT_EQ(Prefs::getFloat("Music"), c.musicVolume) << "showing writes nothing";
    }
}

TEST_F(Settings, SliderStoresAFloatThatAnIntReadSeesAsZero) {
    openMenu();
    ASSERT_TRUE(click("SettingsButton"));
    stepSeconds(1.2);
    // With nothing stored by the test the slider stands at full volume.
    EXPECT_EQ(must(must(object("EffectsValue"))->getComponent<engine::Text>())->text, "100 %");
    object("EffectsSlider")->getComponent<engine::Slider>()->setValue(0.6f);
    EXPECT_EQ(must(must(object("EffectsValue"))->getComponent<engine::Text>())->text, "60 %") << "the slider shows its value";
    EXPECT_FLOAT_EQ(Prefs::getFloat("Sound"), 0.6f);
    // The int read of a float key gives 0, which is also the value for "on", so turning the volume
    // to 0.6 does not look like switching the sound off.
    EXPECT_EQ(Prefs::getInt("Sound"), 0);
    EXPECT_FLOAT_EQ(object("SoundPlayer")->getComponent<engine::AudioSource>()->volume, 0.6f);
    // A fresh panel reads the float-stored key as int without failing.
    openMenu();
    ASSERT_TRUE(click("SettingsButton"));
    stepSeconds(1.2);
    // The cancel here runs on values read from a float key; the int view must still be 0
    // afterwards and the back button must still lead to the main panel.
    ASSERT_TRUE(click("CancelButton"));
    EXPECT_EQ(Prefs::getInt("Sound"), 0);
    ASSERT_TRUE(click("SettingsBackButton"));
    stepSeconds(0.6);
    EXPECT_TRUE(shown("MainPanel"));
}

TEST_F(Settings, TheConsentCardShowsTheAnswerOnRecordAndAsksToWithdrawInADialogOfItsOwn) {
    openMenu();
    ASSERT_TRUE(click("SettingsButton"));
    stepSeconds(1.2);
    object("PrivacyPanel")->setActive(true);  // as once its picture is in
    // Reads the label anew on each call, because the answer changes it while the panel stays open.
    auto state = [] { return must(must(object("ConsentState"))->getComponent<engine::Text>())->text; };
    EXPECT_EQ(state(), "Personalised ads: off");
    ASSERT_TRUE(click("AgreeButton"));
    EXPECT_EQ(state(), "Personalised ads: on");

    // The first press only opens the dialog; the consent is withdrawn by the confirming button
    // further down.
    ASSERT_TRUE(click("WithdrawButton"));
    ASSERT_TRUE(shown("WithdrawDialog"));
    auto rectOf = [](const std::string& name) {
        return must(must(object(name))->getComponent<engine::RectTransform>())->canvasRect();
    };
    // Two rectangles are apart when one ends before the other begins on either axis. Touching
    // edges count as apart: x 0 with width 100 and x 100 do not overlap.
    auto apart = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    // The dialog's answers must not lie over the panel's own buttons, so that a second tap on the
    // same spot cannot hit the wrong one.
    for (const char* answer : {"ConfirmWithdraw", "CloseWithdraw"})
        for (const char* below : {"CancelButton", "SettingsBackButton"})
            EXPECT_TRUE(apart(rectOf(answer), rectOf(below))) << answer << " lies on " << below;
    ASSERT_TRUE(click("ConfirmWithdraw"));
    EXPECT_FALSE(shown("WithdrawDialog"));
    EXPECT_EQ(state(), "Personalised ads: off");
}

class Greetings : public MenuTest {};

TEST_F(Greetings, AllSwitchesOnLeadFromWelcomeToRatingToDailyReward) {
    // The switches stand for welcome, rating and daily reward, in that order.
    setSwitches(true, true, true);
    openMenu();
    EXPECT_TRUE(shown("WelcomePanel"));
    EXPECT_FALSE(shown("RatePanel"));
    ASSERT_TRUE(click("WelcomeButton"));
    EXPECT_FALSE(shown("WelcomePanel"));
    EXPECT_TRUE(shown("RatePanel"));
    ASSERT_TRUE(click("RateLaterButton"));
    EXPECT_FALSE(shown("RatePanel"));
    EXPECT_TRUE(shown("DailyRewardButton"));
    EXPECT_TRUE(shown("DailyRewardPanel"));
    // Both keys are set when the panel is shown, not when it is answered, so closing the program
    // on a prompt still uses it up.
    EXPECT_EQ(Prefs::getInt("WellcomeReward"), 1);
    EXPECT_EQ(Prefs::getInt("RatePanal"), 1);

    // A claim is credited to the player's coins.
    Prefs::setInt("TotalCoins", 50);
    // The path picks the claim button beneath this panel.
    ASSERT_TRUE(click("DailyRewardPanel/ClaimButton"));
    EXPECT_GT(Prefs::getInt("TotalCoins"), 50);

    // The next start the same day offers the button but opens nothing by itself; a day later
    // the panel opens again with the next day's reward.
    openMenu();
    // Both once-only keys are now 1, so WelcomeReward::onStart() falls through to its daily-reward
    // branch.
    EXPECT_FALSE(shown("WelcomePanel"));
    EXPECT_FALSE(shown("RatePanel"));
    EXPECT_TRUE(shown("DailyRewardButton"));
    // Today's reward is claimed, so canClaim() is false and showDailyReward() brings up the button
    // alone.
    EXPECT_FALSE(shown("DailyRewardPanel"));
    const auto today = platform::DailyRewards::today();
    // The date is read before the source is replaced and captured by value, so the new source
    // keeps answering one fixed day, the day after the claim.
    platform::DailyRewards::setDateSource([today] { return today + std::chrono::days(1); });
    openMenu();
    EXPECT_TRUE(shown("DailyRewardButton"));
    EXPECT_TRUE(shown("DailyRewardPanel"));
    // An empty source removes the shifted date, which would otherwise stay set for the tests that
    // follow.
    platform::DailyRewards::setDateSource({});
}

TEST_F(Greetings, OnlyTheRatingSwitchAsksOnceAndRateNowOpensTheStore) {
    setSwitches(false, true, false);
    openMenu();
    EXPECT_TRUE(shown("RatePanel"));
    ASSERT_TRUE(click("RateNowButton"));
    EXPECT_FALSE(engine::Application::openedURLs().empty());
    EXPECT_FALSE(shown("DailyRewardPanel"));
    // On the second start the rating key is already used and the other two switches are off, so no
    // branch of onStart() shows anything.
    openMenu();
    for (const char* panel : {"WelcomePanel", "RatePanel", "DailyRewardPanel", "DailyRewardButton"})
        EXPECT_FALSE(shown(panel)) << panel;
}

class Entrance : public MenuTest {};

TEST_F(Entrance, HeadersSlideInTurnAndAnEmptyRightColumnMovesNoColumn) {
    engine::Scenes::loadNow(4);
    engine::Canvas* canvas = engine::ui::makeCanvas("TestCanvas");
    auto widget = [&](const std::string& name) {
        engine::RectTransform* r = engine::ui::makeObject(canvas, name, engine::ui::Layout::fill());
        // Each widget starts 500 units off its resting place, so any movement shows as a y below
        // 500.
        r->anchoredPosition = {0, 500};
        return r;
    };
    engine::RectTransform* first = widget("First");
    engine::RectTransform* second = widget("Second");
    engine::RectTransform* left = widget("Left");
    auto* holder = canvas->object().addComponent<MainMenuAnimationHolder>();
    // The lists are filled before the first step, while the holder has not yet run a frame.
    holder->headerObjects = {&first->object(), &second->object()};
    // Only the left column gets an object and the right one stays empty; the last check expects
    // the left widget still at 500.
    holder->objects_Left = {&left->object()};
    // With the time scale at 0 a wait or tween on scaled time would never advance, so any movement
    // proves that the entrance uses real time.
    engine::Time::setTimeScale(0);  // real-time waits
    stepSeconds(0.25);
    // The steps add up: nothing moves by 0.25 s, the first header moves by 0.4 s and the second
    // only by 0.6 s.
    EXPECT_FLOAT_EQ(first->anchoredPosition.y, 500);
    stepSeconds(0.15);  // 0.4 s: the first header has started
    EXPECT_LT(first->anchoredPosition.y, 500);
    EXPECT_FLOAT_EQ(second->anchoredPosition.y, 500);
    stepSeconds(0.2);  // 0.6 s: the second one 0.2 s after the first
    EXPECT_LT(second->anchoredPosition.y, 500);
    // By 2.6 s in all, both slides have had time to settle at 0, within a thousandth.
    stepSeconds(2);
    EXPECT_NEAR(first->anchoredPosition.y, 0, 1e-3);
    EXPECT_NEAR(second->anchoredPosition.y, 0, 1e-3);
    EXPECT_FLOAT_EQ(left->anchoredPosition.y, 500);
}

}  // namespace
}  // namespace stunt::test
