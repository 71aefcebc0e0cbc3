#include "ads/watch_video_caller.h"

#include <exception>

#include "ads/ad_guards.h"
#include "ads/ad_timeline.h"
#include "ads/ads_main_manager_controller.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "sdk/pref_keys.h"

void WatchVideoCaller::showvideo() {
    guarded([&] {
        AdsMainManagerController& manager = liveInstance(AdsMainManagerController::instance, "AdsMainManagerController");
        manager.removeall_rewardevent();
        engine::Ref<WatchVideoCaller> self(this);
        AdsMainManagerController::videocomplete.add([self](const void*, const void*) {
            if (WatchVideoCaller* caller = self.get()) caller->onReward();
        });
        manager.loadReward_VideoAd();
    });
}

void WatchVideoCaller::onReward() {
    rewardamount += 100;
    engine::Prefs::setInt(PrefKeys::TotalEarning, rewardamount);
    AdTimeline::reward(PrefKeys::TotalEarning, 100);
}
