// Audience Network's rows: the interstitial, rewarded-video and banner controllers.
#include <memory>

#include "ads/ad_peers.h"
#include "ads/ad_source_registry.h"
#include "ads/ad_sources.h"
#include "engine/io/log.h"

using engine::Log;

namespace {

// Only present() copes with a missing controller. The other calls go straight through the peer
// reference, so present() has to be true before they are made.
class AudienceNetworkInterstitialSource : public AdSource {
public:
    AudienceNetworkInterstitialSource() : AdSource("fb", Format::Interstitial) {}
    bool present() const override { return AdPeers::fbInterstitial().alive(); }
    bool ready() override { return AdPeers::fbInterstitial()->isLoaded; }
    // A fresh load from the first placement of its waterfall.
    void load() override { AdPeers::fbInterstitial()->LoadInterstitial(); }
    Shown show() override {
        // The controller answers with a plain bool; false becomes a refusal with a reason, so the
        // caller can tell it from an ad that is on screen.
        return AdPeers::fbInterstitial()->ShowInterstitial() ? Shown::onScreen()
                                                             : Shown::refused("the library refused the interstitial");
    }
    void announce() const override { Log::info("facebook Func Called . . . . ."); }
    const char* shownEvent() const override { return "ADShow Facebook"; }
};

class AudienceNetworkRewardedSource : public AdSource {
public:
    AudienceNetworkRewardedSource() : AdSource("fb", Format::Rewarded) {}
    bool present() const override { return AdPeers::fbRewardedVideo().alive(); }
    bool ready() override { return AdPeers::fbRewardedVideo()->isLoaded; }
    void load() override { AdPeers::fbRewardedVideo()->LoadRewardedVideo(); }
    // onScreen means only that the video was started. Whether it was watched to the end is not
    // known at this point and is not reported here.
    Shown show() override {
        return AdPeers::fbRewardedVideo()->ShowRewardedVideo() ? Shown::onScreen()
                                                               : Shown::refused("the library refused the video");
    }
    const char* shownEvent() const override { return "RewardVideo Facebook"; }
};

// Whether the banner is loaded lives in the in-game manager's is_facebookbaner.
class AudienceNetworkBannerSource : public AdSource {
public:
    AudienceNetworkBannerSource() : AdSource("fb", Format::Banner) {}
    bool present() const override { return AdPeers::fbBanner().alive(); }
    // Reads the manager's flag, while present() looks only at the banner controller, so this call
    // needs the manager object to exist as well.
    bool ready() override { return AdPeers::manager()->is_facebookbaner; }
    void load() override { AdPeers::fbBanner()->loadbanner(); }
    Shown show() override {
        AdsFB_BannerController& banner = *AdPeers::fbBanner();
        // The result of the show is read from is_fb_bannershow, so the flag must be checked after
        // showBanner() has run, not before.
        banner.showBanner();
        return banner.is_fb_bannershow ? Shown::onScreen() : Shown::refused("the banner did not come up");
    }
    void announce() const override { Log::info("fb banner called"); }
    const char* shownEvent() const override { return "ADShow Banner Facebook"; }
};

// Each native panel loads and shows its own native ad object.
class AudienceNetworkNativeSource : public NativeAdSource {
public:
    AudienceNetworkNativeSource() : NativeAdSource("fb") {}
    bool present() const override { return true; }
    // Never ready, so a caller that goes by readiness does not pick this row for showing; show()
    // refuses as well if it is called anyway. The working path is fill(), which has the slot load
    // and show its own ad.
    bool ready() override { return false; }
    void load() override {}
    Shown show() override { return Shown::refused("a native ad is shown by its panel"); }
    const char* shownEvent() const override { return ""; }
    void fill(NativeSlot& slot) override { slot.fillWithNativeAd(); }
};

}  // namespace

// The registry takes ownership of each source. All four carry the name "fb", and the first three
// differ by their Format, so a lookup by name alone would not tell them apart.
void addAudienceNetworkSources(AdSourceRegistry& registry) {
    registry.add(std::make_unique<AudienceNetworkInterstitialSource>());
    registry.add(std::make_unique<AudienceNetworkRewardedSource>());
    registry.add(std::make_unique<AudienceNetworkBannerSource>());
    registry.add(std::make_unique<AudienceNetworkNativeSource>());
}
