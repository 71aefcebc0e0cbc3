#include "platform/dailyrewards/daily_reward_calendar.h"

#include <algorithm>

#include "engine/io/prefs.h"

namespace platform {

namespace {
int dayNumber(std::chrono::sys_days day) { return static_cast<int>(day.time_since_epoch().count()); }
}  // namespace

DailyRewardCalendar::State DailyRewardCalendar::stateOn(std::chrono::sys_days today) {
    State s;
    if (!engine::Prefs::hasKey(kLastClaimDayKey)) return s;
    const int last = engine::Prefs::getInt(kLastClaimDayKey);
    // A damaged or hand-edited streak still lands on a calendar day.
    const int streak = std::clamp(engine::Prefs::getInt(kStreakKey, 1), 1, kDays);
    const long gap = static_cast<long>(dayNumber(today)) - last;
    if (gap <= 0) {
        // Claimed today, or the clock was put back: nothing to claim, show the last claim.
        s.day = streak;
        s.claimedDays = streak;
        s.claimable = false;
        s.claimedToday = gap == 0;
    } else if (gap == 1 && streak < kDays) {
        s.day = streak + 1;
        s.claimedDays = streak;
    }
    // Otherwise (a missed day, or the day after day 7): a new cycle from day 1, as default-made.
    return s;
}

int DailyRewardCalendar::claim(std::chrono::sys_days today) {
    const State s = stateOn(today);
    if (!s.claimable) return 0;
    engine::Prefs::setInt(kLastClaimDayKey, dayNumber(today));
    engine::Prefs::setInt(kStreakKey, s.day);
    return s.day;
}

void DailyRewardCalendar::reset() {
    engine::Prefs::deleteKey(kLastClaimDayKey);
    engine::Prefs::deleteKey(kStreakKey);
}

}  // namespace platform
