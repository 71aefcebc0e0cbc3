#pragma once
// The claim rules of the seven-day calendar, over the two values kept in the settings store:
//   "DailyRewards.LastClaimDay"  the day of the last claim (days since 1970-01-01), absent = never
//   "DailyRewards.Streak"        claimed days of the current cycle at that claim, 1..7
// Rules: one claim per calendar day; a day with no claim resets the streak to day 1; the claim
// after day 7 starts again at day 1. A date before the last claim (the device clock was put back)
// claims nothing until the date passes the last claim again.
#include <chrono>

namespace platform {

class DailyRewardCalendar {
public:
    static constexpr int kDays = 7;
    static constexpr const char* kLastClaimDayKey = "DailyRewards.LastClaimDay";
    static constexpr const char* kStreakKey = "DailyRewards.Streak";

    struct State {
        int day = 1;          // calendar day (1..7) that today's claim gives, or gave when claimed
        int claimedDays = 0;  // days 1..claimedDays of the current cycle show as claimed
        bool claimable = true;
        bool claimedToday = false;
    };

    // The state on `today`, read from the settings store.
    static State stateOn(std::chrono::sys_days today);
    // Records a claim on `today` and returns the claimed calendar day (1..7); 0 when not claimable.
    static int claim(std::chrono::sys_days today);
    // Forgets every claim (removes the two keys).
    static void reset();
};

}  // namespace platform
