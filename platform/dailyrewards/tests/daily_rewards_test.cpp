/*
 * Checks the daily-reward panel from the claim rules to the widgets, using a real settings store
 * and a date the test controls. The fixture builds a panel on a canvas and feeds it its own date
 * through the date source; tests move that date, step the engine and compare amounts, stored
 * values and cell marks. Claims raised through onClaim are collected in order. A separate test
 * without the fixture covers the default system date.
 */
#include "platform/dailyrewards/daily_rewards.h"

#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "engine/ui/button.h"
#include "platform/dailyrewards/daily_reward_calendar.h"
#include "tests/support/engine_fixture.h"

namespace platform {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

class DailyRewardsTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        // Reads the member at each call, so changing date is all a test needs to do to move the
        // clock.
        DailyRewards::setDateSource([this] { return date; });
        canvas = engine::ui::makeCanvas("Canvas");
        panel = DailyRewards::buildPanel(canvas);
        rewards = panel ? panel->getComponent<DailyRewards>() : nullptr;
        // The check stops SetUp before step() if the panel or its component is missing.
        ASSERT_NE(rewards, nullptr);
        if (rewards) rewards->onClaim += [this](int day, int amount) { claims.emplace_back(day, amount); };
        step();
    }
    void TearDown() override {
        // The source is static and captures this fixture, so it must go before the fixture does.
        DailyRewards::setDateSource(nullptr);
        EngineTest::TearDown();
    }
    // The step gives the panel's update() a chance to notice the new date; changing date alone
    // leaves the widgets as they were.
    void nextDay(int n = 1) {
        date += days{n};
        step();
    }
    // Claims on consecutive days starting today; returns the amounts.
    std::vector<int> claimDays(int count) {
        std::vector<int> amounts;
        for (int i = 0; i < count; ++i) {
            // No move before the first claim, so the date ends on the day of the last claim, not
            // the day after.
            if (i > 0) nextDay();
            amounts.push_back(rewards->claim());
        }
        return amounts;
    }
    // Looks at the part's own active flag; a missing part counts as not shown.
    bool cellShows(int day, const char* part) const {
        engine::SceneObject* o = panel->findChild("Days/Day" + std::to_string(day) + "/" + part);
        return o && o->activeSelf();
    }
    engine::Button* button(const char* name) const {
        engine::SceneObject* o = panel->findChild(name);
        return o ? o->getComponent<engine::Button>() : nullptr;
    }
    bool claimInteractable() const {
        engine::Button* b = button("ClaimButton");
        return b && b->interactable;
    }
    // Raises the click event directly, without going through input or the interactable flag.
    void click(const char* name) const {
        if (engine::Button* b = button(name)) b->onClick.invoke();
    }

    sys_days date = sys_days{std::chrono::year{2024} / 3 / 10};
    engine::Canvas* canvas = nullptr;
    engine::SceneObject* panel = nullptr;
    DailyRewards* rewards = nullptr;
    std::vector<std::pair<int, int>> claims;
};

TEST_F(DailyRewardsTest, OneClaimPerDayCreditsCoins) {
    engine::Prefs::setInt("TotalCoins", 50);
    EXPECT_TRUE(rewards->canClaim());
    EXPECT_TRUE(claimInteractable());
    EXPECT_EQ(rewards->claim(), 100);
    EXPECT_EQ(rewards->claim(), 0);  // same day
    EXPECT_TRUE(engine::Log::contains("DailyRewards: nothing to claim today"));
    EXPECT_EQ(engine::Prefs::getInt("TotalCoins"), 150);
    EXPECT_FALSE(claimInteractable());
    EXPECT_TRUE(cellShows(1, "Claimed"));
    EXPECT_FALSE(cellShows(2, "Claimed"));
    // The refused second claim must not raise onClaim, so one entry is left.
    EXPECT_EQ(claims, (std::vector<std::pair<int, int>>{{1, 100}}));
}

TEST_F(DailyRewardsTest, StreakContinuesAndWrapsAfterSevenDays) {
    EXPECT_EQ(claimDays(9), (std::vector<int>{100, 200, 300, 400, 500, 750, 1000, 100, 200}));
    // A full cycle is worth 3250, and days 1 and 2 of the next add 300.
    EXPECT_EQ(engine::Prefs::getInt("TotalCoins"), 3550);
    EXPECT_EQ(rewards->currentDay(), 2);
    EXPECT_TRUE(rewards->isDayClaimed(2));
    EXPECT_FALSE(rewards->isDayClaimed(3));
}

TEST_F(DailyRewardsTest, MissedDayResetsStreak) {
    claimDays(3);
    // Claims fall on March 10, 11 and 12 and the date is now the 14th. The gap of 2 breaks the
    // streak, so the cycle restarts at day 1 with nothing claimed.
    nextDay(2);  // one day without a claim
    EXPECT_EQ(rewards->currentDay(), 1);
    EXPECT_FALSE(rewards->isDayClaimed(1));
    EXPECT_FALSE(cellShows(1, "Claimed"));  // the open panel follows the date
    EXPECT_TRUE(cellShows(1, "Today"));
    EXPECT_EQ(rewards->claim(), 100);
}

TEST_F(DailyRewardsTest, PanelFollowsTheDateAndCloses) {
    rewards->claim();
    EXPECT_TRUE(cellShows(1, "Today"));
    nextDay();
    EXPECT_TRUE(claimInteractable());
    EXPECT_TRUE(cellShows(2, "Today"));
    EXPECT_FALSE(cellShows(1, "Today"));
    // Goes through the handler that findWidgets attached, which proves the button is wired to
    // claim().
    click("ClaimButton");
    EXPECT_EQ(claims.back(), std::make_pair(2, 200));
    click("CloseButton");
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DailyRewardsTest, ClockPutBackClaimsNothing) {
    claimDays(2);
    // The last claim was on March 11 and the date is now the 6th, a gap of -5, so nothing is
    // claimable.
    date -= days{5};
    EXPECT_FALSE(rewards->canClaim());
    EXPECT_EQ(rewards->claim(), 0);
    // March 12 is a gap of 1 from the stored claim, so the streak of 2 goes on to day 3, worth
    // 300.
    date += days{6};  // the day after the last claim again
    EXPECT_EQ(rewards->claim(), 300);
}

TEST_F(DailyRewardsTest, ConfigurableRewardsAreValidated) {
    EXPECT_FALSE(rewards->setRewards({1, 2, 3}));
    // Right length but one negative amount, so this reaches the second half of the check.
    EXPECT_FALSE(rewards->setRewards({1, 2, 3, 4, 5, 6, -7}));
    EXPECT_EQ(rewards->rewards(), DailyRewards::kDefaultRewards);
    EXPECT_TRUE(rewards->setRewards({5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(rewards->claim(), 5);
    EXPECT_EQ(rewards->rewardForDay(0), 0);
    EXPECT_EQ(rewards->rewardForDay(8), 0);
    // The cast picks the parent type; a bare nullptr would not say which kind of parent is meant.
    EXPECT_EQ(DailyRewards::buildPanel(static_cast<engine::SceneObject*>(nullptr)), nullptr);
}

TEST_F(DailyRewardsTest, StreakSurvivesReopeningTheStore) {
    claimDays(2);
    const std::string path = dataDir() + "/data/prefs.sqlite";
    // Closing and opening the same file shows that the streak comes from disk and not from memory.
    engine::Prefs::close();
    ASSERT_TRUE(engine::Prefs::open(path));
    EXPECT_FALSE(rewards->canClaim());
    nextDay();
    EXPECT_EQ(rewards->currentDay(), 3);
    EXPECT_EQ(rewards->claim(), 300);
    // 100 + 200 from before the reopening and 300 after it.
    EXPECT_EQ(engine::Prefs::getInt("TotalCoins"), 600);
    EXPECT_EQ(engine::Prefs::getInt(DailyRewardCalendar::kStreakKey), 3);
}

TEST(DailyRewardDefaultDate, SystemDateIsNearTheSystemClock) {
    DailyRewards::setDateSource(nullptr);
    const sys_days utc = std::chrono::floor<days>(std::chrono::system_clock::now());
    const auto gap = (DailyRewards::today() - utc).count();
    EXPECT_LE(gap < 0 ? -gap : gap, 1);  // local date differs from UTC by at most a day
}

}  // namespace
}  // namespace platform
