// The new-game popup on the platform dialog, and what follows it on the splash.
#include <string>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/ui/text.h"
#include "platform/android/native_dialog.h"
#include "promo/popup_view.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"
#include "startup/marqellocal.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {
namespace {

using engine::Log;
using ZebAdSdk::AdIDs;
using ZebAdSdk::MarqelAds;

// Game time is stepped by hand here, and the splash component serves as a holder for the two
// panels that the popup switches.
class PopupViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Ten frames make one second of game time; the step counts 9, 2 and 12 in the tests rest
        // on this value.
        setFrameSeconds(0.1);
        bootWithEmptyScene();
        AdIDs::NativeTitle = "New Game Available";
        AdIDs::NativeBodyText = "Do you want to download a new version ?";
        AdIDs::NativeGameName = "Cliff Jumper";
        AdIDs::NativeURL = "com.example.cliff";
        AdIDs::LocalNativeGameName = "Dune Racer";
        AdIDs::LocalNativeURL = "com.example.dune";
        popup = engine::SceneObject::create("Popup")->addComponent<PopupView>();
        // The splash's panels, without running the splash itself.
        engine::SceneObject* splashObject = engine::SceneObject::create("Splash");
        // Switched off before the component is added, so that the component never sits on an
        // active object.
        splashObject->setActive(false);
        splash = splashObject->addComponent<Marqellocal>();
        splash->NativePopup = engine::SceneObject::create("NativePopup");
        splash->panelhomead = engine::SceneObject::create("PanelHomeAd");
        Marqellocal::Marqellocal_ins = splash;
        step();
    }
    // A missing part gives a readable placeholder, so a failed comparison shows that no dialog was
    // up instead of crashing on a null object.
    static std::string dialogText(const char* part) {
        engine::SceneObject* o = engine::SceneObject::find(std::string("AndroidDialog/DialogCanvas/Card/") + part);
        return o ? must(o->getComponent<engine::Text>())->text : "(no dialog)";
    }

    PopupView* popup = nullptr;
    Marqellocal* splash = nullptr;
};

TEST_F(PopupViewTest, TheDialogNamesTheGameOfTheChosenListsAndItsFirstButtonOpensItsStorePage) {
    struct Case { bool local; const char* message; const char* package; };
    for (const Case& c : {Case{false, "Do you want to download a new version ? Cliff Jumper", "com.example.cliff"},
                          Case{true, "Do you want to download a new version ? Dune Racer", "com.example.dune"}}) {
        // The flag chooses between the two name and address pairs set in SetUp. The expected
        // message is the shared body text, a space and the chosen game's name.
        MarqelAds::NativeLocalFlag = c.local;
        popup->OnDialogPopUp();
        ASSERT_TRUE(platform::AndroidDialog::showing());
        EXPECT_EQ(dialogText("Title"), "New Game Available");
        EXPECT_EQ(dialogText("Message"), c.message);
        EXPECT_EQ(dialogText("YesButton/Text"), "Ok");
        EXPECT_EQ(dialogText("NoButton/Text"), "Cancel");
        platform::AndroidDialog::press(0);
        // This has to stop the test when it fails, because back() on an empty list is undefined.
        ASSERT_FALSE(engine::Application::openedURLs().empty());
        const std::string& opened = engine::Application::openedURLs().back();
        EXPECT_NE(opened.find(std::string("id=") + c.package), std::string::npos) << opened;
        // 1.2 s of game time separate the two cases, more than the one second that the next test
        // measures between closing and what follows.
        step(12);
    }
    // The log is not cleared between the cases, so one press in each adds up to two.
    EXPECT_EQ(Log::count("OK button pressed"), 2);
}

TEST_F(PopupViewTest, ClosingTheDialogWithoutACachedHomePictureLeadsToTheSplashAd) {
    for (bool startAppDisabled : {false, true}) {
        MarqelAds::AD_FullScreenHomeFlag = true;  // switched on, but nothing is cached
        MarqelAds::AD_DisableStartApp = startAppDisabled;
        // The panel is on and time is stopped beforehand, so the checks after the press can see
        // both being changed by the close.
        splash->NativePopup->setActive(true);
        engine::Time::setTimeScale(0);
        popup->OnDialogPopUp();
        platform::AndroidDialog::press(1);
        EXPECT_TRUE(Log::contains("Cancel button pressed"));
        EXPECT_FALSE(splash->NativePopup->activeSelf());
        EXPECT_FALSE(splash->panelhomead->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // The two passes look for different lines, so what the first pass logged cannot satisfy
        // the second.
        const char* next = startAppDisabled ? "loading Native called . . . . . . . . ." : "ShowStartApp FuctionCalled*****************";
        // Nine frames are 0.9 s, still too early; the two after them reach 1.1 s, just past the
        // delay.
        step(9);
        EXPECT_FALSE(Log::contains(next)) << "one second of game time first";
        step(2);
        EXPECT_TRUE(Log::contains(next));
    }
}

TEST_F(PopupViewTest, TheHomeAdKeepsTheGamePaused) {
    // Called directly, without a dialog before it, so the stopped time comes from this call and
    // not from an earlier pause.
    popup->HomeAd();
    EXPECT_TRUE(Log::contains(" homead true"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace stunt::test
