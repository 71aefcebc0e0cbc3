#include "menus/welcome_reward.h"

#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "platform/dailyrewards/daily_rewards.h"
#include "sdk/marqel_ads.h"
#include "sdk/pref_keys.h"

using engine::Prefs;
using ZebAdSdk::MarqelAds;

namespace {

void show(const engine::Ref<engine::SceneObject>& o) {
    if (o) o->setActive(true);
}

// Marks the once-only rating request as used; false when it is switched off or was shown.
bool takeRatingRequest() {
    if (!MarqelAds::RatePanelMainD || Prefs::getInt(PrefKeys::RatePanal) != 0) return false;
    Prefs::setInt(PrefKeys::RatePanal, 1);
    return true;
}

}  // namespace

void WelcomeReward::onStart() {
    Welcome_ins = this;
    if (MarqelAds::AD_WellcomeRewardFlag && Prefs::getInt(PrefKeys::WellcomeReward) == 0) {
        engine::Log::info(" AD_WellcomeRewardFlag true");
        Prefs::setInt(PrefKeys::WellcomeReward, 1);
        show(Welcome);
    } else if (takeRatingRequest()) {
        show(Rate);
    } else if (MarqelAds::AD_DailyRewardFlag) {
        engine::Log::info("Daily bonus");
        showDailyReward();
    }
}

void WelcomeReward::GetReward(int /*reward*/) {
    if (takeRatingRequest()) {
        show(Rate);
        engine::Log::info("RatePanelMainD true");
    } else if (MarqelAds::AD_DailyRewardFlag) {
        showDailyReward();
    }
}

// The button always; the panel opens by itself only while today's reward is still to claim.
void WelcomeReward::showDailyReward() {
    show(DailyRewardButton);
    const auto* rewards = DailyRewardPanel ? DailyRewardPanel->getComponent<platform::DailyRewards>() : nullptr;
    if (!rewards || rewards->canClaim()) show(DailyRewardPanel);
}
