// Unity Ads' rows. Its placements load by themselves, so a walk only asks whether they are ready.
#include <memory>

#include "ads/ad_peers.h"
#include "ads/ad_source_registry.h"
#include "ads/ad_sources.h"
#include "engine/io/log.h"
#include "platform/adnetworks/ad_networks.h"

using engine::Log;

namespace {

// present() must hold before ready() or show() is called, since both reach through the peer that
// it checks.
class UnityAdsInterstitialSource : public AdSource {
public:
    UnityAdsInterstitialSource() : AdSource("unityad", Format::Interstitial) {}
    bool present() const override { return AdPeers::unityAds().alive(); }
    bool ready() override { return AdPeers::unityAds()->is_unityadready(); }
    void load() override {}
    // The controller's call gives no result here, so success is read from the screen: a Unity Ads
    // full-screen ad must be up as soon as the call returns, or the row answers with a refusal and
    // its reason.
    Shown show() override {
        AdPeers::unityAds()->show_interestAd();
        return fullScreenAdUp(platform::AdNetwork::UnityAds) ? Shown::onScreen()
                                                             : Shown::refused("the \"video\" placement did not open");
    }
    void announce() const override { Log::info("unity Func Called . . . . ."); }
    const char* shownEvent() const override { return "ADShow UnityAD"; }
    const char* notReadyAnswer() const override { return "not ready"; }
};

// Same pattern for the rewarded placement. onScreen() only says that the video opened; whether it
// was watched to the end is not known at this point and is not reported here.
class UnityAdsRewardedSource : public AdSource {
public:
    UnityAdsRewardedSource() : AdSource("unityad", Format::Rewarded) {}
    bool present() const override { return AdPeers::unityAds().alive(); }
    bool ready() override { return AdPeers::unityAds()->is_unityrewardvideo_Available(); }
    void load() override {}
    Shown show() override {
        AdPeers::unityAds()->ShowRewardedAd();
        return fullScreenAdUp(platform::AdNetwork::UnityAds) ? Shown::onScreen()
                                                             : Shown::refused("the \"rewardedVideo\" placement did not open");
    }
    const char* shownEvent() const override { return "RewardVideo Unity"; }
    const char* notReadyAnswer() const override { return "not ready"; }
};

}  // namespace

// Both rows carry the name "unityad" and differ by format, so a name alone does not identify a
// row. The registry receives each one as a unique_ptr.
void addUnityAdsSources(AdSourceRegistry& registry) {
    registry.add(std::make_unique<UnityAdsInterstitialSource>());
    registry.add(std::make_unique<UnityAdsRewardedSource>());
}
