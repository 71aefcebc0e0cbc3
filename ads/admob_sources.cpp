// AdMob's rows: every AdMob object belongs to the main-menu ad manager.
#include <memory>

#include "ads/ad_peers.h"
#include "ads/ad_source_registry.h"
#include "ads/ad_sources.h"
#include "engine/io/log.h"
#include "platform/adnetworks/ad_networks.h"
#include "platform/adnetworks/admob.h"

using engine::Log;

namespace {

// Holds no state of its own: each call goes to the peer that AdPeers returns at that moment. Only
// present() tests that peer; the other methods use it directly, so present() has to be true before
// they are called.
class AdmobInterstitialSource : public AdSource {
public:
    AdmobInterstitialSource() : AdSource("admob", Format::Interstitial) {}
    bool present() const override { return AdPeers::admob().alive(); }
    bool ready() override { return AdPeers::admob()->check_interestitialAdmob; }
    void load() override { AdPeers::admob()->request_interestitial(); }
    Shown show() override {
        AdPeers::admob()->show_interestitial();
        // The outcome is not taken from the show call but from asking, right after it, whether an
        // AdMob full-screen ad is up. The ad therefore has to count as up by the time the call
        // returns, or the show is reported as refused.
        return fullScreenAdUp(platform::AdNetwork::AdMob) ? Shown::onScreen() : Shown::refused("the interstitial did not open");
    }
    void announce() const override { Log::info("Admob Func Called . . . . ."); }
    const char* shownEvent() const override { return "ADShow Admob"; }
};

// Works like the interstitial source, with the video's own ready flag and request. It does not
// override announce(), so the base class's version applies.
class AdmobRewardedSource : public AdSource {
public:
    AdmobRewardedSource() : AdSource("admob", Format::Rewarded) {}
    bool present() const override { return AdPeers::admob().alive(); }
    bool ready() override { return AdPeers::admob()->check_VideoAdmob; }
    void load() override { AdPeers::admob()->request_rewardvideo(); }
    Shown show() override {
        AdPeers::admob()->showrewardvideo();
        return fullScreenAdUp(platform::AdNetwork::AdMob) ? Shown::onScreen() : Shown::refused("the video did not open");
    }
    const char* shownEvent() const override { return "RewardVideo Admob"; }
};

// The normal banner; whether it is loaded lives in the in-game manager's is_admobbaner.
class AdmobBannerSource : public AdSource {
public:
    AdmobBannerSource() : AdSource("admob", Format::Banner) {}
    bool present() const override { return AdPeers::admob().alive(); }
    // Readiness comes from a different peer than present() tests: the flag is on the manager,
    // while loading and showing go to the AdMob object.
    bool ready() override { return AdPeers::manager()->is_admobbaner; }
    void load() override { AdPeers::admob()->request_normal_banner(); }
    Shown show() override {
        AdsManagerMainMenu& admob = *AdPeers::admob();
        admob.show_normal_banner();
        // A banner is not a full-screen ad, so fullScreenAdUp() cannot judge it; the flag is read
        // after the show call for that reason.
        return admob.is_admobban_show ? Shown::onScreen() : Shown::refused("the banner did not come up");
    }
    void announce() const override {
        Log::info("show admob network");
        Log::info("admob banner called");
    }
    const char* shownEvent() const override { return "ADShow Banner Admob"; }
};

// A native slot's AdMob content is the big banner, which the panel requests with its own key.
class AdmobNativeSource : public NativeAdSource {
public:
    AdmobNativeSource() : NativeAdSource("admob") {}
    bool present() const override { return AdPeers::admob().alive(); }
    bool ready() override { return AdPeers::admob()->checkbigbanner; }
    // A load asked for through this source starts nothing, so ready() changes only when
    // checkbigbanner is set elsewhere.
    void load() override {}
    Shown show() override {
        AdPeers::admob()->show_Big_banner();
        // The view is a static of the manager's class and may be null; testing it first turns a
        // missing view into a refusal instead of a null dereference.
        return AdsManagerMainMenu::big_bannerView && AdsManagerMainMenu::big_bannerView->onScreen()
                   ? Shown::onScreen()
                   : Shown::refused("the big banner did not come up");
    }
    const char* shownEvent() const override { return ""; }  // the panel logs its own lines
    // The source picks the content and the slot does the filling, so a caller can fill a slot
    // without knowing which network it got.
    void fill(NativeSlot& slot) override { slot.fillWithBigBanner(); }
};

}  // namespace

// The registry receives ownership of each source. The constructors here touch no peer, so the
// sources can be registered before the ad managers exist.
void addAdmobSources(AdSourceRegistry& registry) {
    registry.add(std::make_unique<AdmobInterstitialSource>());
    registry.add(std::make_unique<AdmobRewardedSource>());
    registry.add(std::make_unique<AdmobBannerSource>());
    registry.add(std::make_unique<AdmobNativeSource>());
}
