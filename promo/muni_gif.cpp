#include "promo/muni_gif.h"

#include "ads/ad_guards.h"
#include "ads/ad_peers.h"
#include "ads/ad_timeline.h"
#include "ads/ads_main_manager_controller.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "platform/adnetworks/ad_networks.h"
#include "promo/gif_image_view.h"
#include "promo/my_gif_handler.h"
#include "sdk/marqel_ads.h"

using ZebAdSdk::MarqelAds;

void MUni_Gif::onEnable() {
    // Unattended runs close house ads like the networks' ones.
    if (const double seconds = platform::AdNetworks::autoCloseSeconds(); seconds > 0)
        invokeRealtime(static_cast<float>(seconds), [this] {
            AdTimeline::closing("gif house ad", "closed by itself");
            OnSceneExitbtn();
        });
    guarded([this] {
        if (MarqelAds::isBackFilledEnabled && !MarqelAds::arlistgif.empty()) {
            GifImageView& gifView = *checked(view);
            // An empty store leaves the view waiting: the loader fills it in at its next step.
            if (auto gif = checked(MyGifHandler::instance)->GetRandomGif(gifView))
                gifView.DisplayMyGif(gif);
            return;
        }
        if (engine::SceneObject* icon = switchAdicon.get()) icon->setActive(true);
        object().setActive(false);
    });
}

void MUni_Gif::OnGifaddicon() {
    guarded([this] { checked(view)->OnClick(); });
}

void MUni_Gif::OnSceneExitbtn() {
    guarded([] {
        AdPeers::manager()->raise_fullinster_crossbtn_Event();
    });
    // Closes even without the ad manager, so the overlay never stays up.
    engine::Scenes::unloadAsync(kGifAdBuildIndex);
}
