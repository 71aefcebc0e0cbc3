#pragma once
// Stand-in for the AdMob client library: banner views, interstitials and the one shared
// rewarded-video object, answering through their handlers on the main thread (see ad_networks.h
// for fill, timing and the on-screen look). Loads take an (empty) ad request.
//
// A banner view comes on screen by itself when it has loaded, until hide(); show() brings it
// back. Interstitials are made with std::make_shared, so one on screen keeps its object alive
// until it has reported its closing; destroy() silences an object's handlers.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "platform/adnetworks/ad_networks.h"

namespace engine {
class SceneObject;
}

namespace platform {

struct AdmobAdRequest {};

enum class AdmobAdSize { SmartBanner, Banner, MediumRectangle };
enum class AdmobAdPosition { Top, Bottom, TopLeft, TopRight };

class AdmobBannerView : public std::enable_shared_from_this<AdmobBannerView> {
public:
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeftApplication;  // the banner was tapped

    AdmobBannerView(std::string unitId, AdmobAdSize size, AdmobAdPosition position);
    ~AdmobBannerView();
    AdmobBannerView(const AdmobBannerView&) = delete;
    AdmobBannerView& operator=(const AdmobBannerView&) = delete;

    const std::string& unitId() const { return unitId_; }
    AdmobAdSize size() const { return size_; }
    AdmobAdPosition position() const { return position_; }
    void loadAd(const AdmobAdRequest& request);
    bool loaded() const { return loaded_; }
    void show();
    void hide();
    void destroy();
    bool onScreen() const;

private:
    std::string unitId_;
    AdmobAdSize size_;
    AdmobAdPosition position_;
    engine::Ref<engine::SceneObject> banner_;
    AdNetworks::Ticket pending_ = 0;
    bool loaded_ = false;
    bool hidden_ = false;  // hide() was asked last
    bool destroyed_ = false;
};

class AdmobInterstitial : public std::enable_shared_from_this<AdmobInterstitial> {
public:
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeftApplication;

    explicit AdmobInterstitial(std::string unitId);
    ~AdmobInterstitial();
    AdmobInterstitial(const AdmobInterstitial&) = delete;
    AdmobInterstitial& operator=(const AdmobInterstitial&) = delete;

    const std::string& unitId() const { return unitId_; }
    void loadAd(const AdmobAdRequest& request);
    bool isLoaded() const { return loaded_ && !destroyed_; }
    void show();
    void destroy();

private:
    std::string unitId_;
    AdNetworks::Ticket pending_ = 0;
    bool loaded_ = false;
    bool destroyed_ = false;
};

// The library's one rewarded-video object.
class AdmobRewardedVideo {
public:
    static AdmobRewardedVideo& instance();

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const std::string& type, double amount)> onAdRewarded;
    std::function<void()> onAdClosed;

    void loadAd(const AdmobAdRequest& request, const std::string& unitId);
    bool isLoaded() const { return loaded_; }
    void show();

private:
    AdNetworks::Ticket pending_ = 0;
    bool loaded_ = false;
    std::string unitId_;
};

}  // namespace platform
