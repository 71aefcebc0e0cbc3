// Pacing of the full-screen ads: the minimum gap, the cap per session and the gap from a level
// end to the next level start, each a hold that asks no network and moves no counter.
#include <string>

#include "ads/ad_pacing.h"
#include "ads/ad_timeline.h"
#include "ads/tests/ad_manager_fixture.h"
#include "platform/adnetworks/ad_networks.h"

namespace stunt::test {
namespace {

using platform::AdNetworks;
using ZebAdSdk::MarqelAds;

// Makes two full-screen requests with the pacing limits set, then checks whether the second shows
// its ad or is held back with a reason. The first request, a level end, must put an ad on screen,
// which starts the clocks and takes one place of the cap. Each row then sets the wait and the name
// of the next moment. A held moment must leave the rotation's counters, the networks and the house
// ad as they were.
struct PacingCase {
    const char* name;
    // A limit of 0 is switched off. Each row sets one limit at most, so a hold can be traced to a
    // single rule.
    int minGap, cap, levelStartGap;
    // The two gaps start at different points. With 10.5 here, the minimum gap reads 10 s, counted
    // from the close, while the level-end gap reads 11 s, because it also takes in the 1 second
    // the ad was on screen (11.5, fraction dropped).
    double secondsAfterClose;  // from the level end's ad leaving the screen to the next request
    const char* nextMoment;
    const char* held;  // the next moment's reason, "" when its ad comes
};

void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }

class AdPacingTest : public AdManagerTest, public ::testing::WithParamInterface<PacingCase> {
protected:
    // The request runs while the scope is alive, which ties it to this moment; the returned id
    // lets the caller look up the record afterwards.
    int request(AdsMainManagerController& manager, const char* moment) {
        const int id = AdTimeline::open(moment, "GP");
        const AdTimeline::Scope scope(id);
        manager.Load_Instertitial_GP_Ad();
        return id;
    }
};

TEST_P(AdPacingTest, HoldsTheNextFullScreenAdWithoutCountingAMiss) {
    const PacingCase& c = GetParam();
    MarqelAds::AdmobFill = true;
    MarqelAds::Ad_RoundRobin = true;
    MarqelAds::FullScreenMinGap = c.minGap;
    MarqelAds::FullScreenCap = c.cap;
    MarqelAds::LevelStartGapAfterEnd = c.levelStartGap;
    fill(true, true, false);
    AdsMainManagerController& manager = createManager();
    AdTimeline::install();
    AdPacing::install();

    // Limits and pacing must be in place before this request, since its ad is the one that the gap
    // and the cap are measured against.
    request(manager, "level end");
    ASSERT_TRUE(AdNetworks::fullScreenShowing());
    stepSeconds(1);
    AdNetworks::closeFullScreen();
    stepSeconds(c.secondsAfterClose);

    // The level end's ad has already moved the rotation, so a hold is judged against the values
    // just before it and not against 0.
    const int countBefore = manager.count_Network, missesBefore = manager.max_attempt;
    const int houseAdsBefore = logged("static fullscreen AD");
    const int id = request(manager, c.nextMoment);
    const AdTimeline::Record* next = AdTimeline::find(id);
    ASSERT_NE(next, nullptr);
    if (*c.held == '\0') {
        EXPECT_TRUE(AdNetworks::fullScreenShowing()) << next->reason;
        return;
    }
    EXPECT_EQ(next->outcome, "nothing");
    EXPECT_EQ(next->reason, c.held);
    EXPECT_FALSE(AdNetworks::fullScreenShowing());
    EXPECT_TRUE(next->asked.empty()) << "no network is asked";
    EXPECT_EQ(manager.count_Network, countBefore) << "a held moment is no turn of the rotation";
    EXPECT_EQ(manager.max_attempt, missesBefore) << "nor a miss";
    EXPECT_EQ(logged("static fullscreen AD"), houseAdsBefore) << "nor a house ad";
}

INSTANTIATE_TEST_SUITE_P(
    Pacing, AdPacingTest,
    ::testing::Values(
        PacingCase{"AbsentPacesNothing", 0, 0, 0, 0.5, "level start", ""},
        PacingCase{"WithinTheGap", 30, 0, 0, 10.5, "pause", "held back: paced (10 s since the last)"},
        PacingCase{"PastTheGap", 30, 0, 0, 30.5, "pause", ""},
        PacingCase{"AtTheCap", 0, 1, 0, 100, "pause", "held back: capped (1 full-screen ad this session)"},
        PacingCase{"BelowTheCap", 0, 2, 0, 0.5, "pause", ""},
        PacingCase{"LevelStartSoonAfterTheLevelEnd", 0, 0, 20, 10.5, "level start",
                   "held back: paced (11 s since the level end)"},
        PacingCase{"LevelStartLateAfterTheLevelEnd", 0, 0, 20, 20, "level start", ""},
        PacingCase{"TheLevelEndGapHoldsOnlyALevelStart", 0, 0, 20, 10.5, "pause", ""}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace stunt::test
