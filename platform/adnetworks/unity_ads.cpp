/*
 * Emulates Unity Ads on top of AdNetworks, keeping the state of all placements and of one banner
 * in a single shared object. After initialize(), full-screen placements are loaded ahead of need,
 * used up by show() and asked for again when the show ends; a failed load is retried later.
 * Banners work separately: a load records its result per placement, and show() does nothing until
 * that placement has loaded.
 */
#include "platform/adnetworks/unity_ads.h"

#include <map>

#include "engine/core/application.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "platform/adnetworks/ad_networks.h"

namespace platform {

namespace {

// A placement is ready, loading (pending holds a ticket) or neither; a ticket of 0 means no load
// is out.
struct Placement {
    bool ready = false;
    AdNetworks::Ticket pending = 0;
};

struct UnityState {
    bool initialized = false;
    std::string gameId;
    std::map<std::string, Placement> placements;
    // Banner.
    std::map<std::string, bool> bannersLoaded;
    engine::Ref<engine::SceneObject> banner;
    std::function<void()> onHide;
};

UnityState& unity() {
    static UnityState s;
    return s;
}
const engine::KeepsInitialValues kUnityAtStart{unity()};

// Only the exact id "rewardedVideo" is rewarded. Loading and showing both ask here, so a placement
// is shown in the format it was loaded in.
AdFormat formatOf(const std::string& placementId) {
    return placementId == "rewardedVideo" ? AdFormat::RewardedVideo : AdFormat::Interstitial;
}

constexpr double kRetrySeconds = 30;

// The library keeps its placements filled: a placement that failed tries again after a while.
void fill(const std::string& placementId) {
    UnityState& s = unity();
    Placement& p = s.placements[placementId];
    // Makes repeated calls harmless: a retry that comes due after the placement was filled, or
    // while a load is out, does nothing.
    if (p.ready || p.pending != 0) return;
    // The ticket is stored after load() returns, so the answer must come on a later frame; an
    // answer inside the call would have its reset of pending overwritten.
    p.pending = AdNetworks::load(AdNetwork::UnityAds, formatOf(placementId), placementId, [placementId](const std::string& error) {
        Placement& q = unity().placements[placementId];
        q.pending = 0;
        q.ready = error.empty();
        if (!q.ready) {
            engine::Log::info("Unity Ads: placement " + placementId + " not filled (" + error + ")");
            AdNetworks::later([placementId] { fill(placementId); }, kRetrySeconds);
        }
    });
}

}  // namespace

bool UnityAds::isSupported() {
    const engine::Platform p = engine::Application::platform();
    return p == engine::Platform::Android || p == engine::Platform::IPhonePlayer;
}

// Only the first call counts: a later one with another game id changes nothing. The second
// argument is ignored.
void UnityAds::initialize(const std::string& gameId, bool) {
    UnityState& s = unity();
    if (s.initialized) return;
    s.initialized = true;
    s.gameId = gameId;
    for (const char* p : {"video", "rewardedVideo"}) fill(p);
}

bool UnityAds::isInitialized() { return unity().initialized; }

bool UnityAds::isReady(const std::string& placementId) {
    UnityState& s = unity();
    if (!s.initialized) return false;
    auto it = s.placements.find(placementId);
    // Asking about an unknown placement starts its first load, so the answer can turn true on a
    // later call. A known one is left to its own load or retry.
    if (it == s.placements.end()) {
        fill(placementId);
        return false;
    }
    return it->second.ready;
}

bool UnityAds::isShowable(const std::string& placementId) {
    return isReady(placementId) && !AdNetworks::fullScreenShowing();
}

void UnityAds::show(const std::string& placementId, std::function<void(UnityShowResult)> onFinish) {
    // Failure is reported through later() and not inside show(), so a caller can finish its own
    // work before the handler runs.
    const auto failLater = [onFinish] {
        AdNetworks::later([onFinish] {
            if (onFinish) onFinish(UnityShowResult::Failed);
        });
    };
    if (!isShowable(placementId)) {
        failLater();
        return;
    }
    // Cleared before the show because fill() returns at once for a ready placement, and the refill
    // at the end would then never be asked for.
    unity().placements[placementId].ready = false;
    if (AdNetworks::showFullScreen(AdNetwork::UnityAds, formatOf(placementId), placementId, {},
                                   [placementId, onFinish](FullScreenOutcome outcome) {
                                       // The refill is requested before the caller hears the
                                       // result. Any outcome other than Skipped is reported as
                                       // Finished.
                                       fill(placementId);
                                       if (onFinish)
                                           onFinish(outcome == FullScreenOutcome::Skipped ? UnityShowResult::Skipped
                                                                                          : UnityShowResult::Finished);
                                   }))
        return;
    // Refused: the placement keeps its content, and the show ends as for one that was not ready.
    unity().placements[placementId].ready = true;
    failLater();
}

void UnityAdsBanner::load(const std::string& placementId, std::function<void()> onLoaded,
                          std::function<void(const std::string&)> onError) {
    AdNetworks::load(AdNetwork::UnityAds, AdFormat::Banner, placementId,
                     [placementId, onLoaded, onError](const std::string& error) {
                         // Recorded before the handler runs, so onLoaded may call show() directly.
                         // A later failed load turns the placement back to not loaded.
                         unity().bannersLoaded[placementId] = error.empty();
                         if (error.empty()) {
                             if (onLoaded) onLoaded();
                         } else if (onError) {
                             onError(error);
                         }
                     });
}

bool UnityAdsBanner::isLoaded(const std::string& placementId) {
    auto& loaded = unity().bannersLoaded;
    auto it = loaded.find(placementId);
    return it != loaded.end() && it->second;
}

void UnityAdsBanner::show(const std::string& placementId, std::function<void()> onShow, std::function<void()> onHide) {
    UnityState& s = unity();
    // A placement that is not loaded is passed over silently: neither handler is called or stored.
    if (!isLoaded(placementId)) return;
    if (!s.banner) {
        BannerPlacement where;
        where.size = {640, 100};
        s.banner = engine::Ref<engine::SceneObject>(AdNetworks::createBanner(AdNetwork::UnityAds, placementId, where, {}));
    }
    AdNetworks::setBannerVisible(s.banner.get(), true);
    s.onHide = std::move(onHide);
    if (onShow) onShow();
}

void UnityAdsBanner::hide(bool destroy) {
    UnityState& s = unity();
    if (!s.banner) return;
    // Read before hiding, so that onHide is raised only when the banner really was up; hiding
    // twice reports once.
    const bool wasUp = s.banner->activeSelf();
    AdNetworks::setBannerVisible(s.banner.get(), false);
    if (destroy) {
        AdNetworks::destroyBanner(s.banner.get());
        s.banner = {};
        // Forgets every banner placement, so each needs a new load before it can be shown again.
        s.bannersLoaded.clear();
    }
    if (wasUp && s.onHide) s.onHide();
}

bool UnityAdsBanner::onScreen() {
    const engine::SceneObject* b = unity().banner.get();
    return b && b->activeSelf();
}

}  // namespace platform
