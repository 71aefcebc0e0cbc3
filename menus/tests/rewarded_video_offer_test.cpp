// The level screen's rewarded-video button: pressable only while a video is ready; a video
// watched to the end credits "TotalEarning" once, one closed early credits nothing; the caption
// says which.
#include <string>

#include "ads/tests/ad_manager_fixture.h"
#include "ads/watch_video_caller.h"
#include "engine/core/scene_object.h"
#include "engine/io/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "menus/rewarded_video_offer.h"
#include "platform/adnetworks/ad_networks.h"
#include "sdk/marqel_ads.h"

namespace stunt::test {
namespace {

using platform::AdNetworks;

// Runs the offer against the simulated ad networks, so each viewing goes through a real load, show
// and close of the fake full-screen ad.
class RewardedVideoOfferTest : public AdManagerTest {
protected:
    RewardedVideoOffer& offer() {
        engine::Canvas* canvas = engine::ui::makeCanvas("LevelScreen");
        engine::Button* b = engine::ui::makeButton(canvas, "WatchVideoButton", "", engine::ui::Layout::centered(0, 0, 400, 80));
        auto* o = b->object().addComponent<RewardedVideoOffer>();
        o->button = b;
        // The caption is the "Text" child of the button's own object, so the offer changes the
        // label that the player presses.
        o->caption = engine::Ref<engine::Text>(b->object().findChild("Text")->getComponent<engine::Text>());
        o->caller = b->object().addComponent<WatchVideoCaller>();
        step(1);
        return *o;
    }
    static std::string caption(const RewardedVideoOffer& o) { return o.caption->text; }
};

TEST_F(RewardedVideoOfferTest, OffersOnlyAReadyVideoAndCreditsOnlyOneWatchedToTheEnd) {
    ZebAdSdk::MarqelAds::setdata_orderstring(4, "unityad,fb");
    fill(false, false, true);
    createManager(0);  // its first loads have not answered yet
    // Made while the first loads are still pending, so the first state to check is "no video", not
    // the offer.
    RewardedVideoOffer& o = offer();
    EXPECT_FALSE(o.button->interactable);
    EXPECT_EQ(caption(o), RewardedVideoOffer::kNone);
    ASSERT_TRUE(runUntil([&] { return o.button->interactable; }, 5));
    EXPECT_EQ(caption(o), RewardedVideoOffer::kOffer);

    // `earningAfter` is the running total, not the gain: the first row earns 100, and the second
    // expects the same 100 because nothing is added.
    struct Watch {
        bool toTheEnd;
        int earningAfter;
        const char* said;
    };
    for (const Watch& w : {Watch{true, 100, RewardedVideoOffer::kEarned}, Watch{false, 100, RewardedVideoOffer::kNoReward}}) {
        ASSERT_TRUE(runUntil([&] { return o.button->interactable; }, 5));
        o.watch();
        ASSERT_TRUE(runUntil([] { return AdNetworks::fullScreenShowing(); }, 2));
        step(1);
        EXPECT_FALSE(o.button->interactable) << "not pressable while the video is up";
        // A finished countdown makes closeFullScreen() report Completed; closing while it still
        // runs reports Skipped.
        if (w.toTheEnd) AdNetworks::finishCountdown();
        AdNetworks::closeFullScreen();
        step(2);
        EXPECT_EQ(engine::Prefs::getInt("TotalEarning"), w.earningAfter);
        // The result caption must outlast the next load: the button is pressable again while the
        // text still tells how the last video ended.
        ASSERT_TRUE(runUntil([&] { return o.button->interactable; }, 5)) << "the next video loads";
        EXPECT_EQ(caption(o), w.said);
    }
}

}  // namespace
}  // namespace stunt::test
