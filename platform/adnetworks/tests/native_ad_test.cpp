// Emulated native ads: loads answered by the fill rule, texts only after a load, the cover and
// icon drawn into the game's areas, taps on the registered areas only, and the AdChoices mark.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_builders.h"
#include "platform/adnetworks/ad_networks.h"
#include "platform/adnetworks/audience_network.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {
namespace {

namespace ui = engine::ui;
using engine::EventSystem;
using engine::SceneObject;
using platform::AdNetwork;
using platform::AdNetworks;
using platform::AudienceNetworkNativeAd;

// Gives native ads a small game panel with a media area, an icon area and a real button for the
// call to action. The button logs "game button" while the ad's handlers log their own words, so
// the log tells whether a tap reached the ad or the game. At 0.1 s per frame, six steps carry a
// load past its 0.5 s answer time.
class AudienceNetworkNativeAdTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setFrameSeconds(0.1);
        bootWithEmptyScene();
        AdNetworks::setRule(AdNetwork::AudienceNetwork, {true, "No fill", 0.5});
        engine::Canvas* canvas = ui::makeCanvas("Canvas");
        panel = &ui::makePanel(canvas, "Panel", ui::Layout{100, 100, 600, 400})->object();
        media = &ui::makeObject(panel, "Media", ui::Layout{0, 100, 600, 300})->object();
        icon = &ui::makeObject(panel, "Icon", ui::Layout{0, 0, 100, 100})->object();
        cta = ui::makeButton(panel, "CallToAction", "", ui::Layout{400, 0, 200, 100});
        cta->onClick += [this] { log.push_back("game button"); };
    }
    std::shared_ptr<AudienceNetworkNativeAd> nativeAd(const std::string& id) {
        auto ad = std::make_shared<AudienceNetworkNativeAd>(id);
        ad->registerGameObjectForInteraction(*panel);
        ad->onLoaded = [this] { log.push_back("loaded"); };
        ad->onFailed = [this](const std::string& e) { log.push_back("failed: " + e); };
        ad->onImpression = [this] { log.push_back("impression"); };
        ad->onClicked = [this] { log.push_back("clicked"); };
        return ad;
    }
    // Needs a rule that fills, as SetUp() leaves it. The log is cleared after the answer, so a
    // caller sees only what happens from then on, without the "loaded" entry.
    std::shared_ptr<AudienceNetworkNativeAd> loaded(const std::string& id) {
        auto ad = nativeAd(id);
        ad->loadAd();
        step(6);
        log.clear();
        return ad;
    }
    // Taps the centre of `area` through the hit test.
    void tap(SceneObject* area) { EventSystem::clickObject(*area); }

    // Plain pointers into the scene SetUp() builds for each case; the scene owns the objects.
    SceneObject* panel = nullptr;
    SceneObject* media = nullptr;
    SceneObject* icon = nullptr;
    engine::Button* cta = nullptr;
    std::vector<std::string> log;
};

TEST_F(AudienceNetworkNativeAdTest, ALoadIsAnsweredLaterByTheFillRuleAndTheTextsComeWithTheAd) {
    for (bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "fills" : "no fill");
        log.clear();
        // The record of loads is emptied each round, so entry 0 checked below belongs to this
        // round's ad and not to the previous one.
        AdNetworks::clearLoads();
        AdNetworks::setRule(AdNetwork::AudienceNetwork, {fill, "No fill", 0.5});
        auto ad = nativeAd("fb-native");
        ad->loadAd();
        EXPECT_EQ(ad->advertiserName(), "");
        step(4);
        EXPECT_TRUE(log.empty()) << "answered before 0.5 s";
        step(2);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], fill ? "loaded" : "failed: No fill");
        EXPECT_EQ(ad->isAdValid(), fill);
        ASSERT_EQ(AdNetworks::loads().size(), 1u);
        EXPECT_EQ(AdNetworks::loads()[0].format, platform::AdFormat::Native);
        EXPECT_EQ(AdNetworks::loads()[0].unitId, "fb-native");
        const std::vector<std::string> texts = {ad->advertiserName(), ad->socialContext(), ad->body(),
                                                ad->sponsoredTranslation(), ad->callToAction()};
        // All five texts follow the fill: present after a filled load, empty after a failed one.
        for (const std::string& t : texts) EXPECT_EQ(t.empty(), !fill) << t;
        // Registering areas is refused without a loaded ad, while the tie to the panel checked
        // next holds either way.
        EXPECT_EQ(ad->registerGameObjectsForInteraction(media, &cta->object(), icon), fill);
        EXPECT_EQ(ad->registeredObject(), panel);
    }
}

TEST_F(AudienceNetworkNativeAdTest, TheAdDrawsIntoItsAreasAndOnlyRegisteredAreasTakeTaps) {
    struct Case { const char* what; bool ctaRegistered; bool iconAsCallToAction; };
    // In the second case the icon object is passed as the call to action and no icon is given. It
    // must still take taps, but gets no icon drawing, and the game's button stays unregistered.
    const Case cases[] = {{"media, call to action, icon", true, false}, {"media, icon as call to action", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ad = loaded("fb-native");
        ASSERT_TRUE(c.iconAsCallToAction ? ad->registerGameObjectsForInteraction(media, icon, nullptr)
                                         : ad->registerGameObjectsForInteraction(media, &cta->object(), icon));
        EXPECT_NE(media->findChild(AudienceNetworkNativeAd::kCoverName), nullptr);
        EXPECT_EQ(icon->findChild(AudienceNetworkNativeAd::kIconName) != nullptr, !c.iconAsCallToAction)
            << "no icon is drawn into an area that was not given as the icon";
        // The impression is due on the frame after the areas are registered. The second step would
        // show up a repeated one, since the log must hold exactly one entry.
        step(2);
        EXPECT_EQ(log, std::vector<std::string>{"impression"});
        log.clear();
        tap(media);
        tap(icon);
        tap(&cta->object());
        // A registered button yields "clicked" and no "game button": the ad's tap area takes the
        // tap before the game's own handler. Left unregistered, the button works as usual.
        const std::vector<std::string> expected =
            c.ctaRegistered ? std::vector<std::string>{"clicked", "clicked", "clicked"}
                            : std::vector<std::string>{"clicked", "clicked", "game button"};
        EXPECT_EQ(log, expected);

        // Disposed: the drawings and tap areas leave the game's objects, the areas are the game's again.
        log.clear();
        ad->dispose();
        // The children are counted after a frame has passed since dispose(). Empty areas also
        // matter to the next round, which registers the same objects with a new ad.
        step(1);
        EXPECT_EQ(media->childCount(), 0);
        EXPECT_EQ(icon->childCount(), 0);
        tap(media);
        tap(&cta->object());
        // One entry for two taps: the media area no longer answers to anything, and the button is
        // back with the game.
        EXPECT_EQ(log, std::vector<std::string>{"game button"});
        EXPECT_EQ(ad->advertiserName(), "");
    }
}

TEST_F(AudienceNetworkNativeAdTest, AnAdLetGoOfOrDisposedWhileLoadingReportsNothingAndLeavesNoDrawings) {
    auto disposed = nativeAd("fb-a");
    disposed->loadAd();
    disposed->dispose();
    auto dropped = nativeAd("fb-b");
    dropped->loadAd();
    dropped.reset();
    step(10);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(AdNetworks::pendingLoads(), 0);

    // Replaced by the next request while its areas are registered, as a panel does.
    auto shown = loaded("fb-c");
    shown->registerGameObjectsForInteraction(media, nullptr, icon);
    // The new ad is built first, then the assignment drops the last reference to the old one. That
    // happens before the frame on which the old ad's impression was due, so neither its drawings
    // nor an impression may appear.
    shown = nativeAd("fb-d");
    step(1);
    EXPECT_EQ(media->childCount(), 0);
    EXPECT_EQ(icon->childCount(), 0);
    EXPECT_TRUE(log.empty()) << "no impression for an ad let go of";
}

TEST_F(AudienceNetworkNativeAdTest, TheAdChoicesWidgetShowsItsMarkOnlyForALoadedAd) {
    SceneObject* widget = &ui::makeObject(panel, "AdChoices", ui::Layout{500, 370, 100, 30})->object();
    auto* choices = widget->addComponent<platform::AudienceNetworkAdChoices>();
    auto pending = nativeAd("fb-pending");
    pending->loadAd();
    // No frame has passed since loadAd(), so this ad cannot have been answered yet and the mark
    // has to stay hidden.
    choices->setAd(pending);
    EXPECT_FALSE(choices->markShown());
    // The ad is a temporary that nobody keeps, and the widget refers to it only weakly. The mark
    // is therefore decided when the ad is set, and is still shown on the next line.
    choices->setAd(loaded("fb-loaded"));
    EXPECT_TRUE(choices->markShown());
    SceneObject* mark = widget->findChild(platform::AudienceNetworkAdChoices::kMarkName);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(must(must(mark->findChild("Label"))->getComponent<engine::Text>())->text, "AdChoices");
    // Setting null hides the mark again.
    choices->setAd(nullptr);
    EXPECT_FALSE(choices->markShown());
}

}  // namespace
}  // namespace stunt::test
