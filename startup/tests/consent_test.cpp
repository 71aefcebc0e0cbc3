// The consent scene (build index 0): the question on a first start, the hand-over to the splash,
// the main menu's consent buttons and the privacy text that is loaded once per run.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input_script.h"
#include "engine/io/prefs.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "platform/analytics/analytics_recorder.h"
#include "startup/ads_consent_first_controller.h"
#include "startup/privacy_policy_ui_text.h"
#include "startup/tests/startup_fixture.h"

namespace stunt::test {
namespace {

using engine::Prefs;
using engine::SceneObject;

// Adds to the start-up fixture the two things the consent tests share: a tap that goes through the
// input script and access to the scene's controller.
class ConsentTest : public StartupTest {
protected:
    // Clicks the object at `path` through the input script, so the click happens inside the next
    // frame as a tap would.
    void tapDuringNextFrame(const std::string& path) {
        // The script entry is due at time 0, so the single frame stepped below carries it out. On
        // return the effects of that frame, a scene change included, can be checked.
        ASSERT_TRUE(engine::InputScript::loadText("at 0 click " + path));
        step(1);
        EXPECT_TRUE(engine::Log::contains("Input script: click " + path));
        // A click that works logs just the path; the same line continued with a colon reports one
        // that did not land. Both checks are needed to tell a hit from a reported miss.
        EXPECT_EQ(linesStartingWith("Input script: click " + path + ":"), 0) << "the click did not land";
    }
    static AdsConsentFirstController* controller() {
        return SceneObject::findObjectOfType<AdsConsentFirstController>(true);
    }
};

// Expects the 16 by 8 picture of the test assets with the pivot and scale that
// StreamingFile::loadPicture sets. The ASSERT leaves only this helper on a null sprite, which
// keeps the lines below from reading through it; the calling test goes on.
void expectWholePictureSprite(const engine::Image& image) {
    ASSERT_NE(image.sprite, nullptr);
    EXPECT_TRUE(image.enabled());
    EXPECT_EQ(image.sprite->rect, (engine::Rect{0, 0, 16, 8}));
    EXPECT_FLOAT_EQ(image.sprite->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(image.sprite->pivotY, 0.5f);
    EXPECT_FLOAT_EQ(image.sprite->pixelsPerUnit, 128.0f);
}

// Follows a first start from the question to the splash: wait for the first panel, tick the box,
// then confirm. The preference is checked after each stage, because only the OK tap may write it.
TEST_F(ConsentTest, FirstStartAsksAndTheOkTapHandsOverToTheSplashWithinThatFrame) {
    bootGame();
    shipStreamingAssets();
    engine::Scenes::loadNow(0);
    ASSERT_TRUE(runUntil([] { return SceneObject::find("ConsentUntickPanel") != nullptr; }, 1.0))
        << "the unticked panel is shown once its picture is in";
    EXPECT_FALSE(Prefs::hasKey("ConsentAd"));
    AdsConsentFirstController* c = controller();
    ASSERT_NE(c, nullptr);
    expectWholePictureSprite(*must(c->consentad_untickpanel->getComponent<engine::Image>()));
    // The ticked panel gets its sprite while it is still inactive, so the wait looks at the widget
    // and not at whether the panel shows.
    ASSERT_TRUE(runUntil([c] { return must(c->consenttad_tickpanel->getComponent<engine::Image>())->sprite != nullptr; }, 1.0));
    EXPECT_FALSE(c->consenttad_tickpanel->activeSelf()) << "the second picture does not show its panel";

    tapDuringNextFrame("ConsentUntickPanel/TickButton");
    EXPECT_TRUE(c->consenttad_tickpanel->activeSelf());
    EXPECT_FALSE(c->consentad_untickpanel->activeSelf());
    EXPECT_FALSE(Prefs::hasKey("ConsentAd")) << "ticking alone stores nothing";

    tapDuringNextFrame("ConsentTickPanel/OKButton");
    // The default of -1 tells a missing key from a stored 0, so only a stored 1 passes.
    EXPECT_EQ(Prefs::getInt("ConsentAd", -1), 1);
    EXPECT_EQ(activeIndex(), 1) << "the splash replaces the consent scene at the end of the tap's frame";
}

// Walks the box through unticked, ticked and unticked again and compares the OK button with the
// state each time. OK is looked up by its caption, so whichever panel is showing supplies the
// button.
TEST_F(ConsentTest, OkShowsSwitchedOffUntilTheBoxIsTicked) {
    bootGame();
    shipStreamingAssets();
    engine::Scenes::loadNow(0);
    ASSERT_TRUE(runUntil([] { return SceneObject::find("ConsentUntickPanel") != nullptr; }, 1.0));
    // Each round ends with the tap that sets up the next one: TickButton leads to the ticked
    // round, UntickButton back to the unticked one. The third round ends with a last tick, and
    // since OK is not pressed while ticked, the scene index is still 0 afterwards.
    for (const bool ticked : {false, true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        step(1);
        engine::Button* ok = engine::EventSystem::findButtonByCaption("OK");
        ASSERT_NE(ok, nullptr) << "an OK is on screen either way";
        EXPECT_EQ(ok->isInteractable(), ticked);
        const engine::Graphic* face = ok->graphic();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->tint, ticked ? ok->normalColor : ok->disabledColor);
        // The click goes straight to the event system, because tapDuringNextFrame expects its
        // click to land, while this one must have no effect.
        if (!ticked) {
            engine::EventSystem::clickObject(ok->object());
            EXPECT_FALSE(Prefs::hasKey("ConsentAd"));
        }
        tapDuringNextFrame(ticked ? "ConsentTickPanel/UntickButton" : "ConsentUntickPanel/TickButton");
    }
    EXPECT_EQ(activeIndex(), 0);
}

TEST_F(ConsentTest, UntickingBringsTheFirstPanelBack) {
    bootGame();
    shipStreamingAssets();
    engine::Scenes::loadNow(0);
    ASSERT_TRUE(runUntil([] { return SceneObject::find("ConsentUntickPanel") != nullptr; }, 1.0));
    tapDuringNextFrame("ConsentUntickPanel/TickButton");
    tapDuringNextFrame("ConsentTickPanel/UntickButton");
    EXPECT_TRUE(controller()->consentad_untickpanel->activeSelf());
    EXPECT_FALSE(controller()->consenttad_tickpanel->activeSelf());
    EXPECT_EQ(activeIndex(), 0);
}

// Without its picture (missing, or bytes that are no picture) the first panel still shows with
// its buttons, and the OK tap hands over to the splash.
class ConsentWithoutPictureTest : public ConsentTest, public ::testing::WithParamInterface<bool> {};

// Runs the whole question with an unusable first picture and expects the same stored answer and
// the same hand-over as with a good one.
TEST_P(ConsentWithoutPictureTest, TheQuestionIsStillAsked) {
    bootGame();
    shipStreamingAssets();
    // The two cases fail at different points of loadPicture: a removed file at the web request,
    // damaged bytes at loadImage after a fetch that worked.
    if (GetParam()) std::filesystem::remove(streamingDir + "/RRSCConsentS1.jpg");
    else writeStreaming("RRSCConsentS1.jpg", "\xFF\xD8\xFF not a whole JPEG");
    engine::Scenes::loadNow(0);
    ASSERT_TRUE(runUntil([] { return SceneObject::find("ConsentUntickPanel") != nullptr; }, 1.0))
        << "the unticked panel shows without its picture";
    // Both failures return before the widget is touched, so the sprite is still null although the
    // panel shows.
    EXPECT_EQ(must(must(controller())->consentad_untickpanel->getComponent<engine::Image>())->sprite, nullptr);
    tapDuringNextFrame("ConsentUntickPanel/TickButton");
    tapDuringNextFrame("ConsentTickPanel/OKButton");
    EXPECT_EQ(Prefs::getInt("ConsentAd", -1), 1);
    EXPECT_EQ(activeIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Picture, ConsentWithoutPictureTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Missing" : "Damaged"; });

// The preference has to be set before scene 0 loads, as the answer on record is what makes the
// scene move on without a tap. One frame is enough for the change to index 1, and firstcount shows
// the controller counted that single visit.
TEST_F(ConsentTest, AStartWithConsentOnRecordLoadsTheSplashAtOnce) {
    bootGame();
    shipStreamingAssets();
    Prefs::setInt("ConsentAd", 1);
    engine::Scenes::loadNow(0);
    step(1);
    EXPECT_EQ(activeIndex(), 1);
    EXPECT_EQ(AdsConsentFirstController::firstcount, 1);
}

// One menu button: the handler to call, the preference before and after the press, and the one
// analytics event it must send. `before` and `stored` differ in both cases, so a handler that
// wrote nothing would fail.
struct MenuButtonCase {
    const char* name;
    void (AdsConsentFirstController::*press)();
    int before;
    int stored;
    const char* event;
};

void PrintTo(const MenuButtonCase& c, std::ostream* out) { *out << c.name; }

class ConsentMenuButtonTest : public ConsentTest, public ::testing::WithParamInterface<MenuButtonCase> {};

// Calls the handler directly on a controller placed in scene 4, so no menu panel has to be opened
// first. It then checks the preference, the event and that the scene stays.
TEST_P(ConsentMenuButtonTest, StoresTheAnswerAndSendsTheAdEvent) {
    const MenuButtonCase& c = GetParam();
    bootGame();
    engine::Scenes::loadNow(4);
    Prefs::setInt("ConsentAd", c.before);
    AdsConsentFirstController::firstcount = 1;  // the consent scene ran earlier in this run
    auto* menuPanel = SceneObject::create("ConsentPanel")->addComponent<AdsConsentFirstController>();
    step(1);
    // Events sent while the scene and the component started are dropped here, which leaves only
    // those of the press.
    platform::AnalyticsRecorder::clear();
    (menuPanel->*c.press)();
    EXPECT_EQ(Prefs::getInt("ConsentAd", -1), c.stored);
    std::vector<std::string> flurry;
    for (const platform::AnalyticsEvent& e : platform::AnalyticsRecorder::events())
        if (e.service == "Flurry") flurry.push_back(e.name);
    // Comparing whole vectors demands exactly one Flurry event, so a duplicate fails as well as a
    // wrong name.
    EXPECT_EQ(flurry, std::vector<std::string>{c.event});
    EXPECT_EQ(activeIndex(), 4) << "the menu's buttons do not leave the menu";
    // A scene change can take effect at the end of a frame, so the index is checked once more
    // after a full frame.
    step(1);
    EXPECT_EQ(activeIndex(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    MainMenu, ConsentMenuButtonTest,
    ::testing::Values(MenuButtonCase{"Give", &AdsConsentFirstController::On_consentokMainbutton, 0, 1,
                                     "Main Menu Consent Check"},
                      MenuButtonCase{"Withdraw", &AdsConsentFirstController::On_withdraw, 1, 0,
                                     "Main Menu Consent UnCheck"}),
    [](const ::testing::TestParamInfo<MenuButtonCase>& tested) { return std::string(tested.param.name); });

// Opens the first panel through its button and a second one built by hand in another scene, with
// the file deleted in between. The text has to come from the static `result` the first load
// filled.
TEST_F(ConsentTest, APrivacyPanelOpenedTwiceReadsTheFileOnce) {
    bootGame();
    shipStreamingAssets();
    engine::Scenes::loadNow(0);
    step(1);
    tapDuringNextFrame("PrivacyButton");
    auto* first = SceneObject::find("PrivacyText")->getComponent<engine::Text>();
    ASSERT_TRUE(runUntil([first] { return !first->text.empty(); }, 1.0));
    EXPECT_EQ(first->text, kPrivacyText);
    EXPECT_TRUE(Privacy_PolicyUIText::check);
    EXPECT_EQ(Privacy_PolicyUIText::result, kPrivacyText);

    // Gone from disk: a second panel can only be filled from the text kept in memory.
    ASSERT_TRUE(engine::Files::remove(streamingDir + "/RRSCUserContent.txt"));
    engine::Scenes::loadNow(4);
    SceneObject* panel = SceneObject::create("SecondPrivacyPanel");
    auto* second = SceneObject::create("Text", panel)->addComponent<engine::Text>();
    // The Text is registered before the next frame runs, so the component already has its target
    // when it looks for the kept text.
    panel->addComponent<Privacy_PolicyUIText>()->privacyUI.emplace_back(second);
    step(1);
    EXPECT_EQ(second->text, kPrivacyText) << "filled at once from the kept text";
    step(5);
    EXPECT_FALSE(engine::Log::contains("filenotfound"));
}

// A privacy text longer than its view wraps at the view's width, scrolls to its end, and Escape
// closes it as the close button does.
TEST_F(ConsentTest, ALongPrivacyTextWrapsScrollsAndEscapeClosesIt) {
    // The shipped privacy file is put in place first and then overwritten with the long text, all
    // before the scene loads. The reverse order would leave the short text in place.
    bootGame();
    shipStreamingAssets();
    std::string longText;
    // The sentence has 57 characters with its closing space, so 120 copies make 6840 characters
    // without a line break; several lines can only come from wrapping.
    for (int i = 0; i < 120; ++i) longText += "We keep only what the ads and the level statistics need. ";
    writeEncrypted("RRSCUserContent.txt", longText);
    engine::Scenes::loadNow(0);
    step(1);
    tapDuringNextFrame("PrivacyButton");
    auto* text = must(must(SceneObject::find("PrivacyText"))->getComponent<engine::Text>());
    ASSERT_TRUE(runUntil([text] { return !text->text.empty(); }, 1.0));
    // One more frame passes after the text arrives, so the sizes measured below belong to the long
    // text and not to the empty one.
    step(1);
    EXPECT_TRUE(text->wrap);
    const float width = must(text->getComponent<engine::RectTransform>())->rect().width;
    EXPECT_LE(engine::Text::measure(*text, width).x, width + 0.5f) << "no line runs off the right edge";
    auto* scroll = must(must(SceneObject::find("PrivacyScrollView"))->getComponent<engine::ScrollRect>());
    // The scroll range is the part of the content beyond the view. With a view 500 high and text
    // 2000 high, the range must be at least 1500 for the last line to be reachable.
    EXPECT_GE(scroll->scrollRange() + must(scroll->getComponent<engine::RectTransform>())->rect().height,
              engine::Text::measure(*text, width).y)
        << "the content is as tall as the text";
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_GT(scroll->scrollRange(), 0.0f);

    // The key is held for one frame and released for the next, a single press. Once both frames
    // are over the view must be gone and the button that opened it must be there again.
    engine::Input::setKey(engine::Key::Escape, true);
    step(1);
    engine::Input::setKey(engine::Key::Escape, false);
    step(1);
    EXPECT_EQ(SceneObject::find("PrivacyScrollView"), nullptr);
    EXPECT_NE(SceneObject::find("PrivacyButton"), nullptr);
}

// Consent is stored only after scene 0 has loaded. Stored earlier, it would send the start on to
// the splash and there would be no privacy button to tap.
TEST_F(ConsentTest, TheConsentScenesPrivacyPanelStaysEmptyOnceConsentIsGiven) {
    bootGame();
    shipStreamingAssets();
    engine::Scenes::loadNow(0);
    step(1);
    Prefs::setInt("ConsentAd", 1);
    tapDuringNextFrame("PrivacyButton");
    // Five frames leave room for a late load to show itself; `check` still being false confirms
    // that no text was taken in.
    step(5);
    EXPECT_EQ(must(must(SceneObject::find("PrivacyText"))->getComponent<engine::Text>())->text, "");
    EXPECT_FALSE(Privacy_PolicyUIText::check);
}

}  // namespace
}  // namespace stunt::test
