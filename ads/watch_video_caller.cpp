/*
 * Subscribes the button to the manager's completion event, then asks for a rewarded video; the
 * payment follows later, when that event calls back.
 */
#include "ads/watch_video_caller.h"

#include <exception>

#include "ads/ad_guards.h"
#include "ads/ad_peers.h"
#include "ads/ad_timeline.h"
#include "ads/ads_main_manager_controller.h"
#include "engine/io/prefs.h"
#include "sdk/pref_keys.h"

void WatchVideoCaller::showvideo() {
    guarded([&] {
        AdsMainManagerController& manager = *AdPeers::manager();
        manager.removeall_rewardevent();
        // The button may be destroyed while the video runs; the reference then yields null and
        // nothing is paid.
        engine::Ref<WatchVideoCaller> self(this);
        AdsMainManagerController::videocomplete.add([self](const void*, const void*) {
            if (WatchVideoCaller* caller = self.get()) caller->onReward();
        });
        manager.loadReward_VideoAd();
    });
}

// Earnings add up across buttons and runs: a new button's first reward must not overwrite them.
void WatchVideoCaller::onReward() {
    // This total starts at 0 with each button, while the stored ones continue: 250 coins become
    // 350.
    rewardamount += kReward;
    engine::Prefs::setInt(PrefKeys::TotalEarning, engine::Prefs::getInt(PrefKeys::TotalEarning) + kReward);
    engine::Prefs::setInt(PrefKeys::TotalCoins, engine::Prefs::getInt(PrefKeys::TotalCoins) + kReward);
    AdTimeline::reward(PrefKeys::TotalCoins, kReward);
}
