/*
 * Sends both answers through one shared check, which shows the daily reward if its flag is on and
 * a WelcomeReward exists.
 */
#include "menus/rate_me.h"

#include "menus/welcome_reward.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_event.h"
#include "sdk/marqel_ads.h"

namespace {
void dailyRewardIfOn() {
    if (ZebAdSdk::MarqelAds::AD_DailyRewardFlag && WelcomeReward::Welcome_ins)
        WelcomeReward::Welcome_ins->showDailyReward();
}
}  // namespace

void RateMe::RateNow() {
    ZebAdSdk::AdEvent::log("RateUs MainMenu");
    // Comes before the link, so the reward has been requested before the player is sent on.
    dailyRewardIfOn();
    ZebAdSdk::AGameUtils::rateUsLink();
}

void RateMe::RateLater() { dailyRewardIfOn(); }
