/*
 * Keeps an interstitial loading or loaded ahead of need, and shows it on request.
 * LoadInterstitial() puts the waterfall back at its start and calls loadinterstitial(), which
 * requests the id the position points at. A failure moves the position on and calls
 * loadinterstitial() again until the ids run out; a success sets isLoaded. ShowInterstitial()
 * spends that flag and begins the next load. The two load methods differ only in the case of their
 * names, and a fresh load has to go through LoadInterstitial().
 */
#include "ads/ads_fb_interstitial_controller.h"

#include <exception>
#include <stdexcept>

#include "ads/ad_guards.h"
#include "ads/placement_waterfall.h"
#include "engine/core/process_state.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "platform/adnetworks/audience_network.h"
#include "sdk/ad_ids.h"

using engine::Log;
using ZebAdSdk::AdIDs;

const engine::KeepsInitialValues kInitialValues{AdsFBInterstitialController::instance};

namespace {

// References to the AdIDs statics, not copies, so building one for each request is cheap and reads
// the ids as they are at that time.
struct Family {
    const ZebAdSdk::NString& custom;
    const ZebAdSdk::NString& plain;
    const ZebAdSdk::NString& all;
};

// Selector 1 gives the exit ids and 2 the panel ids; other values, such as 0 or 7, fall back to
// the general set.
Family familyOf(int selector) {
    switch (selector) {
        case 1: return {AdIDs::FBInterExit_CustomID, AdIDs::FBInterExitID, AdIDs::FBInterExit_AllID};
        case 2: return {AdIDs::FBInterPanel_CustomID, AdIDs::FBInterPanelID, AdIDs::FBInterPanel_AllID};
        default: return {AdIDs::FBInter_CustomID, AdIDs::FBInterID, AdIDs::FBInter_AllID};
    }
}

}  // namespace

void AdsFBInterstitialController::onStart() {
    guarded([&] {
        isLoaded = false;
        LoadInterstitial();
    });
}

void AdsFBInterstitialController::onDestroy() {
    guarded([&] {
        if (interstitialAd) interstitialAd->dispose();
        Log::info("InterstitialAdTest was destroyed!");
    });
}

void AdsFBInterstitialController::LoadInterstitial() {
    guarded([&] {
        // Both false is the waterfall's starting position. Without this, a load after a pass in
        // which every id failed would not begin again at the first id.
        check1 = check2 = false;
        loadinterstitial();
    });
}

void AdsFBInterstitialController::loadinterstitial() {
    guarded([&] {
        if (interstitialAd) {
            Log::info("DISPOSE");
            interstitialAd->dispose();
        }
        // The selector is read at each step, so a change to it takes effect at the next request,
        // even in the middle of a pass.
        const Family family = familyOf(fb_idSelector);
        interID = waterfallId(check1, check2, family.custom, family.plain, family.all).value_or("");

        interstitialAd = std::make_shared<platform::AudienceNetworkInterstitial>(interID);
        interstitialAd->registerForAdInteraction(object());
        // Every earlier object was disposed above, so only the current one can answer; the Ref
        // only keeps a handler from reaching a destroyed controller.
        engine::Ref<AdsFBInterstitialController> self(this);
        interstitialAd->onLoaded = [self] {
            AdsFBInterstitialController* c = self.get();
            if (!c) return;
            Log::info("Interstitial ad loaded.");
            c->isLoaded = true;
            c->check1 = c->check2 = false;
        };
        interstitialAd->onFailed = [self](const std::string& error) {
            AdsFBInterstitialController* c = self.get();
            if (!c) return;
            c->isLoaded = false;
            Log::info("Interstitial ad failed to load with error:-" + c->interID + "-:" + error);
            // If the custom id fails, the plain one is requested, then the all id; when that fails
            // too, the pass ends. The call disposes the ad whose handler is running and replaces
            // interstitialAd, so nothing after it may rely on the old object.
            if (advanceWaterfall(c->check1, c->check2)) c->loadinterstitial();
            // Otherwise all three ids failed: nothing loads until the next fresh load.
        };
        interstitialAd->onImpression = [] { Log::info("Interstitial ad logged impression."); };
        interstitialAd->onClicked = [] { Log::info("Interstitial ad clicked."); };
        interstitialAd->onActivityDestroyed = [] {
            Log::info("Interstitial activity destroyed without being closed first.");
            Log::info("Game should resume.");
        };
        interstitialAd->loadAd();
    });
}

// A loaded ad that opens returns true, clears isLoaded and starts the next load. A refused one
// returns false and stays loaded, with no new request. With nothing loaded the result is false but
// a fresh load starts, which is how loading resumes after all ids have failed.
bool AdsFBInterstitialController::ShowInterstitial() {
    bool shown = false;
    guarded([&] {
        if (isLoaded) {
            if (!interstitialAd) throw std::logic_error("no interstitial object");
            Log::info("show fb interestitial");
            shown = interstitialAd->show();
            // Refused (another full-screen ad is up): the loaded ad is kept for the next moment.
            if (!shown) return;
            isLoaded = false;
        }
        // The next one starts loading at once; disposing the one just shown leaves it on screen.
        LoadInterstitial();
    });
    // Declared outside the guarded block so that the ad's answer reaches the caller after the
    // block has ended.
    return shown;
}
