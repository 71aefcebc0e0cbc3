#include "platform/adnetworks/audience_network.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "engine/ui/rect_transform.h"

namespace platform {

namespace {
float gDensity = 2.0f;
}

float AudienceNetworkAdUtility::convertPixelsToUnits(float pixels) { return pixels / gDensity; }

void AudienceNetworkAdUtility::setDensity(float density) { gDensity = density > 0 ? density : 2.0f; }

AudienceNetworkFullScreenAd::AudienceNetworkFullScreenAd(AdFormat format, std::string placementId)
    : format_(format), placementId_(std::move(placementId)) {}

AudienceNetworkFullScreenAd::~AudienceNetworkFullScreenAd() { AdNetworks::cancel(pending_); }

void AudienceNetworkFullScreenAd::registerForAdInteraction(engine::SceneObject& object) {
    registered_ = engine::Ref<engine::SceneObject>(&object);
}

void AudienceNetworkFullScreenAd::loadAd() {
    if (disposed_) return;
    std::weak_ptr<AudienceNetworkFullScreenAd> self = weak_from_this();
    if (pending_ != 0) {
        // Answered on a later frame, like every other answer.
        AdNetworks::load(AdNetwork::AudienceNetwork, format_, "", [self](const std::string&) {
            if (auto me = self.lock(); me && !me->disposed_ && me->onFailed) me->onFailed("Ad already loading");
        });
        return;
    }
    pending_ = AdNetworks::load(AdNetwork::AudienceNetwork, format_, placementId_, [self](const std::string& error) {
        auto me = self.lock();
        if (!me || me->disposed_) return;
        me->pending_ = 0;
        me->loaded_ = error.empty();
        if (error.empty()) {
            if (me->onLoaded) me->onLoaded();
        } else if (me->onFailed) {
            me->onFailed(error);
        }
    });
}

bool AudienceNetworkFullScreenAd::show() {
    if (!isValid() || showing_) return false;
    std::shared_ptr<AudienceNetworkFullScreenAd> self = shared_from_this();
    const bool shown = AdNetworks::showFullScreen(
        AdNetwork::AudienceNetwork, format_, placementId_,
        [self] {
            if (!self->disposed_ && self->onClicked) self->onClicked();
        },
        [self](FullScreenOutcome outcome) {
            self->showing_ = false;
            if (!self->disposed_) self->gone(outcome);
        });
    if (!shown) return false;
    showing_ = true;
    loaded_ = false;
    if (onImpression) onImpression();
    return true;
}

void AudienceNetworkFullScreenAd::gone(FullScreenOutcome) {
    if (onClosed) onClosed();
}

void AudienceNetworkFullScreenAd::dispose() {
    disposed_ = true;
    loaded_ = false;
    AdNetworks::cancel(pending_);
    pending_ = 0;
}

void AudienceNetworkRewardedVideo::gone(FullScreenOutcome outcome) {
    if (outcome == FullScreenOutcome::Completed && onComplete) onComplete();
    if (disposed()) return;  // the completion handler may let go of the ad
    AudienceNetworkFullScreenAd::gone(outcome);
}

AudienceNetworkAdView::AudienceNetworkAdView(std::string placementId, float height)
    : placementId_(std::move(placementId)), height_(height) {}

AudienceNetworkAdView::~AudienceNetworkAdView() {
    AdNetworks::cancel(pending_);
    if (banner_) AdNetworks::destroyBanner(banner_.get());
}

void AudienceNetworkAdView::registerForAdInteraction(engine::SceneObject& object) {
    registered_ = engine::Ref<engine::SceneObject>(&object);
}

void AudienceNetworkAdView::loadAd() {
    if (disposed_) return;
    std::weak_ptr<AudienceNetworkAdView> self = weak_from_this();
    if (pending_ != 0) {
        AdNetworks::load(AdNetwork::AudienceNetwork, AdFormat::Banner, "", [self](const std::string&) {
            if (auto me = self.lock(); me && !me->disposed_ && me->onFailed) me->onFailed("Ad already loading");
        });
        return;
    }
    pending_ = AdNetworks::load(AdNetwork::AudienceNetwork, AdFormat::Banner, placementId_, [self](const std::string& error) {
        auto me = self.lock();
        if (!me || me->disposed_) return;
        me->pending_ = 0;
        me->loaded_ = error.empty();
        if (error.empty()) {
            if (me->onLoaded) me->onLoaded();
        } else if (me->onFailed) {
            me->onFailed(error);
        }
    });
}

bool AudienceNetworkAdView::show(float x, float y) {
    if (!isLoaded()) return false;
    if (!banner_) {
        std::weak_ptr<AudienceNetworkAdView> self = weak_from_this();
        BannerPlacement where;
        where.size = {1280, height_ * gDensity};
        banner_ = engine::Ref<engine::SceneObject>(
            AdNetworks::createBanner(AdNetwork::AudienceNetwork, placementId_, where, [self] {
                if (auto me = self.lock(); me && !me->disposed_ && me->onClicked) me->onClicked();
            }));
    }
    // The library's units are pixels / density from the screen's top-left; the overlay canvas
    // counts pixels of its 1280 x 720 reference from the bottom-left.
    if (engine::SceneObject* b = banner_.get()) {
        if (auto* rt = b->getComponent<engine::RectTransform>()) {
            rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
            rt->anchoredPosition = {x * gDensity, -y * gDensity};
        }
        AdNetworks::setBannerVisible(b, true);
    }
    shownAt_ = {x, y};
    if (onImpression) onImpression();
    return true;
}

bool AudienceNetworkAdView::onScreen() const {
    const engine::SceneObject* b = banner_.get();
    return b && b->activeSelf();
}

void AudienceNetworkAdView::dispose() {
    disposed_ = true;
    loaded_ = false;
    AdNetworks::cancel(pending_);
    pending_ = 0;
    if (banner_) AdNetworks::destroyBanner(banner_.get());
    banner_ = {};
}

}  // namespace platform
