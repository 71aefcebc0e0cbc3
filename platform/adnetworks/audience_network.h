#pragma once
// Stand-in for the Audience Network client library: interstitials, rewarded videos, banner ad
// views and native ads by placement id, each answering through its handlers on the main thread
// (see ad_networks.h for fill, timing and the on-screen look).
//
// Ad objects are made with std::make_shared: a full-screen ad on screen keeps its object alive
// until it has reported how it ended, as the library does for an ad its owner has let go of.
// An ad object loads once per loadAd(); a second load while one is out is refused with the error
// "Ad already loading". show() is refused (false) unless the object holds a loaded ad that was
// not shown yet. dispose() silences every handler, drops a pending answer and takes a banner off
// the screen; a full-screen ad already up stays up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "platform/adnetworks/ad_networks.h"

namespace engine {
class SceneObject;
}

namespace platform {

struct AudienceNetworkLoads;  // the load rule the ad objects share

// The library's pixel-to-unit conversion: units are pixels / density (2 unless a test sets it).
class AudienceNetworkAdUtility {
public:
    static float convertPixelsToUnits(float pixels);
    static void setDensity(float density);
};

// What the full-screen ad objects have in common.
class AudienceNetworkFullScreenAd : public std::enable_shared_from_this<AudienceNetworkFullScreenAd> {
public:
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailed;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onClosed;
    std::function<void()> onActivityDestroyed;  // never raised by this stand-in

    AudienceNetworkFullScreenAd(AdFormat format, std::string placementId);
    virtual ~AudienceNetworkFullScreenAd();
    AudienceNetworkFullScreenAd(const AudienceNetworkFullScreenAd&) = delete;
    AudienceNetworkFullScreenAd& operator=(const AudienceNetworkFullScreenAd&) = delete;

    const std::string& placementId() const { return placementId_; }
    // Ties the ad to a scene object, as the library asks; kept for the record only.
    void registerForAdInteraction(engine::SceneObject& object);
    void loadAd();
    bool isValid() const { return loaded_ && !disposed_; }
    bool show();
    void dispose();
    bool disposed() const { return disposed_; }

protected:
    virtual void gone(FullScreenOutcome outcome);

private:
    friend struct AudienceNetworkLoads;
    AdFormat format_;
    std::string placementId_;
    engine::Ref<engine::SceneObject> registered_;
    AdNetworks::Ticket pending_ = 0;
    bool loaded_ = false;
    bool disposed_ = false;
    bool showing_ = false;
};

class AudienceNetworkInterstitial : public AudienceNetworkFullScreenAd {
public:
    explicit AudienceNetworkInterstitial(std::string placementId)
        : AudienceNetworkFullScreenAd(AdFormat::Interstitial, std::move(placementId)) {}
};

class AudienceNetworkRewardedVideo : public AudienceNetworkFullScreenAd {
public:
    std::function<void()> onComplete;  // watched to the end; raised before onClosed

    explicit AudienceNetworkRewardedVideo(std::string placementId)
        : AudienceNetworkFullScreenAd(AdFormat::RewardedVideo, std::move(placementId)) {}

protected:
    void gone(FullScreenOutcome outcome) override;
};

// A banner ad view, `height` units high across the screen.
class AudienceNetworkAdView : public std::enable_shared_from_this<AudienceNetworkAdView> {
public:
    static constexpr float kBannerHeight50 = 50;

    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailed;
    std::function<void()> onImpression;
    std::function<void()> onClicked;

    AudienceNetworkAdView(std::string placementId, float height);
    ~AudienceNetworkAdView();
    AudienceNetworkAdView(const AudienceNetworkAdView&) = delete;
    AudienceNetworkAdView& operator=(const AudienceNetworkAdView&) = delete;

    const std::string& placementId() const { return placementId_; }
    void registerForAdInteraction(engine::SceneObject& object);
    void loadAd();
    bool isLoaded() const { return loaded_ && !disposed_; }
    // Puts the loaded banner on screen with its top-left corner at (x, y) units from the screen's
    // top-left; false when nothing is loaded.
    bool show(float x, float y);
    void dispose();
    bool disposed() const { return disposed_; }
    bool onScreen() const;
    engine::Vec2 shownAt() const { return shownAt_; }

private:
    friend struct AudienceNetworkLoads;
    std::string placementId_;
    float height_;
    engine::Ref<engine::SceneObject> registered_;
    engine::Ref<engine::SceneObject> banner_;
    AdNetworks::Ticket pending_ = 0;
    bool loaded_ = false;
    bool disposed_ = false;
    engine::Vec2 shownAt_;
};

// A native ad: the game lays the ad out in its own widgets. After the load the ad's texts can be
// read, and the game hands the library the screen areas of the ad: the library draws the cover
// picture into the media area and the icon into the icon area (here coloured rectangles with a
// label), and a tap on any registered area (media, call to action, icon) is the ad's click.
// Before a load has answered, or after dispose(), the texts are empty and nothing is registered.
// dispose() also takes the drawings and tap areas out of the game's objects; so does letting the
// last reference go.
class AudienceNetworkNativeAd : public std::enable_shared_from_this<AudienceNetworkNativeAd> {
public:
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailed;
    std::function<void()> onImpression;  // once per load, on the frame after the areas are registered
    std::function<void()> onClicked;

    explicit AudienceNetworkNativeAd(std::string placementId);
    virtual ~AudienceNetworkNativeAd();
    AudienceNetworkNativeAd(const AudienceNetworkNativeAd&) = delete;
    AudienceNetworkNativeAd& operator=(const AudienceNetworkNativeAd&) = delete;

    const std::string& placementId() const { return placementId_; }
    // Ties the ad to the object that shows it, as the library asks; kept for the record only.
    void registerGameObjectForInteraction(engine::SceneObject& object);
    engine::SceneObject* registeredObject() const { return registered_.get(); }
    void loadAd();
    bool isAdValid() const { return loaded_ && !disposed_; }

    // Any area may be null. Replaces the areas of an earlier call; false (nothing registered)
    // unless a loaded ad is held.
    bool registerGameObjectsForInteraction(engine::SceneObject* media, engine::SceneObject* callToAction,
                                           engine::SceneObject* icon);
    // The object is one of the registered areas: a tap on it reaches the ad.
    bool isClickable(const engine::SceneObject& area) const;

    std::string advertiserName() const;
    std::string socialContext() const;
    std::string body() const;
    std::string sponsoredTranslation() const;
    std::string callToAction() const;

    void dispose();
    bool disposed() const { return disposed_; }

    // Child names of what the ad puts into the game's areas.
    static constexpr const char* kCoverName = "AdCover";
    static constexpr const char* kIconName = "AdIcon";
    static constexpr const char* kTapAreaName = "AdTapArea";

private:
    friend struct AudienceNetworkLoads;
    void clearAreas();
    void addTapArea(engine::SceneObject& area);

    std::string placementId_;
    engine::Ref<engine::SceneObject> registered_;
    std::vector<engine::Ref<engine::SceneObject>> made_;      // drawings and tap areas
    std::vector<engine::Ref<engine::SceneObject>> clickable_;  // the registered areas
    AdNetworks::Ticket pending_ = 0;
    bool loaded_ = false;
    bool disposed_ = false;
    bool impressionDue_ = false;
};

// The library's AdChoices widget: given a loaded native ad, it shows the small "AdChoices" mark
// (the ad's attribution and opt-out link) inside its object; without one the mark is hidden.
class AudienceNetworkAdChoices : public engine::Component {
public:
    AudienceNetworkAdChoices() { setTicks(0); }

    void setAd(const std::shared_ptr<AudienceNetworkNativeAd>& ad);
    std::shared_ptr<AudienceNetworkNativeAd> ad() const { return ad_.lock(); }
    bool markShown() const;

    static constexpr const char* kMarkName = "AdChoicesMark";

private:
    std::weak_ptr<AudienceNetworkNativeAd> ad_;
    engine::Ref<engine::SceneObject> mark_;
};

}  // namespace platform
