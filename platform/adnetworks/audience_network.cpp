/*
 * Implements Audience Network ads (full-screen, banner and native) over the shared AdNetworks
 * core. All three load through AudienceNetworkLoads, which allows one load per object, stores the
 * result in loaded_ and then calls onLoaded or onFailed. Full-screen ads and banners are then put
 * up by show(), while a native ad draws into objects the game hands over and makes them tappable.
 * The ads must be owned by shared_ptr, because load answers and taps look them up through weak
 * pointers. Once disposed, an ad ignores answers that still arrive.
 */
#include "platform/adnetworks/audience_network.h"

#include <algorithm>

#include "engine/core/process_state.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builders.h"

namespace platform {

namespace {
// Pixels per library unit, shared by the unit conversion and banner placement: at 2, 1280 pixels
// are 640 units.
float gDensity = 2.0f;
const engine::KeepsInitialValues kDensityAtStart{gDensity};
}

float AudienceNetworkAdUtility::convertPixelsToUnits(float pixels) { return pixels / gDensity; }

// Zero, negative and NaN densities fall back to 2, which keeps the division in
// convertPixelsToUnits() valid.
void AudienceNetworkAdUtility::setDensity(float density) { gDensity = density > 0 ? density : 2.0f; }

// One load per ad object at a time: a second load while one is out is refused, on a later frame
// like every other answer. `landed` runs once an answer has set the object's state.
struct AudienceNetworkLoads {
    template <class Ad>
    static void load(Ad& ad, AdFormat format, void (*landed)(Ad&) = nullptr) {
        if (ad.disposed_) return;
        std::weak_ptr<Ad> self = ad.weak_from_this();
        if (ad.pending_ != 0) {
            // This load serves just as a timer: its error text is ignored and onFailed runs
            // whatever the network answers. Its ticket is not stored, so pending_ still belongs to
            // the first load, which goes on undisturbed.
            AdNetworks::load(AdNetwork::AudienceNetwork, format, "", [self](const std::string&) {
                if (auto me = self.lock(); me && !me->disposed_ && me->onFailed) me->onFailed("Ad already loading");
            });
            return;
        }
        ad.pending_ = AdNetworks::load(AdNetwork::AudienceNetwork, format, ad.placementId_, [self, landed](const std::string& error) {
            auto me = self.lock();
            if (!me || me->disposed_) return;
            // The state is complete before any handler runs: onLoaded may show the ad and onFailed
            // may start another load at once. `landed` also comes first, so a handler already sees
            // what it set.
            me->pending_ = 0;
            me->loaded_ = error.empty();
            if (landed) landed(*me);
            if (error.empty()) {
                if (me->onLoaded) me->onLoaded();
            } else if (me->onFailed) {
                me->onFailed(error);
            }
        });
    }
};

AudienceNetworkFullScreenAd::AudienceNetworkFullScreenAd(AdFormat format, std::string placementId)
    : format_(format), placementId_(std::move(placementId)) {}

AudienceNetworkFullScreenAd::~AudienceNetworkFullScreenAd() { AdNetworks::cancel(pending_); }

void AudienceNetworkFullScreenAd::registerForAdInteraction(engine::SceneObject& object) {
    registered_ = engine::Ref<engine::SceneObject>(&object);
}

void AudienceNetworkFullScreenAd::loadAd() {
    AudienceNetworkLoads::load(*this, format_);
}

bool AudienceNetworkFullScreenAd::show() {
    // An ad already on screen cannot be shown a second time, even if it has been loaded again
    // meanwhile.
    if (!isValid() || showing_) return false;
    // The callbacks own the ad while it is on screen, so it can report its closing after the game
    // has dropped its pointer.
    std::shared_ptr<AudienceNetworkFullScreenAd> self = shared_from_this();
    const bool shown = AdNetworks::showFullScreen(
        AdNetwork::AudienceNetwork, format_, placementId_,
        [self] {
            if (!self->disposed_ && self->onClicked) self->onClicked();
        },
        [self](FullScreenOutcome outcome) {
            // Reset even for a disposed ad, and before gone(), so a closing handler finds the ad
            // no longer showing.
            self->showing_ = false;
            if (!self->disposed_) self->gone(outcome);
        });
    // A refusal, as when another full-screen ad is up, leaves loaded_ set, so the same ad can be
    // shown later.
    if (!shown) return false;
    showing_ = true;
    loaded_ = false;
    if (onImpression) onImpression();
    return true;
}

void AudienceNetworkFullScreenAd::gone(FullScreenOutcome) {
    if (onClosed) onClosed();
}

// Does not take an ad off the screen; it stays until closed, with its handlers silenced by
// disposed_.
void AudienceNetworkFullScreenAd::dispose() {
    disposed_ = true;
    loaded_ = false;
    AdNetworks::cancel(pending_);
    pending_ = 0;
}

void AudienceNetworkRewardedVideo::gone(FullScreenOutcome outcome) {
    // Completed runs onComplete and then onClosed; Skipped runs onClosed alone.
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
    AudienceNetworkLoads::load(*this, AdFormat::Banner);
}

bool AudienceNetworkAdView::show(float x, float y) {
    if (!isLoaded()) return false;
    // Created on the first show and reused after that. The height is converted once, here: 50
    // units at density 2 make a 100-unit-high rectangle on the canvas.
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
            // Replaces the bottom-centre anchor that BannerPlacement starts with. y is negated
            // because it grows downwards in library units and upwards on the canvas: at density 2,
            // show(0, 310) puts the top edge 620 below the canvas top, so a 100-high banner ends
            // at the bottom edge of 720.
            rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
            rt->anchoredPosition = {x * gDensity, -y * gDensity};
        }
        AdNetworks::setBannerVisible(b, true);
    }
    shownAt_ = {x, y};
    // Runs on each successful show(), as loaded_ is not used up here; a native ad reports once per
    // load instead.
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

// ---- native ads ----

namespace platform {

namespace {
constexpr engine::Color kCoverColour{0.23f, 0.35f, 0.6f, 1};  // the network's blue
constexpr engine::Color kIconColour{0.88f, 0.9f, 0.96f, 1};
constexpr engine::Color kLabelColour{1, 1, 1, 1};
}  // namespace

AudienceNetworkNativeAd::AudienceNetworkNativeAd(std::string placementId) : placementId_(std::move(placementId)) {}

AudienceNetworkNativeAd::~AudienceNetworkNativeAd() {
    AdNetworks::cancel(pending_);
    // The drawings and tap areas sit on the game's own objects, so they have to be removed
    // explicitly.
    clearAreas();
}

void AudienceNetworkNativeAd::registerGameObjectForInteraction(engine::SceneObject& object) {
    registered_ = engine::Ref<engine::SceneObject>(&object);
}

void AudienceNetworkNativeAd::loadAd() {
    // The plus sign turns the lambda into a plain function pointer, without which the template
    // could not deduce its parameter. A filled load owes one impression; a failed one cancels any
    // still owed.
    AudienceNetworkLoads::load(*this, AdFormat::Native, +[](AudienceNetworkNativeAd& ad) { ad.impressionDue_ = ad.loaded_; });
}

bool AudienceNetworkNativeAd::registerGameObjectsForInteraction(engine::SceneObject* media,
                                                                engine::SceneObject* callToAction,
                                                                engine::SceneObject* icon) {
    // Done before the validity check, so a call without a loaded ad still removes the previous
    // areas. Each of the three objects may be null and is then skipped.
    clearAreas();
    if (!isAdValid()) {
        engine::Log::warning("AdNetworks: native ad " + placementId_ + " has no loaded ad to register areas for");
        return false;
    }
    namespace ui = engine::ui;
    if (media) {
        engine::Image* cover = ui::makePanel(media, kCoverName, ui::Layout::fill(), kCoverColour);
        // The drawing lets taps through, leaving them to the tap area added below.
        cover->raycastTarget = false;
        ui::makeText(cover, "Label", "Audience Network test ad\n" + placementId_, ui::Layout::fill(4), 18,
                     engine::TextAlignment::MiddleCenter, kLabelColour);
        made_.emplace_back(&cover->object());
    }
    if (icon) {
        engine::Image* picture = ui::makePanel(icon, kIconName, ui::Layout::fill(), kIconColour);
        picture->raycastTarget = false;
        ui::makeText(picture, "Label", "AN", ui::Layout::fill(2), 18, engine::TextAlignment::MiddleCenter, kCoverColour);
        made_.emplace_back(&picture->object());
    }
    // Tap areas last, so they lie above the drawings and the game's own captions.
    for (engine::SceneObject* area : {media, callToAction, icon})
        if (area && !isClickable(*area)) addTapArea(*area);

    // Reported on a later frame, and only if an area is still registered by then; otherwise it
    // stays due for the next registration. Registering twice in one frame queues two tasks, but
    // the first clears impressionDue_ and the second returns.
    if (impressionDue_) {
        std::weak_ptr<AudienceNetworkNativeAd> self = weak_from_this();
        AdNetworks::later([self] {
            auto me = self.lock();
            if (!me || me->disposed_ || !me->impressionDue_ || me->clickable_.empty()) return;
            me->impressionDue_ = false;
            if (me->onImpression) me->onImpression();
        });
    }
    return true;
}

void AudienceNetworkNativeAd::addTapArea(engine::SceneObject& area) {
    namespace ui = engine::ui;
    // A bare button without a caption, so the game's own caption stays the first text of its button.
    engine::Image* hit = ui::makePanel(&area, kTapAreaName, ui::Layout::fill(), engine::Color{0, 0, 0, 0});
    auto* tap = hit->object().addComponent<engine::Button>();
    // Weak, because the button hangs on the game's object and must not keep the ad alive.
    std::weak_ptr<AudienceNetworkNativeAd> self = weak_from_this();
    tap->onClick += [self] {
        auto me = self.lock();
        if (!me || me->disposed_) return;
        engine::Log::info("AdNetworks: Audience Network native ad clicked " + me->placementId_);
        if (me->onClicked) me->onClicked();
    };
    // made_ holds what clearAreas() must destroy; clickable_ holds the game's own object, which is
    // never destroyed here.
    made_.emplace_back(&tap->object());
    clickable_.emplace_back(&area);
}

// Keeps an object passed in two roles, say as both media and icon, from getting two tap areas.
bool AudienceNetworkNativeAd::isClickable(const engine::SceneObject& area) const {
    return std::any_of(clickable_.begin(), clickable_.end(), [&](const auto& r) { return r.get() == &area; });
}

void AudienceNetworkNativeAd::clearAreas() {
    for (auto& made : made_) {
        if (engine::SceneObject* o = made.get()) {
            o->setActive(false);  // gone from the screen now, removed at the end of the frame
            engine::SceneObject::destroy(o);
        }
    }
    made_.clear();
    clickable_.clear();
}

std::string AudienceNetworkNativeAd::advertiserName() const { return isAdValid() ? "Audience Network" : ""; }
std::string AudienceNetworkNativeAd::socialContext() const { return isAdValid() ? "Played by 1M+ people" : ""; }
std::string AudienceNetworkNativeAd::body() const { return isAdValid() ? "A test native ad" : ""; }
std::string AudienceNetworkNativeAd::sponsoredTranslation() const { return isAdValid() ? "Sponsored" : ""; }
std::string AudienceNetworkNativeAd::callToAction() const { return isAdValid() ? "Install Now" : ""; }

void AudienceNetworkNativeAd::dispose() {
    disposed_ = true;
    loaded_ = false;
    // An impression task already queued finds this false and does nothing.
    impressionDue_ = false;
    AdNetworks::cancel(pending_);
    pending_ = 0;
    clearAreas();
}

void AudienceNetworkAdChoices::setAd(const std::shared_ptr<AudienceNetworkNativeAd>& ad) {
    ad_ = ad;
    // Validity is read at this moment, so setAd() has to be called again after a load for the mark
    // to appear. A null or unloaded ad hides a mark made earlier, which is kept for reuse.
    const bool show = ad && ad->isAdValid();
    if (show && !mark_) {
        namespace ui = engine::ui;
        engine::Image* mark = ui::makePanel(&object(), kMarkName, ui::Layout::fill(), engine::Color{0.92f, 0.92f, 0.92f, 0.9f});
        mark->raycastTarget = false;
        ui::makeText(mark, "Label", "AdChoices", ui::Layout::fill(), 14, engine::TextAlignment::MiddleCenter,
                     engine::Color{0.3f, 0.3f, 0.3f, 1});
        mark_ = engine::Ref<engine::SceneObject>(&mark->object());
    }
    if (engine::SceneObject* m = mark_.get()) m->setActive(show);
}

bool AudienceNetworkAdChoices::markShown() const {
    const engine::SceneObject* m = mark_.get();
    // Unlike onScreen() of the banner view, this also requires the parents to be active.
    return m && m->activeInHierarchy();
}

}  // namespace platform
