/*
 * Leads the player from the new-game dialog to the next ad. OnDialogPopUp shows the dialog, the
 * answer comes back through AndroidDialog::completed to onDialogComplete, and a second later cross
 * picks the home ad or the splash ad. FullScreenAd starts the house ad but leaves the time scale
 * alone, so its callers stop the time, and only after it returned true.
 */
#include "promo/popup_view.h"

#include "ads/ad_guards.h"
#include "ads/ad_pacing.h"
#include "ads/ad_timeline.h"
#include "ads/full_screen_gate.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "platform/adnetworks/ad_networks.h"
#include "platform/android/native_dialog.h"
#include "promo/full_inster_image_controller.h"
#include "promo/full_inster_image_saver.h"
#include "promo/native_dialog.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_event.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"
#include "sdk/splash_screen.h"

using engine::Log;
using ZebAdSdk::AdIDs;
using ZebAdSdk::AGameUtils;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::SplashScreen;

namespace {

constexpr int kFullScreenAdScene = 3;

// A reference whose object is gone resolves to null and is passed over.
void hide(const engine::Ref<engine::SceneObject>& object) {
    if (engine::SceneObject* o = object.get()) o->setActive(false);
}

}  // namespace

// The view created last becomes PopupView_ins, and cross shows the home ad through it.
void PopupView::onCreate() {
    PopupView_ins = this;
    Log::info("Native Start");
}

void PopupView::onEnable() {
    Log::info("Native Enabled");
    // The listener holds a reference and resolves it on each call, so an answer that arrives after
    // the view is gone does nothing. The `this` passed beside it is the key onDisable removes the
    // listener by.
    engine::Ref<PopupView> self(this);
    platform::AndroidDialog::completed.add(
        [self](platform::DialogState state) {
            if (PopupView* view = self.get()) view->onDialogComplete(state);
        },
        this);
}

void PopupView::onDisable() { platform::AndroidDialog::completed.remove(static_cast<const void*>(this)); }

// NativeLocalFlag picks name and package together, so the dialog can't name one app and link to
// another; title and body are shared. Missing texts become empty: body "Try" with name "Racer"
// reads "Try Racer", without a name "Try ".
void PopupView::OnDialogPopUp() {
    const bool local = MarqelAds::NativeLocalFlag;
    const ZebAdSdk::NString& name = local ? AdIDs::LocalNativeGameName : AdIDs::NativeGameName;
    const ZebAdSdk::NString& package = local ? AdIDs::LocalNativeURL : AdIDs::NativeURL;
    NativeDialog dialog(AdIDs::NativeTitle.value_or(""), AdIDs::NativeBodyText.value_or("") + " " + name.value_or(""));
    dialog.SetUrlString(AGameUtils::storeWebDetailsAddress(package.value_or("")));
    dialog.init();
    AdTimeline::showRequested();
    // Unattended runs decline the popup, as a player who closes it would.
    if (const double seconds = platform::AdNetworks::autoCloseSeconds(); seconds > 0)
        invokeRealtime(static_cast<float>(seconds), [] {
            // The dialog may have been answered before the delay ran out; there is then no button
            // to press.
            if (!platform::AndroidDialog::showing()) return;
            AdTimeline::closing("popup dialog", "declined by itself");
            platform::AndroidDialog::press(1);
        });
}

// Both answers take the same way on; the state only changes the log line.
void PopupView::onDialogComplete(platform::DialogState state) {
    Log::info(state == platform::DialogState::OK ? "OK button pressed" : "Cancel button pressed");
    ifPresent(SplashScreen::instance(), [](SplashScreen& splash) {
        hide(splash.NativePopup);
        hide(splash.panelhomead);
    });
    engine::Time::setTimeScale(1);
    invoke(1.0f, [this] { cross(); });
}

// Both checks come before the event and the scene load, so an ad held back leaves just a timeline
// note. True means that loading has begun, not that the picture is on screen yet.
bool PopupView::FullScreenAd() {
    if (const std::string up = fullScreenSurfaceUp(); !up.empty()) {
        AdTimeline::note("home ad held back: " + up + " is up");
        return false;
    }
    if (const std::string paced = AdPacing::hold("home ad"); !paced.empty()) {
        AdTimeline::note("home ad held back: " + paced);
        return false;
    }
    ZebAdSdk::AdEvent::log("ADShow fullscreen");
    AdTimeline::showRequested();
    fullScreenSurfaceOpening("picture house ad");
    engine::Scenes::loadAsync(kFullScreenAdScene, engine::LoadMode::Additive);
    return true;
}

void PopupView::HomeAd() {
    // Stopping the time without an ad would leave the game frozen, with no ad whose closing could
    // start it again.
    if (!FullScreenAd()) return;
    Log::info(" homead true");
    engine::Time::setTimeScale(0);
}

// After the popup: the home ad when it is on and a picture is cached, else the splash ad.
void PopupView::cross() {
    if (MarqelAds::AD_FullScreenHomeFlag && FuLLInster_ImageSaver::firstAvailable()) {
        engine::Time::setTimeScale(1);
        SplashScreen::admanagercreated = false;
        FullInster_ImageController::isLoadingScene = true;  // drawn at 80 %
        const AdTimeline::Walk walk("home ad", "home ad", AdTimeline::Expect::FullScreen);
        // Stays false when the PopupView_ins view is gone, which leads to the splash ad like a
        // refusal.
        bool shown = false;
        ifPresent(PopupView_ins, [&](PopupView& view) { shown = view.FullScreenAd(); });
        if (shown) {
            engine::Time::setTimeScale(0);  // until the house ad is closed or tapped
            return;
        }
        // The house ad was held back, so the mark set for it is taken off again; otherwise the
        // next one would be drawn at the reduced size too.
        FullInster_ImageController::isLoadingScene = false;
    }
    // Reached when the home ad is off, when no picture is cached and when the ad was held back.
    engine::Time::setTimeScale(1);
    ifPresent(SplashScreen::instance(), [](SplashScreen& splash) {
        if (MarqelAds::AD_DisableStartApp) splash.laodfbantivead();
        else splash.ShowStartApp();
    });
}

void PopupView::crossShow() {
    invoke(2.0f, [this] { cross(); });
}

void PopupView::OnImageClick() {
    engine::Application::openURL(AGameUtils::storeDetailsAddress(AdIDs::NativeURL.value_or("")));
}

void PopupView::OnCrossClick() {
    SplashScreen::fourthcheck = true;
    engine::Time::setTimeScale(1);
}
