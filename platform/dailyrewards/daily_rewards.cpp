/*
 * Runs the daily-reward panel: reads the calendar state for today's date, paints it onto widgets
 * found by name and pays coins for a claim. DailyRewardCalendar owns the claim rules and the
 * stored day, while the component holds the reward amounts and the widget references. Enabling the
 * panel, a date change, new rewards and a successful claim all end in refresh(). The claim button
 * calls claim(), which stores the day, credits the coins, raises onClaim and then repaints.
 */
#include "platform/dailyrewards/daily_rewards.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <string>
#include <utility>

#include "engine/core/process_state.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "platform/dailyrewards/daily_reward_calendar.h"
#include "platform/dailyrewards/daily_rewards_panel_builder.h"

namespace platform {

namespace {

std::chrono::sys_days systemLocalDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local conversion fails, the UTC date is used instead.
    if (!localtime_r(&now, &local)) return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    // tm counts years from 1900 and months from 0: tm_year 124, tm_mon 1, tm_mday 29 is
    // 2024-02-29.
    return std::chrono::year{local.tm_year + 1900} / std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
           std::chrono::day{static_cast<unsigned>(local.tm_mday)};
}

std::function<std::chrono::sys_days()>& dateSource() {
    static std::function<std::chrono::sys_days()> source;
    return source;
}
const engine::KeepsInitialValues kDateSourceAtStart{dateSource()};

void creditCoins(int amount) {
    // Added in 64 bits and then capped, so a nearly full total cannot wrap: 2147483600 + 100 is
    // stored as 2147483647.
    const long long total = static_cast<long long>(engine::Prefs::getInt(DailyRewards::kTotalCoinsKey)) + amount;
    engine::Prefs::setInt(DailyRewards::kTotalCoinsKey, static_cast<int>(std::min<long long>(total, INT_MAX)));
}

}  // namespace

engine::SceneObject* DailyRewards::buildPanel(engine::ui::UiParent parent) {
    if (!parent.object) {
        engine::Log::error("DailyRewards: buildPanel needs a parent UI object");
        return nullptr;
    }
    engine::SceneObject& panel = DailyRewardsPanelBuilder::build(*parent.object, kDefaultRewards);
    // Added after the widgets are built, so findWidgets() has them to find whenever onCreate()
    // runs.
    panel.addComponent<DailyRewards>();
    return &panel;
}

void DailyRewards::setDateSource(std::function<std::chrono::sys_days()> source) { dateSource() = std::move(source); }

std::chrono::sys_days DailyRewards::today() { return dateSource() ? dateSource()() : systemLocalDate(); }

bool DailyRewards::setRewards(const std::vector<int>& rewards) {
    // Exactly seven entries are required because rewardForDay() checks the day against kDays, not
    // against the size of the list.
    const bool valid = rewards.size() == static_cast<std::size_t>(DailyRewardCalendar::kDays) &&
                       std::all_of(rewards.begin(), rewards.end(), [](int r) { return r >= 0; });
    if (!valid) {
        engine::Log::error("DailyRewards: rewards need 7 amounts >= 0; the current ones are kept");
        return false;
    }
    rewards_ = rewards;
    refresh();
    return true;
}

int DailyRewards::rewardForDay(int day) const {
    if (day < 1 || day > DailyRewardCalendar::kDays) return 0;
    return rewards_[static_cast<std::size_t>(day - 1)];
}

// Worked out from the store on each call, so the answer does not depend on when the panel was last
// repainted.
bool DailyRewards::canClaim() const { return DailyRewardCalendar::stateOn(today()).claimable; }

int DailyRewards::currentDay() const { return DailyRewardCalendar::stateOn(today()).day; }

bool DailyRewards::isDayClaimed(int day) const {
    // After a missed day claimedDays is 0, so days claimed in the broken cycle no longer count.
    return day >= 1 && day <= DailyRewardCalendar::stateOn(today()).claimedDays;
}

int DailyRewards::claim() {
    // The calendar stores the claim before any coins move, so a second call on the same date, even
    // from an onClaim handler, gets 0 and pays nothing.
    const int day = DailyRewardCalendar::claim(today());
    if (day == 0) {
        engine::Log::info("DailyRewards: nothing to claim today");
        return 0;
    }
    const int amount = rewardForDay(day);
    creditCoins(amount);
    engine::Log::info("DailyRewards: day " + std::to_string(day) + " claimed, " + std::to_string(amount) + " coins");
    // Handlers find the coins already credited, but the widgets still show the state before the
    // claim.
    onClaim.invoke(day, amount);
    refresh();
    return amount;
}

// The object is hidden, not destroyed, so its widgets and handlers remain for the next time it is
// shown.
void DailyRewards::close() { object().setActive(false); }

void DailyRewards::onCreate() {
    setTicks(engine::kTickUpdate);
    findWidgets();
}

void DailyRewards::onEnable() { refresh(); }

// Compares dates alone; the store is read and the widgets repainted just when the date differs
// from the one last shown.
void DailyRewards::update() {
    // The date can turn while the panel is open (midnight, or a test moving the clock).
    if (today() != shownDay_) refresh();
}

void DailyRewards::findWidgets() {
    // Both onCreate() and refresh() come here. A second pass would add the click handlers again,
    // and one tap would then call claim() twice.
    if (widgetsFound_) return;
    widgetsFound_ = true;
    dayCells_.clear();
    // An entry is added even for a cell that is not found, so index d - 1 stays day d; refresh()
    // skips the empty ones.
    for (int d = 1; d <= DailyRewardCalendar::kDays; ++d)
        dayCells_.emplace_back(object().findChild("Days/Day" + std::to_string(d)));
    // The buttons are below this object, so their handlers never outlive `this`.
    if (engine::SceneObject* o = object().findChild("ClaimButton")) {
        if (auto* button = o->getComponent<engine::Button>()) {
            claimButton_ = button;
            button->onClick += [this] { claim(); };
        }
    }
    if (engine::SceneObject* o = object().findChild("CloseButton")) {
        if (auto* button = o->getComponent<engine::Button>()) {
            closeButton_ = button;
            button->onClick += [this] { close(); };
        }
    }
    if (engine::SceneObject* o = object().findChild("Status")) status_ = o->getComponent<engine::Text>();
}

void DailyRewards::refresh() {
    findWidgets();
    // Read once and kept, so that cells, button and status agree on one date and update() has a
    // date to compare with.
    shownDay_ = today();
    const DailyRewardCalendar::State s = DailyRewardCalendar::stateOn(shownDay_);
    for (int d = 1; d <= static_cast<int>(dayCells_.size()); ++d) {
        engine::SceneObject* cell = dayCells_[static_cast<std::size_t>(d - 1)].get();
        if (!cell) continue;
        if (engine::SceneObject* claimed = cell->findChild("Claimed")) claimed->setActive(d <= s.claimedDays);
        // With two days claimed and the third claimable, cells 1 and 2 show "Claimed" and cell 3
        // "Today"; after the claim cell 3 shows both.
        if (engine::SceneObject* mark = cell->findChild("Today")) mark->setActive(d == s.day);
        if (engine::SceneObject* label = cell->findChild("Label"))
            if (auto* text = label->getComponent<engine::Text>())
                text->text = DailyRewardsPanelBuilder::dayCaption(d, rewardForDay(d));
    }
    if (engine::Button* button = claimButton_.get()) button->interactable = s.claimable;
    if (engine::Text* status = status_.get()) {
        // The remainder wraps the calendar: after day 3 it names day 4, after day 7 it gives 7 % 7
        // + 1 = 1. The last text is for a date before the last claim, where no next day is named.
        status->text = s.claimable      ? "Day " + std::to_string(s.day) + ": claim " + std::to_string(rewardForDay(s.day)) + " coins"
                       : s.claimedToday ? "Come back tomorrow for day " + std::to_string(s.day % DailyRewardCalendar::kDays + 1)
                                        : "Come back tomorrow";
    }
}

}  // namespace platform
