/*
 * Puts AdMob-shaped ad objects on top of AdNetworks, which decides the load answers and draws the
 * ads. A load keeps its ticket in pending_ until the answer arrives on a later frame; the answer
 * clears the ticket, sets loaded_ and then runs the game's handler. Banners come on screen from
 * inside that answer, while interstitials and the rewarded video wait for show(), which uses up
 * the load. Banner views and interstitials must be owned by a shared_ptr, since their callbacks
 * find them through weak or shared pointers.
 */
#include "platform/adnetworks/admob.h"

#include "engine/core/process_state.h"
#include "engine/core/scene_object.h"

namespace platform {

namespace {

// Sizes in canvas units (density 2 on the 1280 x 720 reference).
BannerPlacement placementOf(AdmobAdSize size, AdmobAdPosition position) {
    // The anchor is also the banner's pivot, so the rectangle stays inside the canvas: Banner at
    // TopRight has anchor {1, 1} and covers x 640 to 1280, y 620 to 720.
    BannerPlacement p;
    switch (size) {
        case AdmobAdSize::SmartBanner: p.size = {1280, 64}; break;  // 32 dp high on a landscape phone
        case AdmobAdSize::Banner: p.size = {640, 100}; break;
        case AdmobAdSize::MediumRectangle:
            p.size = {600, 500};
            p.format = AdFormat::BigBanner;
            break;
    }
    switch (position) {
        case AdmobAdPosition::Top: p.anchor = {0.5f, 1}; break;
        case AdmobAdPosition::Bottom: p.anchor = {0.5f, 0}; break;
        case AdmobAdPosition::TopLeft: p.anchor = {0, 1}; break;
        case AdmobAdPosition::TopRight: p.anchor = {1, 1}; break;
    }
    return p;
}

}  // namespace

AdmobBannerView::AdmobBannerView(std::string unitId, AdmobAdSize size, AdmobAdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {}

AdmobBannerView::~AdmobBannerView() {
    AdNetworks::cancel(pending_);
    // destroy() empties the reference, so a banner it already removed is not destroyed twice.
    if (banner_) AdNetworks::destroyBanner(banner_.get());
}

void AdmobBannerView::loadAd(const AdmobAdRequest&) {
    if (destroyed_) return;
    // A new load replaces the one in flight, whose answer is dropped.
    AdNetworks::cancel(pending_);
    std::weak_ptr<AdmobBannerView> self = weak_from_this();
    const AdFormat format = size_ == AdmobAdSize::MediumRectangle ? AdFormat::BigBanner : AdFormat::Banner;
    pending_ = AdNetworks::load(AdNetwork::AdMob, format, unitId_, [self](const std::string& error) {
        auto me = self.lock();
        if (!me || me->destroyed_) return;
        // Cleared before the handlers run, so a handler can call loadAd() again and keep its new
        // ticket.
        me->pending_ = 0;
        if (!error.empty()) {
            me->loaded_ = false;
            if (me->onAdFailedToLoad) me->onAdFailedToLoad(error);
            return;
        }
        me->loaded_ = true;
        // The first filled load creates the rectangle and later loads reuse it.
        if (!me->banner_) {
            me->banner_ = engine::Ref<engine::SceneObject>(AdNetworks::createBanner(
                AdNetwork::AdMob, me->unitId_, placementOf(me->size_, me->position_), [self] {
                    if (auto m = self.lock(); m && !m->destroyed_ && m->onAdLeftApplication) m->onAdLeftApplication();
                }));
        }
        // A banner view comes on screen by itself once loaded, unless it was hidden.
        AdNetworks::setBannerVisible(me->banner_.get(), !me->hidden_);
        if (me->onAdLoaded) me->onAdLoaded();
    });
}

void AdmobBannerView::show() {
    if (destroyed_) return;
    // Recorded even while nothing is loaded: the load's answer reads hidden_ to decide whether the
    // banner appears.
    hidden_ = false;
    if (loaded_) AdNetworks::setBannerVisible(banner_.get(), true);
}

void AdmobBannerView::hide() {
    hidden_ = true;
    AdNetworks::setBannerVisible(banner_.get(), false);
}

void AdmobBannerView::destroy() {
    destroyed_ = true;
    loaded_ = false;
    AdNetworks::cancel(pending_);
    pending_ = 0;
    if (banner_) AdNetworks::destroyBanner(banner_.get());
    banner_ = {};
}

bool AdmobBannerView::onScreen() const {
    const engine::SceneObject* b = banner_.get();
    return b && b->activeSelf();
}

AdmobInterstitial::AdmobInterstitial(std::string unitId) : unitId_(std::move(unitId)) {}

AdmobInterstitial::~AdmobInterstitial() { AdNetworks::cancel(pending_); }

void AdmobInterstitial::loadAd(const AdmobAdRequest&) {
    if (destroyed_) return;
    AdNetworks::cancel(pending_);
    std::weak_ptr<AdmobInterstitial> self = weak_from_this();
    pending_ = AdNetworks::load(AdNetwork::AdMob, AdFormat::Interstitial, unitId_, [self](const std::string& error) {
        auto me = self.lock();
        if (!me || me->destroyed_) return;
        me->pending_ = 0;
        me->loaded_ = error.empty();
        if (error.empty()) {
            if (me->onAdLoaded) me->onAdLoaded();
        } else if (me->onAdFailedToLoad) {
            me->onAdFailedToLoad(error);
        }
    });
}

void AdmobInterstitial::show() {
    if (!isLoaded()) return;
    // Strong, unlike the weak pointer in loadAd(): the callbacks must still find the object when
    // the ad closes, even if the game has let go of it.
    std::shared_ptr<AdmobInterstitial> self = shared_from_this();
    if (!AdNetworks::showFullScreen(AdNetwork::AdMob, AdFormat::Interstitial, unitId_,
                                    [self] {
                                        if (!self->destroyed_ && self->onAdLeftApplication) self->onAdLeftApplication();
                                    },
                                    [self](FullScreenOutcome) {
                                        if (!self->destroyed_ && self->onAdClosed) self->onAdClosed();
                                    }))
        return;
    // Reached once the ad is up; a refused show returns earlier and keeps loaded_, so it can be
    // tried again. Clearing it before onAdOpening means one load gives one show.
    loaded_ = false;
    if (onAdOpening) onAdOpening();
}

void AdmobInterstitial::destroy() {
    destroyed_ = true;
    loaded_ = false;
    AdNetworks::cancel(pending_);
    pending_ = 0;
}

AdmobRewardedVideo& AdmobRewardedVideo::instance() {
    static AdmobRewardedVideo video;
    return video;
}
const engine::KeepsInitialValues kRewardedVideoAtStart{AdmobRewardedVideo::instance()};

void AdmobRewardedVideo::loadAd(const AdmobAdRequest&, const std::string& unitId) {
    // Returns without running a handler, so a caller must not wait for onAdLoaded when a video is
    // already loaded or on its way.
    if (pending_ != 0 || loaded_) return;  // one video at a time
    unitId_ = unitId;
    pending_ = AdNetworks::load(AdNetwork::AdMob, AdFormat::RewardedVideo, unitId, [](const std::string& error) {
        AdmobRewardedVideo& me = instance();
        me.pending_ = 0;
        me.loaded_ = error.empty();
        if (error.empty()) {
            if (me.onAdLoaded) me.onAdLoaded();
        } else if (me.onAdFailedToLoad) {
            me.onAdFailedToLoad(error);
        }
    });
}

void AdmobRewardedVideo::show() {
    if (!loaded_) return;
    if (!AdNetworks::showFullScreen(AdNetwork::AdMob, AdFormat::RewardedVideo, unitId_, {}, [](FullScreenOutcome outcome) {
            AdmobRewardedVideo& me = instance();
            // The reward comes before the closing; a skipped video reports the closing alone.
            if (outcome == FullScreenOutcome::Completed && me.onAdRewarded) me.onAdRewarded("coins", 1);
            if (me.onAdClosed) me.onAdClosed();
        }))
        return;
    loaded_ = false;
    if (onAdOpening) onAdOpening();
}

}  // namespace platform
