#include "ads/ad_state_dump.h"

#include "ads/ad_timeline.h"
#include "ads/ads_fb_banner_controller.h"
#include "ads/ads_fb_interstitial_controller.h"
#include "ads/ads_fb_reward_video_controller.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/ads_unity_ads_controller.h"
#include "engine/core/json_writer.h"
#include "engine/core/state_dump.h"

namespace {

void writeAds(engine::JsonWriter& j) {
    j.beginObject();
    j.key("loaded").beginObject();
    j.key("admob").beginObject();
    if (const AdsManagerMainMenu* m = AdsManagerMainMenu::instance.get()) {
        j.key("interstitial").value(m->check_interestitialAdmob).key("rewarded video").value(m->check_VideoAdmob);
        j.key("smart banner").value(m->checksmartbanner).key("normal banner").value(m->checknormalbanner);
        j.key("big banner").value(m->checkbigbanner);
    }
    j.endObject();
    j.key("fb").beginObject();
    if (const auto* fb = AdsFBInterstitialController::instance.get()) j.key("interstitial").value(fb->isLoaded);
    if (const auto* fb = AdsFB_RewardVideoController::instance.get()) j.key("rewarded video").value(fb->isLoaded);
    if (const auto* m = AdsMainManagerController::instance.get()) j.key("banner").value(m->is_facebookbaner);
    j.endObject();
    j.key("unityad").beginObject();
    if (auto* u = AdsUnityAdsController::instance.get()) {
        j.key("interstitial").value(u->is_unityadready()).key("rewarded video").value(u->is_unityrewardvideo_Available());
    }
    j.endObject();
    j.endObject();
    j.key("counters").beginObject();
    if (const AdsMainManagerController* m = AdsMainManagerController::instance.get()) {
        j.key("count_Network").value(m->count_Network).key("max_attempt").value(m->max_attempt);
        j.key("total_attempt").value(m->total_attempt).key("lastattempt").value(m->lastattempt);
        j.key("ban_attempt").value(m->ban_attempt).key("is_nativebanercheck").value(m->is_nativebanercheck);
    }
    j.endObject();
    AdTimeline::writeDump(j);
    j.endObject();
}

}  // namespace

void registerAdStateDump() { engine::StateDump::addSection("ads", writeAds); }
