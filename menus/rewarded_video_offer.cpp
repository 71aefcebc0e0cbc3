/*
 * Offers a rewarded video and works out how it went by polling instead of a callback. watch()
 * notes the reward count and starts the video; update() waits until no full-screen surface is up,
 * then compares the counts. refresh() runs after that check, so button and caption show the new
 * state in the same update.
 */
#include "menus/rewarded_video_offer.h"

#include <string>

#include "ads/ads_main_manager_controller.h"
#include "ads/full_screen_gate.h"
#include "ads/watch_video_caller.h"
#include "engine/io/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "sdk/pref_keys.h"

void RewardedVideoOffer::onStart() { refresh(); }

void RewardedVideoOffer::watch() {
    WatchVideoCaller* video = caller.get();
    // A second press while waiting is ignored; it would overwrite the count the outcome is
    // measured against.
    if (!video || watching_) return;
    watching_ = true;
    videoSeen_ = false;
    rewardAtStart_ = video->rewardamount;
    video->showvideo();
}

void RewardedVideoOffer::update() {
    if (watching_) {
        // The video's full-screen surface came and went (or never came): the reward says how it went.
        const bool up = !fullScreenSurfaceUp().empty();
        if (up) videoSeen_ = true;
        if (!up) {
            watching_ = false;
            const WatchVideoCaller* video = caller.get();
            // Without a surface seen the previous outcome stays. A count going from 2 to 3 means
            // earned, 2 to 2 no reward.
            if (videoSeen_) lastOutcome_ = video && video->rewardamount > rewardAtStart_ ? kEarned : kNoReward;
        }
    }
    refresh();
}

void RewardedVideoOffer::refresh() {
    AdsMainManagerController* ads = AdsMainManagerController::instance.get();
    const bool ready = !watching_ && ads && ads->rewardedVideoReady() && fullScreenSurfaceUp().empty();
    if (engine::Button* b = button.get()) b->interactable = ready;
    // A known outcome is shown whether or not a video is ready; before the first one the caption
    // is kOffer or kNone.
    if (engine::Text* t = caption.get()) t->text = lastOutcome_ && ready ? lastOutcome_ : ready ? kOffer : lastOutcome_ ? lastOutcome_ : kNone;
    if (engine::Text* t = earning.get()) t->text = "Video earnings: " + std::to_string(engine::Prefs::getInt(PrefKeys::TotalEarning));
}
