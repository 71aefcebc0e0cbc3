#pragma once
// The daily-reward panel's component: shows the seven-day calendar (claimed days, today's day),
// enables the claim button only while today is claimable, credits a claim to the persistent int
// "TotalCoins" and reports it through onClaim(day, amount). The close button hides the panel
// object. Claim rules and stored keys: DailyRewardCalendar.
//
// It drives widgets it finds below its object by name (so an authored panel works the same as a
// built one); missing widgets are simply not shown:
//   "Days/Day1" .. "Days/Day7"  each with children "Label" (Text), "Claimed" (shown when claimed)
//                               and "Today" (shown on the day today's claim gives or gave)
//   "ClaimButton" (Button), "CloseButton" (Button), "Status" (Text: "Come back tomorrow" etc.)
#include <chrono>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_builders.h"

namespace platform {

class DailyRewards : public engine::Component {
public:
    static constexpr const char* kTotalCoinsKey = "TotalCoins";
    static inline const std::vector<int> kDefaultRewards{100, 200, 300, 400, 500, 750, 1000};

    // Builds the panel UI (full-size under `parent`, active) with a DailyRewards component on it and
    // returns the panel object; nullptr (with an error log line) without a parent.
    static engine::SceneObject* buildPanel(engine::ui::UiParent parent);

    // Where "today" comes from; an empty function restores the default, the system's local date.
    static void setDateSource(std::function<std::chrono::sys_days()> source);
    static std::chrono::sys_days today();

    // Coins per calendar day 1..7. A list that is not 7 amounts >= 0 is refused with an error
    // log line and the current amounts are kept.
    bool setRewards(const std::vector<int>& rewards);
    const std::vector<int>& rewards() const { return rewards_; }
    int rewardForDay(int day) const;  // 0 outside 1..7

    bool canClaim() const;
    // Today's calendar day (1..7): the one the next claim gives, or today's claimed day.
    int currentDay() const;
    bool isDayClaimed(int day) const;
    // Claims today's reward: credits "TotalCoins", raises onClaim, refreshes the panel and returns
    // the amount; 0 (with an information log line) when today was claimed already.
    int claim();
    // Hides the panel object (the close button).
    void close();
    // Re-reads the store and updates the widgets (also done on enable and when the date changes).
    void refresh();

    engine::MulticastEvent<int, int> onClaim;  // (day 1..7, amount)

protected:
    void onCreate() override;
    void onEnable() override;
    void update() override;

private:
    void findWidgets();

    std::vector<int> rewards_ = kDefaultRewards;
    std::chrono::sys_days shownDay_{};
    bool widgetsFound_ = false;
    std::vector<engine::Ref<engine::SceneObject>> dayCells_;
    engine::Ref<engine::Button> claimButton_;
    engine::Ref<engine::Button> closeButton_;
    engine::Ref<engine::Text> status_;
};

}  // namespace platform
