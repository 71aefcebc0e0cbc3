/*
 * Each function reads the peer's static instance at the moment of the call and wraps it, so
 * getting a handle succeeds even when the peer is absent; the exception comes on the first use.
 * Callers therefore use the handle inside guarded or their own try block, and ask for a new one
 * each time instead of keeping it.
 */
#pragma once
// The long-lived objects of the ad-manager object, handed out as checked handles: the one place
// that knows where each publishes itself.
#include "ads/ad_calling_helper.h"
#include "ads/ad_guards.h"
#include "ads/ads_fb_banner_controller.h"
#include "ads/ads_fb_interstitial_controller.h"
#include "ads/ads_fb_reward_video_controller.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/ads_unity_ads_controller.h"
#include "ads/ads_utils.h"

namespace AdPeers {

inline Checked<AdsMainManagerController> manager() { return checked(AdsMainManagerController::instance); }
inline Checked<AdsManagerMainMenu> admob() { return checked(AdsManagerMainMenu::instance); }
inline Checked<AdsFBInterstitialController> fbInterstitial() { return checked(AdsFBInterstitialController::instance); }
inline Checked<AdsFB_RewardVideoController> fbRewardedVideo() { return checked(AdsFB_RewardVideoController::instance); }
inline Checked<AdsFB_BannerController> fbBanner() { return checked(AdsFB_BannerController::instance); }
inline Checked<AdsUnityAdsController> unityAds() { return checked(AdsUnityAdsController::instance); }
inline Checked<AdsUtils> bannerPositions() { return checked(AdsUtils::instance); }
// The helper publishes itself in its onCreate, so a handle taken earlier throws on use.
inline Checked<AdCallingHelper> callingHelper() { return checked(AdCallingHelper::AdCallingHelper_ins); }

}  // namespace AdPeers
