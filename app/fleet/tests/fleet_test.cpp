// The fleet: its models' draws, summaries that merge to what one run gives, A/B marks, real runs
// of the journey repeated and split, and the page drawn by a real browser.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/fleet/fill_model.h"
#include "app/fleet/fleet_compare.h"
#include "app/fleet/fleet_summary.h"
#include "app/fleet/fleet_runner.h"
#include "app/fleet/player_model.h"
#include "platform/adnetworks/ad_fill_script.h"
#include "tests/support/engine_fixture.h"

namespace {

using nlohmann::json;

// A file that is missing or cannot be opened gives an empty string, the same as an empty file.
// That lets the tests print it in failure messages without checking first, and `.empty()` on the
// result is how they ask whether a file has content.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each case pairs a model with a fragment its error must contain. Only the fragment is fixed, so a
// message may be reworded around it as long as it still names the offending field or pair.
TEST(FleetModels, RejectWhatTheyCannotUseWithTheReason) {
    struct Case {
        const char* json;
        const char* says;
    };
    std::string error;
    // The last case is refused only if the sum is checked after inheritance: "fb native" sets just
    // an error of 0.1 and takes the fill of 0.95 from "* *", which makes 1.05. The others cover a
    // wrong top level, an unknown network, a pair of network and format that is not accepted, a
    // probability above 1, a range given backwards, an unknown field and a zero count.
    for (const Case& c : {Case{"[1]", "not a JSON object"}, Case{R"({"networks": {"startapp": {}}})", "startapp"},
                          Case{R"({"networks": {"admob": {"video": {}}}})", "admob video"},
                          Case{R"({"networks": {"*": {"*": {"fill": 1.5}}}})", "probability"},
                          Case{R"({"networks": {"*": {"*": {"load_seconds": [2, 1]}}}})", "load_seconds"},
                          Case{R"({"networks": {"*": {"*": {"speed": 1}}}})", "speed"}, Case{R"({"attempts": 0})", "attempts"},
                          Case{R"({"networks": {"*": {"*": {"fill": 0.95}}, "fb": {"native": {"error": 0.1}}}})",
                               "fb native add up to more than 1"}}) {
        EXPECT_FALSE(FillModel::parse(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << " gave: " << error;
    }
    // "pauses" is refused as a plain number because it has to be a range, "watch" because no field
    // has that name, and the countries because 0.5 + 0.4 makes 0.9 and not 1.
    for (const Case& c : {Case{R"({"levels": [3, 1]})", "levels"}, Case{R"({"offline": 2})", "offline"},
                          Case{R"({"pauses": 1})", "pauses"}, Case{R"({"watch": 1})", "watch"},
                          Case{R"({"countries": {"US": 0.5, "IN": 0.4}})", "adding up to 1"}}) {
        EXPECT_FALSE(PlayerModel::parse(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(FleetModels, EachSessionDrawsItsOwnFillScriptTheGameReads) {
    std::string error;
    // Three levels of detail: "* *" for everything, "fb *" for all formats of one network, "admob
    // banner" for one pair. The more exact entry wins field by field, so fb keeps the load range
    // of 1 to 3 seconds although it sets its own fill and error.
    const auto model = FillModel::parse(R"({"attempts": 200, "networks": {
        "*": {"*": {"fill": 0.5, "load_seconds": [1, 3]}},
        "fb": {"*": {"fill": 0, "error": 1}},
        "admob": {"banner": {"fill": 1}}}})", error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(model->odds("unityad", "native").fill, 0.5);
    EXPECT_EQ(model->odds("admob", "banner").fill, 1);
    EXPECT_EQ(model->odds("admob", "banner").loadMin, 1);  // the field it leaves out comes from "* *"
    EXPECT_EQ(model->odds("fb", "rewarded").error, 1);

    // The script is a function of the model and the seed alone: the same seed must give the same
    // text, character for character, and here the next seed must give another one.
    const std::string script = model->scriptFor(7);
    EXPECT_EQ(script, model->scriptFor(7));
    EXPECT_NE(script, model->scriptFor(8));
    const platform::AdFillScript parsed = platform::parseAdFillScript(script, 0.5);
    // The message after `<<` is evaluated only when the check fails, so `front()` is not called on
    // an empty list.
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    // The wildcards are written out in the script: the model has three entries, yet 15 lines come
    // back, each for a network and a format of its own and each with the 200 answers that
    // "attempts" asks for.
    ASSERT_EQ(parsed.lines.size(), 15u);
    for (const auto& line : parsed.lines) {
        ASSERT_EQ(line.answers.size(), 200u);
        int fills = 0;
        for (const auto& a : line.answers) {
            fills += a.fill;
            // The load time has to stay in the range for every answer, whether it fills or not;
            // both ends are allowed.
            EXPECT_GE(a.loadSeconds, 1);
            EXPECT_LE(a.loadSeconds, 3);
        }
        // Odds of 0 and 1 have to be exact, so those lines allow no spread. At one half, 200
        // answers average 100 fills with a standard deviation of about 7, so the open bounds 60
        // and 140 lie more than five deviations away. The seed is fixed, so the outcome repeats
        // from run to run.
        if (line.network == platform::AdNetwork::AudienceNetwork) EXPECT_EQ(fills, 0);
        else if (line.network == platform::AdNetwork::AdMob && line.format == platform::AdFormat::Banner) EXPECT_EQ(fills, 200);
        else EXPECT_TRUE(fills > 60 && fills < 140) << fills << " of 200 at one half";
    }

    // `fill` is the request fill rate whatever the errors: 0.85 of the loads fill, 0.1 fail.
    const auto reported = FillModel::parse(R"({"attempts": 4000, "networks": {"*": {"*": {"fill": 0.85, "error": 0.1}}}})", error);
    ASSERT_TRUE(reported) << error;
    const platform::AdFillScript drawn = platform::parseAdFillScript(reported->scriptFor(3), 0.5);
    long fills = 0, answers = 0;
    for (const auto& line : drawn.lines)
        for (const auto& a : line.answers) fills += a.fill, ++answers;
    // Were the errors taken off first and the fill applied to the rest, the rate would be 0.9 *
    // 0.85 = 0.765, far outside the tolerance. Some tens of thousands of answers keep the chance
    // deviation near 0.0015, so 0.01 is wide enough for a correct draw.
    EXPECT_NEAR(static_cast<double>(fills) / static_cast<double>(answers), 0.85, 0.01);

    // Only three fields are given; home, quit_at_exit and watch_video are left out so that the
    // loop can check their defaults too.
    const auto players = PlayerModel::parse(R"({"levels": [2, 4], "pauses": [0, 2], "offline": 0.5})", error);
    ASSERT_TRUE(players) << error;
    int offline = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const SessionPlan p = players->planFor(seed);
        EXPECT_EQ(p.planText(), players->planFor(seed).planText());
        EXPECT_TRUE(p.levels >= 2 && p.levels <= 4 && p.pauses >= 0 && p.pauses <= 2) << p.planText();
        // The defaults are shares of 1, 0 and 0. A share at either end must come out the same for
        // each of the 200 seeds, not just nearly always.
        EXPECT_TRUE(p.home && !p.quitAtExit && !p.watchVideo) << p.planText();
        offline += p.offline;
    }
    EXPECT_TRUE(offline > 60 && offline < 140) << offline;
}

// A returning player starts again with the return rate, up to max_visits, as the same player;
// a long tail of levels keeps its mean.
TEST(FleetModels, ReturningPlayersAndALongTailOfLevels) {
    std::string error;
    // A return rate of 1 makes each return certain, so max_visits alone ends the list and the
    // count of 3 does not hang on the seed.
    const auto always = PlayerModel::parse(R"({"return_rate": 1, "max_visits": 3, "countries": {"US": 0.5, "IN": 0.5}})", error);
    ASSERT_TRUE(always) << error;
    const std::vector<SessionPlan> visits = always->visitsFor(11);
    ASSERT_EQ(visits.size(), 3u);
    EXPECT_FALSE(visits[0].returning);
    EXPECT_EQ(visits[0].planText(), always->planFor(11).planText()) << "the first start is the session's own plan";
    for (std::size_t i = 1; i < visits.size(); ++i) {
        EXPECT_TRUE(visits[i].returning);
        EXPECT_NE(visits[i].planText().find(",return=1"), std::string::npos);
        // The country belongs to the player and not to the start. Three separate draws from two
        // equal countries would still agree one time in four, so this check rests on the fixed
        // seed as well.
        EXPECT_EQ(visits[i].country, visits[0].country);
    }
    const auto once = PlayerModel::parse(R"({"max_visits": 5})", error);
    ASSERT_TRUE(once) << error;
    // max_visits is only an upper limit: with the default return rate of 0, a limit of 5 still
    // gives a single start.
    EXPECT_EQ(once->visitsFor(11).size(), 1u) << "no return rate: one start";

    // With levels_mean set, the range only gives the least and the most. An even draw from 1 to 14
    // would average 7.5, so the mean checked below tells the two ways of drawing apart.
    const auto tail = PlayerModel::parse(R"({"levels": [1, 14], "levels_mean": 3})", error);
    ASSERT_TRUE(tail) << error;
    double sum = 0;
    int longest = 0;
    for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
        const int levels = tail->planFor(seed).levels;
        sum += levels;
        longest = std::max(longest, levels);
    }
    // A geometric number with mean 3 and least 1 has a standard deviation of about 2.4, or about
    // 0.055 for the mean of 2000 draws. The cut at 14 lowers the mean by only about 0.015, so 0.25
    // leaves ample room.
    EXPECT_NEAR(sum / 2000, 3, 0.25);
    // About (2/3)^9, or 2.6 percent, of the draws reach 10 or more: some 50 of the 2000 sessions.
    EXPECT_GE(longest, 10) << "a long tail reaches far beyond the mean";
    for (const char* bad : {R"({"return_rate": 2})", R"({"max_visits": 0})", R"({"levels_mean": -1})"})
        EXPECT_FALSE(PlayerModel::parse(bad, error)) << bad;
}

// A session as a journey's report would give it.
SessionResult session(long index, const std::vector<std::string>& records, std::vector<std::string> violations = {}) {
    SessionResult s;
    s.index = index;
    // The seed follows from the index, so a test can tell which session a figure came from: seed
    // 1001 is session 1.
    s.seed = 1000 + static_cast<std::uint64_t>(index);
    s.ran = s.completed = true;
    // The time grows with the index so that a session lost or counted twice in a merge shifts the
    // average: sessions 0 to 3 give 0, 1500, 3000 and 4500 ms.
    s.fullScreenMs = 1500 * index;
    s.lockedMs = 333;
    s.violations = std::move(violations);
    for (const std::string& r : records) s.records.push_back(json::parse(r));
    return s;
}

// The four records below are the building blocks of the summary tests. This one is a network ad at
// a level start: it counts as filled and earns money.
const char* kShown = R"J({"id":1,"moment":"level start","ad_type":"GP","sim_time":10,"outcome":"shown",
    "shown":[{"surface":"interstitial","network":"AdMob","full_screen":true,"at":10.5}],"closed":{"sim_time":13.5,"how":"closed"},"rewards":[]})J";
// Shares the moment "level start" with the record above but comes from the house network: it
// counts as an impression and in the house share, yet neither as a fill nor as revenue.
const char* kHouse = R"J({"id":2,"moment":"level start","ad_type":"GP","sim_time":40,"outcome":"shown",
    "shown":[{"surface":"gif house ad","network":"house","full_screen":true,"at":40}],"closed":{"sim_time":41,"how":"closed by itself"},"rewards":[]})J";
// The reason ends in a record number, which differs from session to session. The summary has to
// drop that part, or equal reasons would be listed apart.
const char* kNothing = R"J({"id":3,"moment":"pause","ad_type":"SELECTION","sim_time":50,"outcome":"nothing","shown":[],
    "reason":"another full-screen surface was up: AdMob interstitial (record 7)","rewards":[]})J";
// Closed as completed and carrying a reward, so it counts both as a watched video and as a
// credited one.
const char* kVideo = R"J({"id":4,"moment":"rewarded video","ad_type":"rewarded video","sim_time":60,"outcome":"shown",
    "shown":[{"surface":"rewarded video","network":"Unity Ads","full_screen":true,"at":60}],"closed":{"sim_time":66,"how":"completed"},
    "rewards":[{"key":"TotalCoins","amount":100}]})J";

// Configuration and seed are the same in each summary made here, as `merge` needs; `first` is the
// index of the first session the summary covers and is what places the parts one after another.
FleetSummary emptySummary(long first) {
    FleetSummary s;
    s.config = {{"docs", "shipped"}};
    s.seed = 9;
    s.first = first;
    return s;
}

// Network impressions earn their network and format's price in the session's country; house ads
// nothing; the summary sums whole micro-dollars and reads them back.
TEST(FleetSummary, RevenueAtThePricesOfTheSessionsCountry) {
    std::string error;
    const auto fill = FillModel::parse(R"({"networks": {"*": {"*": {"ecpm": {"US": 12, "*": 2}}},
        "unityad": {"rewarded": {"ecpm": 20}}}})", error);
    ASSERT_TRUE(fill) << error;
    // Both sessions show the same interstitial, so only the country can make their prices differ.
    // The first also holds a house ad and a video.
    SessionResult us = session(0, {kShown, kHouse, kVideo}), elsewhere = session(1, {kShown});
    us.plan.country = "US";
    elsewhere.plan.country = "FR";
    us.priceImpressions(*fill);
    elsewhere.priceImpressions(*fill);
    EXPECT_EQ(us.revenueMicros["AdMob interstitial"], 12000);  // $12 per 1000
    // FR is not named in the price list, so it falls to the "*" price: $2 per 1000 impressions is
    // $0.002 for one, or 2000 micro-dollars.
    EXPECT_EQ(elsewhere.revenueMicros["AdMob interstitial"], 2000);
    EXPECT_EQ(us.revenueMicros["Unity Ads rewarded video"], 20000);  // the network's own price, in every country
    // `count` looks without changing the map, whereas `[]` would add the missing key with a zero.
    EXPECT_EQ(us.revenueMicros.count("gif house ad"), 0u);

    FleetSummary both = emptySummary(0);
    both.addSession(us, "");
    both.addSession(elsewhere, "");
    const json j = both.toJson();
    // 12000 + 20000 + 2000 = 34000 micro-dollars over two sessions, or 17000 for each. A thousand
    // sessions earn 17,000,000 micro-dollars, which is $17, so the factors of a thousand and a
    // million leave a division by 1000.
    const long total = us.revenueMicros["AdMob interstitial"] + us.revenueMicros["Unity Ads rewarded video"] + 2000;
    EXPECT_DOUBLE_EQ(j["overall"]["revenue_usd_per_1000_sessions"].get<double>(), static_cast<double>(total) / 2 / 1000);
    auto read = FleetSummary::fromJson(j, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->toJson(), j);
}

// Paced holds differ only in their seconds: one reason, counted once per moment.
TEST(FleetSummary, PacedHoldsAreOneReasonWhateverTheirSeconds) {
    const char* paced12 = R"J({"id":5,"moment":"pause","ad_type":"SELECTION","sim_time":70,"outcome":"nothing","shown":[],
        "reason":"held back: paced (12 s since the last)","rewards":[]})J";
    const char* paced47 = R"J({"id":6,"moment":"pause","ad_type":"SELECTION","sim_time":90,"outcome":"nothing","shown":[],
        "reason":"held back: paced (47 s since the last)","rewards":[]})J";
    FleetSummary summary = emptySummary(0);
    // Both holds are in one session and one moment, so nothing but the 12 and the 47 could split
    // them into two reasons.
    summary.addSession(session(0, {paced12, paced47}), "");
    const json why = summary.toJson()["moments"]["pause"]["nothing_why"];
    ASSERT_EQ(why.size(), 1u) << why.dump();
    EXPECT_EQ(why[0]["reason"], "held back: paced (N s since the last)");
    EXPECT_EQ(why[0]["moments"], 2);
}

TEST(FleetSummary, PartsMergeToWhatOneRunGivesAndReadBackUnchanged) {
    const std::vector<SessionResult> sessions = {session(0, {kShown, kNothing}), session(1, {kHouse, kVideo}, {"two full-screen surfaces at once: A and B (at 3.00 s)"}),
                                                 session(2, {kShown, kHouse, kNothing}), session(3, {kVideo}, {"record 12 (pause) showed nothing and gives no reason"})};
    // `front` covers sessions 0 and 1 and `back` sessions 2 and 3. `back` therefore has to start
    // at 2, exactly where `front` ends, or the merge would be refused.
    FleetSummary whole = emptySummary(0), front = emptySummary(0), back = emptySummary(2);
    for (const SessionResult& s : sessions) whole.addSession(s, "replay " + std::to_string(s.index));
    // The parts add their sessions in another order, as workers ending out of turn do.
    back.addSession(sessions[3], "replay 3");
    back.addSession(sessions[2], "replay 2");
    front.addSession(sessions[1], "replay 1");
    front.addSession(sessions[0], "replay 0");
    std::string error;
    // One part goes through its JSON form before the merge, as a summary read from a file does, so
    // a figure that the JSON left out would show up as a difference below.
    auto backRead = FleetSummary::fromJson(back.toJson(), error);
    ASSERT_TRUE(backRead) << error;
    ASSERT_TRUE(front.merge(*backRead, error)) << error;
    // Comparing the printed text is stricter than comparing values: the order of list entries and
    // the way numbers are written have to agree as well, whatever order the sessions were added
    // in.
    EXPECT_EQ(front.toJson().dump(1), whole.toJson().dump(1));

    const json j = whole.toJson();
    EXPECT_EQ(j["sessions"], 4);
    // Sessions 0 and 1 have one level start each, session 2 has two and session 3 none: 4 moments
    // over 4 sessions.
    EXPECT_EQ(j["moments"]["level start"]["moments_per_session"], 1);
    EXPECT_EQ(j["moments"]["level start"]["fill_rate"], 0.5);       // 2 of 4 reached a network ad
    EXPECT_EQ(j["moments"]["level start"]["house_ad_share"], 0.5);  // and 2 were house ads
    EXPECT_EQ(j["moments"]["pause"]["nothing_why"][0]["reason"], "another full-screen surface was up: AdMob interstitial");
    // Sessions 0 and 2 each hold the record once, and without its "(record 7)" the reason is one
    // entry.
    EXPECT_EQ(j["moments"]["pause"]["nothing_why"][0]["moments"], 2);
    EXPECT_EQ(j["overall"]["rewarded_videos"]["watched"], 2);
    EXPECT_EQ(j["overall"]["rewarded_videos"]["credited"], 2);
    // (0 + 1500 + 3000 + 4500) ms over 4 sessions is 2250 ms.
    EXPECT_EQ(j["overall"]["could_not_act_s_per_session"]["full_screen"], 2.25);
    ASSERT_EQ(j["violations"].size(), 2u);
    // Session 1 comes first although `whole` is not the only way to build this list: the merged
    // parts added session 3 before it and still had to print the same.
    EXPECT_EQ(j["violations"][0]["seed"], 1001);
    EXPECT_EQ(j["violations"][0]["reproduce"], "replay 1");
    // The 12 in the message becomes N, as the seconds of a paced hold do, so that one kind of
    // violation is counted together whichever record broke it.
    EXPECT_EQ(j["violation_kinds"][0]["violation"], "record N (pause) showed nothing and gives no reason");

    // Starts at 4, right after the four sessions of `whole`, so the range fits and only the
    // changed configuration can be the ground for refusal.
    FleetSummary other = emptySummary(4);
    other.config["docs"] = "elsewhere";
    EXPECT_FALSE(whole.merge(other, error));
    // Here the configuration agrees but sessions 4 and 5 are held by neither side.
    FleetSummary gap = emptySummary(6);
    EXPECT_FALSE(whole.merge(gap, error));
    EXPECT_NE(error.find("do not follow on"), std::string::npos) << error;
    // A document with a session count and nothing else is turned down, not read as a summary full
    // of zeros.
    EXPECT_FALSE(FleetSummary::fromJson(json{{"sessions", 2}}, error));
}

TEST(FleetCompare, MarksExactlyTheFiguresThatDiffer) {
    // Both sides have one session and share the first record; B swaps the empty pause for a house
    // ad and adds a violation. Some figures must differ and some must stay equal, so that both
    // marks are tried.
    FleetSummary a = emptySummary(0), b = emptySummary(0);
    a.addSession(session(0, {kShown, kNothing}), "");
    b.addSession(session(0, {kShown, kHouse}, {"two full-screen surfaces at once: AdMob interstitial and gif house ad (at 3.00 s)"}), "");
    const json c = compareSummaries(a.toJson(), b.toJson());
    long changed = 0;
    bool sawNew = false;
    for (const json& row : c["rows"]) {
        EXPECT_EQ(row["changed"].get<bool>(), row["a"] != row["b"]) << row.dump();
        changed += row["changed"].get<bool>();
        // A never showed this surface, so its summary has no such figure. The row still has to
        // appear, with 0 for A; a comparison that walked only A's figures would miss it.
        if (row["figure"] == "overall / impressions_per_session / gif house ad") {
            sawNew = true;
            EXPECT_EQ(row["a"], 0);
            EXPECT_EQ(row["diff"], 1);
        }
        if (row["figure"] == "overall / sessions") {
            EXPECT_FALSE(row["changed"].get<bool>());
        }
    }
    EXPECT_TRUE(sawNew);
    bool sawViolation = false;
    for (const json& row : c["rows"]) {
        // The row is named by the kind of violation, without the "(at 3.00 s)" of the message.
        if (row["figure"] != "violations / two full-screen surfaces at once: AdMob interstitial and gif house ad") continue;
        sawViolation = true;
        EXPECT_EQ(row["a"], 0);
        EXPECT_EQ(row["b"], 1);
    }
    EXPECT_TRUE(sawViolation) << "the kinds of violation are compared too";
    // Guards against a comparison with no rows at all, where the loop above would pass without
    // checking anything.
    EXPECT_GT(changed, 0);
    EXPECT_EQ(c["changed"], changed);
    const std::string table = comparisonTable(c);
    // In the table, a leading star marks a changed row, and an unchanged row has two spaces in its
    // place.
    EXPECT_NE(table.find("* overall / impressions_per_session / gif house ad"), std::string::npos) << table;
    EXPECT_NE(table.find("  overall / sessions "), std::string::npos) << table;
}

// Real runs: each session a stunt-journey process. Sessions are kept short (at most one level
// finished) so that the whole suite stays quick under the sanitizers.
class FleetRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = stunt::test::makeTempDir("fleet");
        // The stream is a temporary that is closed at the end of the statement, so the whole text
        // is on disk before a test starts the fleet.
        std::ofstream(dir_ + "/fill.json") << R"({"attempts": 20, "networks": {"*": {"*": {"fill": 0.7, "load_seconds": [0.2, 1.5], "error": 0.1}}}})";
        std::ofstream(dir_ + "/players.json")
            << R"({"levels": [0, 1], "pauses": [0, 1], "home": 0.7, "quit_at_exit": 0.5, "watch_video": 0.5, "offline": 0.25, "max_seconds": 400})";
    }
    // After a failure the folder stays, with the output and the timelines needed to find out why.
    void TearDown() override {
        if (!HasFailure()) stunt::test::removeTree(dir_);
    }
    // Gives the raw status of `std::system`: comparing with 0 is enough for success, but an exact
    // exit code needs `WEXITSTATUS`. The model paths are fixed, so a test that wants other players
    // overwrites players.json before calling this. Output is appended to out.txt, so a search
    // there sees the earlier commands of the same test too.
    int fleet(const std::string& args) {
        const std::string command = std::string(STUNT_FLEET_EXE) + " " + args + " --journey " + STUNT_JOURNEY_EXE +
                                    " --assets " + STUNT_BUILD_ASSETS + " --fill-model " + dir_ + "/fill.json --player-model " +
                                    dir_ + "/players.json >> " + dir_ + "/out.txt 2>&1";
        return std::system(command.c_str());
    }
    // Adds no journey, assets or models: for verbs that run no sessions, and for runs where a test
    // names its own journey or player model.
    int tool(const std::string& args) {
        return std::system((std::string(STUNT_FLEET_EXE) + " " + args + " >> " + dir_ + "/out.txt 2>&1").c_str());
    }
    std::string dir_;
};

TEST_F(FleetRun, SameSeedSameSummaryOnAnyWorkersAndMergedPartsEqualOneRun) {
    // This run is the yardstick for the test. The later ones change the number of workers or split
    // the four sessions in two, and each must come back to the same bytes.
    ASSERT_EQ(fleet("run --out " + dir_ + "/one --sessions 4 --workers 2 --seed 3"), 0) << readAll(dir_ + "/out.txt");
    ASSERT_EQ(fleet("run --out " + dir_ + "/again --sessions 4 --workers 4 --seed 3"), 0);
    ASSERT_EQ(fleet("run --out " + dir_ + "/front --sessions 2 --workers 2 --seed 3"), 0);
    ASSERT_EQ(fleet("run --out " + dir_ + "/back --first 2 --sessions 2 --workers 2 --seed 3"), 0);
    // The parts are named back to front on purpose: the merge has to order them by the sessions
    // they cover, not by their place on the command line.
    ASSERT_EQ(tool("merge --out " + dir_ + "/merged.json " + dir_ + "/back/summary.json " + dir_ + "/front/summary.json"), 0)
        << readAll(dir_ + "/out.txt");

    const std::string one = readAll(dir_ + "/one/summary.json");
    const json summary = json::parse(one);
    EXPECT_EQ(summary["sessions"], 4);
    EXPECT_GT(summary["overall"]["moments_per_session"].get<double>(), 0);
    for (int s = 0; s < 4; ++s) {
        const std::string timeline = dir_ + "/one/sessions/00000" + std::to_string(s) + "/timeline.jsonl";
        EXPECT_FALSE(readAll(timeline).empty()) << timeline;
    }
    EXPECT_EQ(readAll(dir_ + "/again/summary.json"), one);
    EXPECT_EQ(readAll(dir_ + "/merged.json"), one);
    // The same sessions, other session files: the timelines repeat too (apart from wall-clock fields).
    const std::regex real("\"real_time_s\":[0-9.e+-]+,");
    // Session 3 is the second session of the back part and the fourth of the whole run. Its
    // timeline can agree only if its draws depend on the run's seed and its own index, not on
    // where its run began.
    EXPECT_EQ(std::regex_replace(readAll(dir_ + "/back/sessions/000003/timeline.jsonl"), real, ""),
              std::regex_replace(readAll(dir_ + "/one/sessions/000003/timeline.jsonl"), real, ""));
    // A folder of parts, as a cluster's shards leave them, merges as the files do; a shard without
    // its summary, or a range that no part holds, makes the merge incomplete: exit 1, nothing written.
    std::filesystem::create_directories(dir_ + "/parts");
    // Moved, not copied: from here on the parts are found only under /parts.
    std::filesystem::rename(dir_ + "/back", dir_ + "/parts/part-1");
    std::filesystem::rename(dir_ + "/front", dir_ + "/parts/part-0");
    ASSERT_EQ(tool("merge --out " + dir_ + "/from-folder.json " + dir_ + "/parts"), 0) << readAll(dir_ + "/out.txt");
    EXPECT_EQ(readAll(dir_ + "/from-folder.json"), one);
    // Told which sessions the parts must hold, the merge also sees a range missing at the end.
    EXPECT_EQ(WEXITSTATUS(tool("merge --out " + dir_ + "/short.json --first 0 --sessions 6 " + dir_ + "/parts")), 1);
    EXPECT_NE(readAll(dir_ + "/out.txt").find("sessions 4 to 5 are in no part"), std::string::npos) << readAll(dir_ + "/out.txt");
    // A run of session 3 alone; next to part-0, which holds 0 and 1, exactly session 2 is left
    // out, hence "2 to 2" in the message.
    ASSERT_EQ(fleet("run --out " + dir_ + "/gap --first 3 --sessions 1 --seed 3"), 0);
    EXPECT_EQ(WEXITSTATUS(tool("merge --out " + dir_ + "/gap.json " + dir_ + "/parts/part-0/summary.json " + dir_ + "/gap/summary.json")), 1);
    EXPECT_NE(readAll(dir_ + "/out.txt").find("sessions 2 to 2 are in no part"), std::string::npos) << readAll(dir_ + "/out.txt");
    // The folder and its sessions stay and only the summary goes, as with a shard that stopped
    // before its end.
    std::filesystem::remove(dir_ + "/parts/part-1/summary.json");
    EXPECT_EQ(WEXITSTATUS(tool("merge --out " + dir_ + "/broken.json " + dir_ + "/parts")), 1);
    EXPECT_NE(readAll(dir_ + "/out.txt").find("part-1 has no summary.json"), std::string::npos);
    for (const char* unwritten : {"/gap.json", "/broken.json", "/short.json"})
        EXPECT_FALSE(std::filesystem::exists(dir_ + unwritten)) << unwritten;

    // Only the attempt to start the command is checked here, not how its sessions ended.
    ASSERT_NE(fleet("run --out " + dir_ + "/other --sessions 2 --workers 2 --seed 4"), -1);
    EXPECT_NE(tool("merge --out " + dir_ + "/bad.json " + dir_ + "/parts/part-0/summary.json " + dir_ + "/other/summary.json"), 0);
}

TEST_F(FleetRun, SessionsThatDidNotRunOrFinishFailTheRunAndSayWhy) {
    const std::string models = " --fill-model " + dir_ + "/fill.json --player-model " + dir_ + "/players.json";
    // A journey that passes the check and then cannot run a session.
    const std::string broken = dir_ + "/broken-journey";
    // Run with --check the script succeeds, so the fleet goes on to the sessions; there it writes
    // one line to standard error and exits with 3. That line has to turn up as the reason in the
    // summary. The stream is closed at once, as Linux refuses to execute a file that is still open
    // for writing.
    std::ofstream(broken) << "#!/bin/sh\n[ \"$1\" = --check ] && exit 0\necho 'cannot open the display' >&2\nexit 3\n";
    std::filesystem::permissions(broken, std::filesystem::perms::owner_all);
    EXPECT_EQ(WEXITSTATUS(tool("run --out " + dir_ + "/broken --sessions 2 --workers 2 --journey " + broken + models)), 1);
    const json summary = json::parse(readAll(dir_ + "/broken/summary.json"));
    // Both sessions are listed, so one that fails does not keep the other from being tried, and
    // the summary is written although the run exits with 1.
    ASSERT_EQ(summary["incomplete"].size(), 2u);
    EXPECT_EQ(summary["incomplete"][1]["session"], 1);
    EXPECT_EQ(summary["incomplete"][1]["stopped"], "the journey did not run: cannot open the display");
    EXPECT_EQ(summary["overall"]["sessions_completed"], 0);
    EXPECT_NE(readAll(dir_ + "/out.txt").find("2 did not run and 0 did not finish (session 000000: the journey did not run: "
                                              "cannot open the display"),
              std::string::npos)
        << readAll(dir_ + "/out.txt");

    // Sessions cut off by the player model's time limit did not finish.
    std::ofstream(dir_ + "/short.json") << R"({"levels": [1, 1], "pauses": [0, 0], "home": 1, "quit_at_exit": 0, "watch_video": 0, "offline": 0, "max_seconds": 20})";
    EXPECT_EQ(WEXITSTATUS(tool("run --out " + dir_ + "/short --sessions 1 --journey " + STUNT_JOURNEY_EXE + " --assets " +
                               STUNT_BUILD_ASSETS + " --fill-model " + dir_ + "/fill.json --player-model " + dir_ + "/short.json")),
              1);
    // The two counts are kept apart: this session ran but was cut off after 20 simulated seconds,
    // while the broken journey above did not run at all.
    EXPECT_NE(readAll(dir_ + "/out.txt").find("0 did not run and 1 did not finish"), std::string::npos) << readAll(dir_ + "/out.txt");

    // A journey that is not there is reported as such, in other words than a session that fails.
    EXPECT_EQ(WEXITSTATUS(tool("run --out " + dir_ + "/none --sessions 1 --journey " + dir_ + "/no-such-journey" + models)), 1);
    EXPECT_NE(readAll(dir_ + "/out.txt").find("cannot run the journey"), std::string::npos);
}

// Every figure comes back from what the run keeps of its sessions; the same configuration on both
// sides changes nothing, a different one changes exactly the rows whose interval leaves out zero.
TEST_F(FleetRun, IntervalsDecideWhatChangedAndTheKeptFilesGiveTheSummary) {
    // Without a --b-doc both sides have the same configuration and the same seed, so each session
    // of B repeats its twin in A.
    ASSERT_EQ(fleet("ab --out " + dir_ + "/same --sessions 6 --workers 3 --seed 2"), 0) << readAll(dir_ + "/out.txt");
    ASSERT_EQ(fleet("ab --out " + dir_ + "/rr --sessions 6 --workers 3 --seed 2 --b-doc AD_RoundRobin=true"), 0);

    std::string error;
    const RunSessions kept = RunSessions::readSessionFolders(dir_ + "/rr/B", 0, 6, error);
    // Asserted before the sum, as a missing folder would otherwise show only as totals that do not
    // match.
    ASSERT_EQ(kept.sessions.size(), 6u) << error;
    FleetSummary again;
    for (const FleetSummary& one : kept.sessions) again.add(one);
    const json summary = json::parse(readAll(dir_ + "/rr/B/summary.json"));
    // Only the totals are compared: `again` starts from an empty summary, which was given neither
    // the run's configuration nor its seed.
    EXPECT_EQ(again.toJson()["totals"], summary["totals"]);

    const json same = json::parse(readAll(dir_ + "/same/ab.json"));
    EXPECT_EQ(same["changed"], 0);
    // Each pair of sessions differs by exactly zero, and every resample of zeros has the mean
    // zero, so the interval shrinks to a point and no tolerance is needed.
    for (const json& row : same["rows"]) EXPECT_EQ(row["ci95"], json::array({0.0, 0.0})) << row.dump();

    const json rr = json::parse(readAll(dir_ + "/rr/ab.json"));
    EXPECT_GT(rr["changed"].get<long>(), 0);
    for (const json& row : rr["rows"]) {
        const double lo = row["ci95"][0], hi = row["ci95"][1];
        EXPECT_LE(lo, hi) << row.dump();
        // The limits are strict: 0.1 to 0.4 counts as changed, while -0.1 to 0.3 does not, nor
        // does 0 to 0.5, which touches zero.
        EXPECT_EQ(row["changed"].get<bool>(), lo > 0 || hi < 0) << row.dump();
    }
    // Largest effects first: no unchanged row above a changed one.
    bool sawUnchanged = false;
    for (const json& row : rr["rows"]) {
        EXPECT_FALSE(sawUnchanged && row["changed"].get<bool>()) << row.dump();
        // Once set, the flag stays set, so any changed row further down fails the check above.
        sawUnchanged = sawUnchanged || !row["changed"].get<bool>();
    }
}

// A returning player's starts share one data folder: the later start finds consent on record and
// goes on from the highest open level; the summary counts the starts and the kept files give it.
TEST_F(FleetRun, AReturningPlayerStartsAgainInTheSameInstall) {
    // Replaces the players.json from `SetUp`. Rate 1 with at most 2 visits makes exactly two
    // starts certain, and home 0 ends each start inside a level.
    std::ofstream(dir_ + "/players.json")
        << R"({"levels": [1, 1], "pauses": [0, 0], "home": 0, "return_rate": 1, "max_visits": 2, "max_seconds": 400})";
    ASSERT_EQ(fleet("run --out " + dir_ + "/back --sessions 2 --workers 2 --seed 9"), 0) << readAll(dir_ + "/out.txt");
    const json summary = json::parse(readAll(dir_ + "/back/summary.json"));
    EXPECT_EQ(summary["overall"]["starts_per_session"], 2);
    // Two sessions make four starts here; the starts of one player count as a single session.
    EXPECT_EQ(summary["overall"]["sessions_completed"], 2);
    const std::string second = readAll(dir_ + "/back/sessions/000000/timeline-2.jsonl");
    EXPECT_NE(second.find("\"scene\":\"MySceneMobile\""), std::string::npos) << "the second start did not reach a level";
    std::string error;
    const RunSessions kept = RunSessions::readSessionFolders(dir_ + "/back", 0, 2, error);
    ASSERT_EQ(kept.sessions.size(), 2u) << error;
    FleetSummary again;
    for (const FleetSummary& one : kept.sessions) again.add(one);
    EXPECT_EQ(again.toJson()["totals"], summary["totals"]);
}

// Keeping only the failed sessions' folders changes no figure: the summary and the per-session
// lines the intervals resample are those of a run that keeps everything. Merged from a folder of
// parts, the merge's folder works as one run's: reproduce commands and compare run there.
TEST_F(FleetRun, KeepingOnlyFailedSessionsKeepsTheFiguresAndTheMergedFolderReproduces) {
    // Cut off at 60 s, an offline session (about 30 s) finishes and one with ads (over 80 s) does not.
    std::ofstream(dir_ + "/players.json")
        << R"({"levels": [0, 0], "pauses": [0, 0], "home": 1, "quit_at_exit": 0, "watch_video": 0, "offline": 0.5, "max_seconds": 60})";
    const std::string parts = dir_ + "/cluster/parts";
    // The exit codes of these commands are not looked at, since a session that is cut off makes
    // its run exit with 1 and this test needs such sessions. The files they leave are checked
    // instead.
    fleet("run --out " + dir_ + "/all --sessions 4 --workers 4 --seed 9");
    fleet("run --out " + parts + "/part-0 --sessions 2 --workers 2 --seed 9 --keep-timelines failed");
    fleet("run --out " + parts + "/part-1 --first 2 --sessions 2 --workers 2 --seed 9 --keep-timelines failed");
    tool("merge --out " + dir_ + "/cluster/summary.json --first 0 --sessions 4 " + parts);
    const std::string merged = readAll(dir_ + "/cluster/summary.json");
    ASSERT_FALSE(merged.empty()) << readAll(dir_ + "/out.txt");
    EXPECT_EQ(merged, readAll(dir_ + "/all/summary.json"));
    EXPECT_EQ(readAll(dir_ + "/cluster/sessions.jsonl"), readAll(dir_ + "/all/sessions.jsonl"));

    const json summary = json::parse(merged);
    // A set, because one session can be listed both as incomplete and with a violation, or with
    // several violations.
    std::set<long> failed;
    for (const json& f : summary["incomplete"]) failed.insert(f["session"].get<long>());
    for (const json& f : summary["violations"]) failed.insert(f["session"].get<long>());
    ASSERT_FALSE(failed.empty()) << merged;
    // The checks below need both kinds of session. Which ones fail follows from the seed and the
    // player model, so a change to either may call for another seed here.
    ASSERT_LT(failed.size(), 4u) << "every session failed: the whole sessions' folders are not tried";
    for (long s = 0; s < 4; ++s) {
        const std::string name = FleetRunner::sessionName(s);
        // Each part holds two sessions, so `s / 2` finds it: 0 and 1 are in part-0, 2 and 3 in
        // part-1. The folder must exist for a failed session and must be gone for any other.
        EXPECT_EQ(std::filesystem::exists(parts + "/part-" + std::to_string(s / 2) + "/sessions/" + name), failed.count(s) == 1) << s;
        EXPECT_EQ(std::filesystem::exists(dir_ + "/cluster/sessions/" + name + "/session.txt"), failed.count(s) == 1) << s;
    }

    // The first session that did not finish, replayed in the merge's folder, plays as it did.
    const json& stopped = summary["incomplete"][0];
    // The command's first word is cut off and the rest kept, so that the test can put its own
    // build of the journey and its own output paths in front.
    const std::string reproduce = stopped["reproduce"].get<std::string>().substr(std::string("stunt-journey").size());
    // Takes the text from the newline before "player " up to the next newline, or to the end of
    // the text if there is none. An absent line gives an empty string, which is why the kept one
    // is checked first: two empty strings would compare equal.
    auto playerLine = [](const std::string& text) {
        const auto at = text.find("\nplayer ");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at + 1) - at);
    };
    const std::string kept = readAll(dir_ + "/cluster/sessions/" + FleetRunner::sessionName(stopped["session"]) + "/session.txt");
    ASSERT_FALSE(playerLine(kept).empty()) << kept;
    // Run from inside the merged folder, since that is where the command has to work; the replay's
    // own data and report have absolute paths and land outside it. The exit code is left alone
    // because the replayed session is expected to be cut off again.
    std::system(("cd " + dir_ + "/cluster && " + STUNT_JOURNEY_EXE + " --assets " + STUNT_BUILD_ASSETS + " --data-dir " + dir_ +
                 "/replay --report " + dir_ + "/replay.txt" + reproduce + " >> " + dir_ + "/out.txt 2>&1")
                    .c_str());
    const std::string replay = readAll(dir_ + "/replay.txt");
    EXPECT_NE(replay.find("completed no"), std::string::npos) << reproduce << "\n" << readAll(dir_ + "/out.txt");
    EXPECT_EQ(playerLine(replay), playerLine(kept)) << reproduce;

    EXPECT_EQ(tool("compare " + dir_ + "/cluster " + dir_ + "/all"), 0);
    EXPECT_NE(readAll(dir_ + "/out.txt").find("paired 95% percentile bootstrap"), std::string::npos) << readAll(dir_ + "/out.txt");
}

// A name that does not exist stops the run before any session, with the near miss.
TEST_F(FleetRun, RefusesANameThatDoesNotExistBeforeRunningAnything) {
    // Exit code 2 stands for a command line that is refused, apart from the 1 of a run or merge
    // that failed.
    EXPECT_EQ(WEXITSTATUS(fleet("run --out " + dir_ + "/typo --sessions 2 --doc NoSuchAttr=1")), 2);
    EXPECT_NE(readAll(dir_ + "/out.txt").find("NoSuchAttr: no such attribute"), std::string::npos) << readAll(dir_ + "/out.txt");
    // The wrong name is on side B only, so both sides have to be checked before A begins.
    EXPECT_EQ(WEXITSTATUS(fleet("ab --out " + dir_ + "/ab --sessions 2 --b-doc AD_RoundRobn=true")), 2);
    EXPECT_NE(readAll(dir_ + "/out.txt").find("AD_RoundRobn: no such attribute; did you mean AD_RoundRobin?"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/ab/A/summary.json")) << "A ran before B's typo was caught";
    for (const char* verb : {"run", "ab", "merge", "compare", "page"})
        EXPECT_EQ(WEXITSTATUS(tool(std::string(verb) + " --help")), 0) << verb;
}

// Chromium from PATH, as Debian installs it; root needs --no-sandbox.
std::string chromium() {
    // The name is the outer loop, so a "chromium" anywhere on PATH is preferred to a
    // "chromium-browser" in an earlier folder. An empty result means neither was found, and the
    // page test is then skipped.
    for (const char* name : {"chromium", "chromium-browser"}) {
        // An unset PATH makes `getenv` return null, from which no string may be built; it is
        // searched as an empty one.
        std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
        for (std::string dir; std::getline(path, dir, ':');)
            if (access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    }
    return {};
}

// Counts matches that do not overlap, as each search starts behind the last match: "aa" is found
// once in "aaa". `what` must not be empty, or the search would stay in place forever.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST_F(FleetRun, AbRunPageIsDrawnByChromiumWithItsLanesTableAndChart) {
    const std::string browser = chromium();
    if (browser.empty()) GTEST_SKIP() << "chromium is not on PATH (scripts/install-deps.sh installs it)";
    ASSERT_EQ(fleet("ab --out " + dir_ + "/ab --sessions 2 --workers 2 --b-doc AD_RoundRobin=true"), 0) << readAll(dir_ + "/out.txt");
    const json comparison = json::parse(readAll(dir_ + "/ab/ab.json"));
    // The override is kept in B's configuration as text, and A's stays empty, so the comparison
    // itself records what set the two sides apart.
    EXPECT_EQ(comparison["b"]["config"]["doc"]["AD_RoundRobin"], "true");
    EXPECT_TRUE(comparison["a"]["config"]["doc"].empty());
    long changed = 0;
    for (const json& row : comparison["rows"]) changed += row["changed"].get<bool>();
    EXPECT_EQ(comparison["changed"], changed);

    const std::string page = dir_ + "/ab/page.html";
    // The browser prints the document as it stands after the page's script has run, so the checks
    // see what was drawn and not the source. Its profile lives in the test's folder, away from any
    // user's own, and its log goes to a separate file so that it cannot mix with the document.
    const std::string command = browser + (geteuid() == 0 ? " --no-sandbox" : "") +
                                " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
                                " --disable-component-update --disable-sync --user-data-dir=" + dir_ + "/browser" +
                                " --dump-dom file://" + page + " > " + dir_ + "/dom.html 2> " + dir_ + "/browser.log";
    ASSERT_EQ(std::system(command.c_str()), 0) << readAll(dir_ + "/browser.log");
    const std::string dom = readAll(dir_ + "/dom.html");
    EXPECT_NE(dom.find("data-drawn=\"yes\""), std::string::npos) << "the page's script did not finish";
    for (const char* part : {"<table id=\"moments-table\">", "<th>why nothing was shown</th>", "every session finished and kept every invariant"})
        EXPECT_NE(dom.find(part), std::string::npos) << part;
    for (const char* lane : {"AdMob", "Audience Network", "Unity Ads", "nothing shown"})
        EXPECT_NE(dom.find(std::string("class=\"lane\" data-lane=\"") + lane + "\""), std::string::npos) << lane;
    EXPECT_GT(count(dom, "<rect x=\"") , 4) << "no moments drawn on the lanes";
    const auto table = dom.find("<table id=\"ab-table\">");
    ASSERT_NE(table, std::string::npos);
    // Cut down to this one table, so that rows of the page's other tables are not counted. The
    // extra row in the count below is the header.
    const std::string rows = dom.substr(table, dom.find("</table>", table) - table);
    EXPECT_EQ(count(rows, "<tr"), static_cast<int>(comparison["rows"].size()) + 1);
    EXPECT_EQ(count(rows, "<tr class=\"changed\""), changed);
    EXPECT_GT(count(dom, "class=\"bar-row"), 0);
}

}  // namespace
