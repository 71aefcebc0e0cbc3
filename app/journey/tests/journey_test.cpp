// The standard journey under a matrix of fills, each in a process of its own (the game's statics
// live once per process), checked against the invariants; and two runs with one seed compared.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include "app/setting_names.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/io/files.h"
#include "engine/io/player_settings.h"
#include "engine/io/prefs.h"
#include "tests/support/engine_fixture.h"

namespace {

struct Report {
    bool ran = false;
    bool completed = false;
    std::vector<std::string> violations, records;
    std::string store;
};

Report runJourney(const std::string& args, const std::string& dir) {
    const std::string report = dir + "/report.txt";
    const std::string command = std::string(STUNT_JOURNEY_EXE) + " --assets " + STUNT_BUILD_ASSETS + " --data-dir " + dir +
                                "/data --report " + report + " " + args + " > " + dir + "/out.txt 2>&1";
    const int rc = std::system(command.c_str());
    Report r;
    std::ifstream in(report);
    r.ran = rc != -1 && in.good();
    for (std::string line; std::getline(in, line);) {
        if (line == "completed yes") r.completed = true;
        else if (line.rfind("violation ", 0) == 0) r.violations.push_back(line.substr(10));
        else if (line.rfind("record ", 0) == 0) r.records.push_back(line.substr(7));
        else if (line.rfind("store ", 0) == 0) r.store = line.substr(6);
    }
    return r;
}

// An invariant failure known and not yet mended: part of its line, and why it happens.
struct KnownFailure {
    const char* seen;
    const char* why;
};

struct FillCase {
    const char* name;
    const char* args;
    std::vector<KnownFailure> known;
    const char* fillScript = "";  // written to a file and passed with --fill-script when given
    const char* fillScriptFile = "";  // or one kept in tests/fill-scripts (drawn by a fleet run)
    const char* someRecordSays = "";  // a text one of the timeline's records must hold
    const char* noRecordSays = "";    // a text none of them may hold
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name << " (" << c.args << ")"; }

class JourneyFillMatrix : public ::testing::TestWithParam<FillCase> {};

TEST_P(JourneyFillMatrix, HoldsTheInvariantsOrShowsOnlyItsKnownFailures) {
    const FillCase& c = GetParam();
    const std::string dir = stunt::test::makeTempDir("journey");
    std::string args = c.args;
    if (*c.fillScript) {
        std::ofstream(dir + "/fill.txt") << c.fillScript;
        args += " --fill-script " + dir + "/fill.txt";
    }
    if (*c.fillScriptFile)
        args += std::string(" --fill-script ") + STUNT_SOURCE_DIR + "/app/journey/tests/fill-scripts/" + c.fillScriptFile;
    Report r = runJourney(args, dir);
    ASSERT_TRUE(r.ran) << "stunt-journey did not run; see " << dir;
    if (!r.completed) r.violations.push_back("journey not complete");
    std::vector<bool> seen(c.known.size(), false);
    for (const std::string& v : r.violations) {
        bool known = false;
        for (std::size_t i = 0; i < c.known.size(); ++i)
            if (v.find(c.known[i].seen) != std::string::npos) known = seen[i] = true;
        EXPECT_TRUE(known) << "new invariant failure: " << v;
    }
    for (std::size_t i = 0; i < c.known.size(); ++i)
        EXPECT_TRUE(seen[i]) << "known failure no longer seen (mended? take it off the list): " << c.known[i].why;
    for (std::size_t i = 0; i < c.known.size(); ++i)
        if (seen[i]) std::cout << "[ known failure ] " << c.known[i].why << "\n";
    if (*c.someRecordSays) {
        EXPECT_TRUE(std::any_of(r.records.begin(), r.records.end(),
                                [&](const std::string& record) { return record.find(c.someRecordSays) != std::string::npos; }))
            << "no record says " << c.someRecordSays;
    }
    if (*c.noRecordSays) {
        for (const std::string& record : r.records)
            EXPECT_EQ(record.find(c.noRecordSays), std::string::npos) << record;
    }
    if (!HasFailure()) stunt::test::removeTree(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, JourneyFillMatrix,
    ::testing::Values(
        FillCase{"AllFill", "--set ad_fill=all", {}},
        FillCase{"AllFillRoundRobin", "--set ad_fill=all --doc AD_RoundRobin=true", {}},
        FillCase{"NothingFills", "--set ad_fill=none", {}},
        FillCase{"NothingFillsRoundRobin", "--set ad_fill=none --doc AD_RoundRobin=true", {}},
        FillCase{"OnlyAudienceNetwork", "--set ad_fill=fb", {}},
        FillCase{"OnlyAudienceNetworkRoundRobin", "--set ad_fill=fb --doc AD_RoundRobin=true", {}},
        FillCase{"OnlyAdMob", "--set ad_fill=admob", {}},
        FillCase{"OnlyAdMobRoundRobin", "--set ad_fill=admob --doc AD_RoundRobin=true", {}},
        FillCase{"OnlyUnityAds", "--set ad_fill=unityad", {}},
        FillCase{"OnlyUnityAdsRoundRobin", "--set ad_fill=unityad --doc AD_RoundRobin=true", {}},
        // Every network fills, but after the level end's ad no other full-screen ad may come for
        // ten minutes: the pause that follows is held back, neither a miss nor a house ad.
        FillCase{"EverythingFillsPacedByTheMinimumGap", "--set ad_fill=all --doc AD_FullScreenMinGap=600", {}, "", "",
                 "held back: paced ("},
        // The level start right after the level end's ad: the rotation's ready networks are held back
        // while that ad is up, which is no failed attempt, so the series never reaches the house ad.
        FillCase{"AllFillRoundRobinUnpaced", "--set ad_fill=all --doc AD_RoundRobin=true --doc AD_FullScreenMinGap=0", {},
                 "", "", "held back: ", "house ad held back"},
        // Every AdMob interstitial is refused when shown: the walk goes on to the next network
        // instead of counting a show that never came.
        FillCase{"AdMobRefusesItsInterstitials", "--doc AD_FullScreenMinGap=0", {},
                 "* *: fill\nadmob interstitial: refuse\n", "", "show refused: the network refused the ad"},
        // House ads at every moment with banners filling: closing one used to bring back both
        // gameplay banners, one over the other.
        FillCase{"BannersButNoInterstitials", "", {}, "* *: fill\n* interstitial: no-fill\n"},
        // Two fleet sessions. A native panel hid the banner a smart banner request had found up,
        // before the request's grace ran out: that request read as a show that never came.
        FillCase{"NativePanelHidesTheBannerAskedForAgain",
                 "--seed 5627263413836141 --plan levels=4,pauses=2,end=home,exit=no,video=0 --max-seconds 900 "
                 "--doc AD_RoundRobin=true",
                 {}, "", "native-panel-hides-the-banner.txt"},
        // The player answered Yes while the exit question's native panel waited for its ad.
        FillCase{"ExitWhileTheNativePanelLoads",
                 "--seed 5980881975341358 --plan levels=4,pauses=0,end=home,exit=yes,video=1 --max-seconds 900 "
                 "--doc AD_RoundRobin=true",
                 {}, "", "exit-while-the-native-panel-loads.txt"}),
    [](const ::testing::TestParamInfo<FillCase>& tested) { return std::string(tested.param.name); });

TEST(JourneyFillScript, DecidesWhatEachNetworkAnswers) {
    const std::string dir = stunt::test::makeTempDir("journey-script");
    // Nothing fills but Unity Ads' interstitials, and only from their second load on.
    const std::string script = dir + "/fill.txt";
    std::ofstream(script) << "* *: no-fill\nunityad interstitial: no-fill, fill\n";
    // Unpaced, so that every moment offers its interstitial.
    const Report r = runJourney("--doc AD_FullScreenMinGap=0 --fill-script " + script, dir);
    ASSERT_TRUE(r.ran && r.completed);
    int unityShown = 0;
    for (const std::string& record : r.records) {
        EXPECT_EQ(record.find("\"network\":\"AdMob\",\"detail\""), std::string::npos) << record;
        EXPECT_EQ(record.find("\"network\":\"Audience Network\",\"detail\""), std::string::npos) << record;
        if (record.find("\"surface\":\"interstitial\",\"network\":\"Unity Ads\"") != std::string::npos) ++unityShown;
    }
    EXPECT_GE(unityShown, 2);
    stunt::test::removeTree(dir);
}

// The player's coins after a journey, read from its store as the game would on its next start.
int storedCoins(const std::string& dataDir, const char* key) {
    stunt::test::bootQuietEngine(dataDir, std::make_shared<engine::ManualClock>());
    const int value = engine::Prefs::getInt(key);
    engine::Engine::shutdown();
    return value;
}

TEST(JourneyRewards, EachCreditedVideoPaysTheWalletItsHundredCoins) {
    const std::string plan = "--plan levels=1,pauses=0,end=home,exit=no,video=";
    const std::string without = stunt::test::makeTempDir("journey-no-video"), with = stunt::test::makeTempDir("journey-video");
    ASSERT_TRUE(runJourney(plan + "0", without).completed);
    const Report r = runJourney(plan + "1", with);
    ASSERT_TRUE(r.completed);
    EXPECT_TRUE(r.violations.empty()) << r.violations.front();
    int credited = 0;
    const std::string credit = "{\"key\":\"TotalCoins\",\"amount\":100}";
    for (const std::string& record : r.records)
        for (auto at = record.find(credit); at != std::string::npos; at = record.find(credit, at + 1)) ++credited;
    ASSERT_GE(credited, 1) << "no video was watched to the end";
    EXPECT_EQ(storedCoins(with + "/data", "TotalCoins"), storedCoins(without + "/data", "TotalCoins") + 100 * credited);
    EXPECT_EQ(storedCoins(with + "/data", "TotalEarning"), 100 * credited);
    stunt::test::removeTree(without);
    stunt::test::removeTree(with);
}

// The two worked examples of docs/ads.md, word for word (the temporary folder aside).
TEST(JourneyDocs, TheWorkedExamplesPrintWhatTheDocsSay) {
    const std::string doc = engine::Files::readAllText(STUNT_SOURCE_DIR "/docs/ads.md").value_or("");
    for (const char* fill : {"all", "none"}) {
        const std::string command = std::string("`build/app/stunt-journey --set ad_fill=") + fill + "`";
        const auto at = doc.find(command);
        ASSERT_NE(at, std::string::npos) << command << " is not in docs/ads.md";
        const auto open = doc.find("```\n", at) + 4, close = doc.find("```", open);
        const std::string documented = doc.substr(open, close - open);

        const std::string dir = stunt::test::makeTempDir("journey-doc");
        const std::string out = dir + "/out.txt";
        const std::string run = std::string(STUNT_JOURNEY_EXE) + " --assets " + STUNT_BUILD_ASSETS + " --set ad_fill=" + fill +
                                " > " + out + " 2>/dev/null";
        ASSERT_NE(std::system(run.c_str()), -1);
        std::string printed = engine::Files::readAllText(out).value_or("");
        printed = std::regex_replace(printed, std::regex("/tmp/stunt-journey-[A-Za-z0-9]+"), "/tmp/stunt-journey-XXXXXX");
        EXPECT_EQ(printed, documented) << "ad_fill=" << fill << ": update docs/ads.md with what the journey prints now";
        stunt::test::removeTree(dir);
    }
}

// The journey's exit status and what it printed on each stream.
struct Printed {
    int status = -1;
    std::string out, err;
};

Printed journeyPrints(const std::string& args, const std::string& dir) {
    const std::string command = std::string(STUNT_JOURNEY_EXE) + " --assets " + STUNT_BUILD_ASSETS + " --data-dir " + dir +
                                "/data " + args + " > " + dir + "/out.txt 2> " + dir + "/err.txt";
    const int rc = std::system(command.c_str());
    return {rc == -1 || !WIFEXITED(rc) ? -1 : WEXITSTATUS(rc), engine::Files::readAllText(dir + "/out.txt").value_or(""),
            engine::Files::readAllText(dir + "/err.txt").value_or("")};
}

// A name that does not exist is bad usage with the near miss; a file that is not there is an
// error of the run; neither runs the journey.
TEST(JourneyOptions, RefusesWhatDoesNotExistWithTheNearMiss) {
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--doc AD_RoundRobn=true", 2, "AD_RoundRobn: no such attribute; did you mean AD_RoundRobin?"},
        {"--doc backFillEnable=true", 2, "no such attribute; did you mean BackFillEnabled?"},
        {"--doc NoSuchAttr=1", 2, "NoSuchAttr: no such attribute\n"},
        {"--set ad_fil=none", 2, "ad_fil: no such player setting; did you mean ad_fill?"},
        {"--plan levls=1", 2, "levls: no such plan key; did you mean levels?"},
        {"--plan rounds=2,end=quit", 2, "rounds=2 needs end=home and exit=no"},
        {"--plan rounds=0", 2, "not a plan item: \"rounds=0\""},
        {"--plan levels=15", 2, "levels=15: the career has 15 levels"},
        {"--fill-script /nonexistent/fill.txt", 1, "cannot read the fill script /nonexistent/fill.txt"},
        {"--docs /nonexistent", 1, "cannot read /nonexistent/local.xml"},
        {"--check --doc AD_RoundRobin=true --set ad_fill=none", 0, ""},
        {"--help", 0, ""},
    };
    const std::string dir = stunt::test::makeTempDir("journey-options");
    for (const Case& c : cases) {
        const Printed p = journeyPrints(c.args, dir);
        EXPECT_EQ(p.status, c.status) << c.args << "\n" << p.err;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << c.args << " printed: " << p.err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/data/ad-timeline.jsonl")) << c.args << " ran the journey";
    }
    stunt::test::removeTree(dir);
}

// Every setting the code reads by name is one --set accepts, so a new setting cannot be refused.
TEST(JourneyOptions, EverySettingTheCodeReadsIsKnown) {
    engine::PlayerSettings::clear();
    ASSERT_TRUE(engine::PlayerSettings::loadFile(STUNT_SOURCE_DIR "/assets/player-settings.ini"));
    std::vector<std::string> iniKeys;
    for (const auto& [k, v] : engine::PlayerSettings::all()) iniKeys.push_back(k);
    engine::PlayerSettings::clear();
    const std::vector<std::string> known = knownSettingNames(iniKeys);
    const std::regex read("PlayerSettings::get[A-Za-z]*\\(\"([a-z0-9_]+)\"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(STUNT_SOURCE_DIR)) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".cpp" || path.find("/tests/") != std::string::npos || path.find("/build") != std::string::npos)
            continue;
        const std::string text = engine::Files::readAllText(path).value_or("");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), read); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(std::binary_search(known.begin(), known.end(), (*it)[1].str()))
                << (*it)[1] << " (read in " << path << ") belongs in app/setting_names.cpp";
    }
}

// --json is JSON lines on standard output, whether the journey finished or was cut short.
TEST(JourneyOptions, JsonPrintsOnlyRecords) {
    for (const char* limit : {"", "--max-seconds 30"}) {
        const std::string dir = stunt::test::makeTempDir("journey-json");
        const Printed p = journeyPrints(std::string("--json --set ad_fill=none ") + limit, dir);
        std::istringstream lines(p.out);
        int records = 0;
        for (std::string line; std::getline(lines, line); ++records)
            EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << limit << ": " << line;
        EXPECT_GT(records, 0) << limit;
        EXPECT_NE(p.err.find("Journey "), std::string::npos) << limit;
        stunt::test::removeTree(dir);
    }
}

// A full-screen ad still up when the app closes is closed by the exit's time, so its seconds count.
TEST(JourneyTimeline, WrittenAtEachOpeningAndEndAndClosedAtTheExit) {
    const std::string dir = stunt::test::makeTempDir("journey-exit");
    const Report r = runJourney("--plan levels=0,pauses=0,end=home,exit=yes --set ad_auto_close_seconds=0", dir);
    ASSERT_TRUE(r.ran);
    int upAtExit = 0;
    for (const std::string& line : r.records) {
        const auto record = nlohmann::json::parse(line);
        const auto closed = record.value("closed", nlohmann::json::object());
        if (closed.value("how", "") != "still on screen at exit") continue;
        ++upAtExit;
        ASSERT_TRUE(closed.contains("sim_time")) << line;
        EXPECT_GE(closed["sim_time"].get<double>(), record["shown"][0]["at"].get<double>()) << line;
    }
    EXPECT_GT(upAtExit, 0) << "no surface was up at exit";

    // The file has each moment's opening line, so a kill cannot lose an open moment, then its record.
    std::map<long, std::vector<std::string>> outcomes;
    std::ifstream file(dir + "/data/ad-timeline.jsonl");
    for (std::string line; std::getline(file, line);) {
        const auto record = nlohmann::json::parse(line);
        outcomes[record["id"].get<long>()].push_back(record["outcome"].get<std::string>());
    }
    ASSERT_EQ(outcomes.size(), r.records.size());
    for (const auto& [id, seen] : outcomes) {
        EXPECT_EQ(seen.front(), "open") << "record " << id;
        EXPECT_NE(seen.back(), "open") << "record " << id;
    }
    stunt::test::removeTree(dir);
}

// Wall-clock fields say so in their names ("real"); everything else must repeat.
std::string withoutRealTime(std::string record) {
    const std::string key = "\"real_time_s\":";
    const auto at = record.find(key);
    if (at != std::string::npos) record.erase(at, record.find(',', at) + 1 - at);
    return record;
}

TEST(JourneyRepeats, SameSeedSameTimelineAndStoreWithTheGlobalDocumentApplied) {
    const std::string a = stunt::test::makeTempDir("journey-a"), b = stunt::test::makeTempDir("journey-b");
    const Report first = runJourney("--seed 5", a), second = runJourney("--seed 5", b);
    ASSERT_TRUE(first.ran && second.ran);
    ASSERT_FALSE(first.records.empty());
    ASSERT_EQ(first.records.size(), second.records.size());
    for (std::size_t i = 0; i < first.records.size(); ++i)
        EXPECT_EQ(withoutRealTime(first.records[i]), withoutRealTime(second.records[i])) << "record " << i + 1;
    EXPECT_EQ(first.store, second.store);
    EXPECT_NE(first.store.find("\"xmltype\":1"), std::string::npos) << "the global document was not applied";
    stunt::test::removeTree(a);
    stunt::test::removeTree(b);
}

}  // namespace
