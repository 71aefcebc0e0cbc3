// The ad side's authored objects: the long-lived ad-manager object the splash creates, and the
// "ad loading" overlay the screens put up at each interstitial moment.
#include "ads/ad_calling_helper.h"
#include "ads/ad_load_warning.h"
#include "ads/ads_fb_banner_controller.h"
#include "ads/ads_fb_interstitial_controller.h"
#include "ads/ads_fb_reward_video_controller.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/ads_unity_ads_controller.h"
#include "ads/ads_utils.h"
#include "assets/scenes/game_scenes.h"
#include "engine/core/templates.h"
#include "engine/ui/ui_builders.h"
#include "promo/full_inster_image_saver.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Above the HUD and menus, below the network's own full-screen ad.
constexpr int kAdLoadingSortingOrder = 30000;

void buildAdManager(SceneObject& root) {
    // The manager first: the controllers report to it as soon as they exist.
    root.addComponent<AdsMainManagerController>();
    auto* utils = root.addComponent<AdsUtils>();
    // Banners go along the top edge: the driving controls fill the bottom corners.
    utils->GameBannerPositionObj = AdsUtils::BannerPosition::TOP;
    utils->GameBIGBannerPositionObj = AdsUtils::BIGBannerPosition::RIGHT;
    root.addComponent<AdCallingHelper>();
    root.addComponent<AdsManagerMainMenu>();
    root.addComponent<AdsFBInterstitialController>();
    root.addComponent<AdsFB_RewardVideoController>();
    root.addComponent<AdsFB_BannerController>();
    root.addComponent<AdsUnityAdsController>();
    root.addComponent<FuLLInster_ImageSaver>();
}

// A caption band across the top of the screen; it takes no taps, so the screen underneath stays
// usable while the request is under way.
void buildAdLoading(SceneObject& root) {
    Canvas* canvas = makeCanvas("AdLoadingCanvas", kAdLoadingSortingOrder, &root);
    Image* band = makePanel(canvas, "Band", Layout::anchored({0.5f, 1}, {0, -16}, {420, 64}), Color{0, 0, 0, 0.7f});
    band->raycastTarget = false;
    Text* caption = makeText(band, "Caption", "Ad loading...", Layout::fill(), 30, TextAlignment::MiddleCenter,
                             Color{1, 1, 1, 1});
    caption->raycastTarget = false;
    root.addComponent<AdLoadWarning>();
}

}  // namespace

void registerAdTemplates() {
    Templates::add("AdManager", buildAdManager);
    Templates::add(AdLoadWarning::kTemplate, buildAdLoading);
}
