// stunt-fleet: many seeded sessions of the standard journey's player, each with its own plan and
// fill, run in parallel; one summary, an A/B comparison, merges of runs split across machines,
// and a page to look at (docs/ads.md, "A fleet").
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/fleet/fill_model.h"
#include "app/fleet/fleet_compare.h"
#include "app/fleet/fleet_page.h"
#include "app/fleet/fleet_runner.h"
#include "app/fleet/fleet_summary.h"
#include "app/fleet/player_model.h"
#include "app/key_value_option.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads the command line into one Args, then hands it to run, ab, merge, compare or page, whose
// return value becomes the exit status. run and ab both go through runOne, which checks the models
// and documents, starts the sessions through a FleetRunner and leaves summary.json, run.json and
// page.html in its folder. merge, compare and page start no session and work from files that
// earlier runs left on disk. Options are parsed before the command name is looked at, so one set
// of option rules serves all five commands.
const char* kUsage =
    "usage: stunt-fleet run --out DIR --fill-model FILE --player-model FILE [options]\n"
    "       stunt-fleet ab --out DIR --fill-model FILE --player-model FILE [options] [--a-docs DIR] [--a-doc A=V]...\n"
    "                      [--b-docs DIR] [--b-doc A=V]...\n"
    "       stunt-fleet merge --out FILE [--first K --sessions N] SUMMARY.json|DIR...\n"
    "                      (DIR: a folder of parts, each with its summary.json; K and N: the sessions the\n"
    "                      parts must hold between them)\n"
    "       stunt-fleet compare A B [--out FILE]   (A and B: run folders, with intervals, or summary files)\n"
    "       stunt-fleet page --summary FILE [--ab FILE] [--timeline FILE] [--summary-b FILE --timeline-b FILE] --out FILE\n"
    "options of run and ab:\n"
    "  --sessions N          how many sessions (default 10)\n"
    "  --first K             the number of the first session (default 0): parts of one run on several machines\n"
    "  --workers N           sessions at a time (default: the machine's cores)\n"
    "  --seed N              the run's seed; each session's seed is drawn from it and its number (default 1)\n"
    "  --docs DIR            local.xml, account.xml, global.xml (plain or encrypted); default: the shipped set\n"
    "  --doc ATTR=VALUE      an attribute set in every document that has it, e.g. --doc AD_RoundRobin=true\n"
    "  --journey FILE        the stunt-journey program (default: next to this one)\n"
    "  --assets DIR          the built assets (default: the journey's)\n"
    "  --keep-timelines all|failed   keep every session's folder (default), or only those of sessions that\n"
    "                        broke an invariant or did not finish; sessions.jsonl keeps every session's totals\n"
    "run writes DIR/summary.json, DIR/run.json (time and memory), DIR/page.html, DIR/sessions.jsonl and\n"
    "DIR/sessions/*/timeline.jsonl; merge writes FILE, and beside it sessions.jsonl and links to the parts'\n"
    "sessions, so that the reproduce commands run in FILE's folder;\n"
    "ab writes DIR/A and DIR/B as run does, DIR/ab.json and DIR/page.html.\n"
    "Exit status: 0 when every session ran to its end; 1 when a session did not run or did not finish, or a\n"
    "file cannot be read or written; 2 on bad usage, such as a document attribute that does not exist.\n";

// Returns the bad-usage status itself, so a command can end with `return usage(...)`. The text
// goes to standard error, while --help prints the same text to standard output and exits with 0.
int usage(const std::string& why) {
    std::cerr << "stunt-fleet: " << why << "\n" << kUsage;
    return 2;
}

// False means that the file did not open. An empty file gives true and an empty string, so callers
// that need content must check for it themselves; readJson does so by failing to parse it.
bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// The third argument of json::parse turns exceptions off, so malformed text comes back as a
// discarded value and becomes an ordinary error message here. On failure `out` must not be used.
bool readJson(const std::string& path, json& out, std::string& error) {
    std::string text;
    if (!readText(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    out = json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = path + " is not JSON";
        return false;
    }
    return true;
}

// Replaces a file that is already there but creates no folders: a path into a missing folder fails
// to open, and the failed stream then converts to false.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

// One space of indent and a final newline. The replace handler puts U+FFFD in place of bytes that
// are not valid UTF-8; the default handler would throw, and a path or a document value from the
// command line can hold such bytes.
std::string dumped(const json& j) { return j.dump(1, ' ', false, json::error_handler_t::replace) + "\n"; }

// Accepts a whole decimal number from 0 up. strtoll leaves `end` at the first character it did not
// use, so "12" ends at the terminator and passes, while "12x" ends at the x and fails. The empty
// string needs its own test, because `end` is at the terminator there too.
bool number(const std::string& text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && out >= 0;
}

// The folder of the running program, not the working directory, so that stunt-journey is found
// beside it wherever the command is started from. When the link cannot be read, the working
// directory is used.
fs::path selfDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : exe.parent_path();
}

// The highest resident memory of this process so far, which Linux gives in kilobytes. RUSAGE_SELF
// leaves child processes out, so runOne reports the sessions' peaks separately, from its run
// statistics.
long selfPeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The document choices that may differ between the two sides of an A/B run. An empty docsDir
// stands for the shipped set, and the map holds one value per attribute.
struct Configuration {
    std::string docsDir;
    std::map<std::string, std::string> docOverrides;
};

// The options of all the commands in one place; each command checks for the ones it needs. The
// counts are long long because number() writes into them directly.
struct Args {
    std::string out, fillModel, playerModel, journey, assets, summary, ab, timeline, summaryB, timelineB;
    // A workers value of 0 means that the option was not given, since parseArgs refuses a typed 0;
    // runOne then uses the core count.
    long long sessions = 10, first = 0, workers = 0, seed = 1;
    // `common` comes from --docs and --doc, `a` and `b` from the options with a side's letter.
    // withCommon lays a side over the common part.
    Configuration common, a, b;
    std::vector<std::string> positional;
    // sessionsGiven separates a typed --sessions from the default of 10. merge needs the
    // difference, as it checks the outer ends of the range only when the user stated one.
    bool help = false, keepFailedOnly = false, sessionsGiven = false;
};

bool parseArgs(int argc, char** argv, Args& args, std::string& error) {
    // Starts at 2, because argv[1] is the command and main reads it separately.
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        std::string value, k, v;
        // Moves the loop's own index on, so the value is not read again as an option. It takes
        // whatever word follows, even one that starts with dashes.
        auto next = [&]() {
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        // Giving the same attribute twice keeps the last value. The pair goes into whichever
        // Configuration the option names.
        auto pair = [&](Configuration& c) {
            if (!next() || !splitKeyValue(value, k, v)) return false;
            c.docOverrides[k] = v;
            return true;
        };
        // The value options below assign first and then test the assigned string, so an empty
        // value such as --out "" is refused in the same way as a missing one.
        bool ok = true;
        if (word == "--help" || word == "-h") args.help = true;
        else if (word == "--out") ok = next() && !(args.out = value).empty();
        else if (word == "--fill-model") ok = next() && !(args.fillModel = value).empty();
        else if (word == "--player-model") ok = next() && !(args.playerModel = value).empty();
        else if (word == "--journey") ok = next() && !(args.journey = value).empty();
        else if (word == "--assets") ok = next() && !(args.assets = value).empty();
        else if (word == "--summary") ok = next() && !(args.summary = value).empty();
        else if (word == "--ab") ok = next() && !(args.ab = value).empty();
        else if (word == "--timeline") ok = next() && !(args.timeline = value).empty();
        else if (word == "--summary-b") ok = next() && !(args.summaryB = value).empty();
        else if (word == "--timeline-b") ok = next() && !(args.timelineB = value).empty();
        else if (word == "--docs") ok = next() && !(args.common.docsDir = value).empty();
        else if (word == "--a-docs") ok = next() && !(args.a.docsDir = value).empty();
        else if (word == "--b-docs") ok = next() && !(args.b.docsDir = value).empty();
        else if (word == "--doc") ok = pair(args.common);
        else if (word == "--a-doc") ok = pair(args.a);
        else if (word == "--b-doc") ok = pair(args.b);
        else if (word == "--sessions") {
            // The tests run from left to right: take the word, read it as a number, then refuse 0.
            // --first and --seed have no last test, since 0 is a valid session number and seed.
            ok = next() && number(value, args.sessions) && args.sessions > 0;
            args.sessionsGiven = true;
        } else if (word == "--keep-timelines") {
            ok = next() && (value == "all" || value == "failed");
            args.keepFailedOnly = value == "failed";
        } else if (word == "--first") ok = next() && number(value, args.first);
        else if (word == "--workers") ok = next() && number(value, args.workers) && args.workers > 0;
        else if (word == "--seed") ok = next() && number(value, args.seed);
        else if (word.rfind("--", 0) == 0) {
            // The test is for a leading "--" only, so a word such as "-x" counts as a positional
            // argument and reaches args.positional.
            error = "unknown option " + word;
            return false;
        } else args.positional.push_back(word);
        if (!ok) {
            error = word + " needs " + (word.find("doc") != std::string::npos ? "an ATTR=VALUE" : word == "--keep-timelines" ? "all or failed" : "a value") +
                    (word == "--sessions" || word == "--workers" ? " above 0" : "");
            return false;
        }
    }
    return true;
}

// What a run's sessions came to: how many did not run or did not finish, with a reason each.
struct RunOutcome {
    // Added up by outcomeOf from the summary's "incomplete" list; both stay 0 when that list is
    // empty or absent.
    long notRun = 0, notFinished = 0;
    std::string firstReason;  // "session 000004: ..."
    bool whole() const { return notRun == 0 && notFinished == 0; }
};

// Works from the summary's JSON and not from a live run, so runOne and merge get their counts and
// their exit status by the same rule.
RunOutcome outcomeOf(const json& summary) {
    RunOutcome o;
    for (const json& f : summary.value("incomplete", json::array())) {
        // The opening words of the reason decide the count: "the journey did not run" and "the
        // journey was ended" go to notRun, anything else, an empty reason included, to
        // notFinished. Changing those phrases where they are written would move sessions from one
        // count to the other without any error.
        const std::string why = f.value("stopped", "");
        (why.rfind("the journey did not run", 0) == 0 || why.rfind("the journey was ended", 0) == 0 ? o.notRun : o.notFinished)++;
        if (o.firstReason.empty()) o.firstReason = "session " + FleetRunner::sessionName(f.value("session", 0L)) + ": " + why;
    }
    return o;
}

// Exit statuses: 0 every session whole, 1 sessions short or a file problem, 2 bad usage.
enum Status { kRanWhole = 0, kRanShort = 1, kBadUsage = 2 };

// One configuration's run into `dir`; prints a line of what it did. kRanWhole, kRanShort (sessions
// that did not run or did not finish, said in the line, or `error`) or kBadUsage (`error`).
// With `checkOnly` it stops after checking the configuration.
int runOne(const Args& args, const Configuration& c, const std::string& dir, json& summaryOut, std::string& error,
           bool checkOnly = false) {
    // The texts are kept after parsing because they are used twice: as the models that drive the
    // sessions and, further down, as JSON inside the summary's config.
    std::string fillText, playerText;
    // The comma form sets `error` and then returns the status. Callers rely on this: kRanShort
    // with an error means that the run itself failed, kRanShort without one means that results
    // were written but some sessions fell short.
    if (!readText(args.fillModel, fillText)) return error = "cannot read the fill model " + args.fillModel, kRanShort;
    if (!readText(args.playerModel, playerText)) return error = "cannot read the player model " + args.playerModel, kRanShort;
    std::string why;
    auto fill = FillModel::parse(fillText, why);
    // A model that can be read but not accepted is bad usage, status 2; a model file that cannot
    // be read is status 1.
    if (!fill) return error = args.fillModel + ": " + why, kBadUsage;
    auto player = PlayerModel::parse(playerText, why);
    if (!player) return error = args.playerModel + ": " + why, kBadUsage;

    FleetRunOptions o;
    o.journeyExe = args.journey.empty() ? (selfDir() / "stunt-journey").string() : args.journey;
    o.assetsDir = args.assets;
    o.docsDir = c.docsDir;
    o.docOverrides = c.docOverrides;
    o.fill = *fill;
    o.player = *player;
    o.seed = static_cast<std::uint64_t>(args.seed);
    o.first = static_cast<long>(args.first);
    o.sessions = static_cast<long>(args.sessions);
    // hardware_concurrency may return 0 when the core count is unknown; the max keeps at least one
    // worker.
    o.workers = args.workers > 0 ? static_cast<int>(args.workers) : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    o.outDir = dir;
    o.keepFailedOnly = args.keepFailedOnly;

    FleetSummary summary;
    json overrides = json::object();
    for (const auto& [k, v] : c.docOverrides) overrides[k] = v;
    // Stores the full content of both models, not their paths, so the summary still tells what was
    // run after the model files have changed or moved.
    summary.config = {{"docs", c.docsDir.empty() ? "shipped" : c.docsDir},
                      {"doc", overrides},
                      {"fill_model", json::parse(fillText)},
                      {"player_model", json::parse(playerText)}};
    FleetRunStats stats;
    FleetRunner runner(o);
    // A name that does not exist would make every session refuse to start: say so once, up front.
    if (const int checked = runner.check(why); checked != 0) {
        // `why` may be empty after a refusal, and the message then names the journey program.
        // Status 2 from the check passes through as bad usage; any other non-zero status counts as
        // a failure.
        error = why.empty() ? "the journey " + o.journeyExe + " refused the run's configuration" : why;
        return checked == kBadUsage ? kBadUsage : kRanShort;
    }
    // ab stops here on its first pass, before any session starts and before summaryOut is touched.
    if (checkOnly) return kRanWhole;
    if (!runner.run(summary, stats, error)) return kRanShort;
    summaryOut = summary.toJson();
    std::string sessionsError;
    // Must come after the run, since the interval is worked out from the sessions' results in
    // `dir`. A reading problem stays in sessionsError and does not change the exit status.
    const std::pair<double, double> revenueInterval =
        figureInterval(RunSessions::read(dir, o.first, o.sessions, sessionsError), "overall / revenue_usd_per_1000_sessions");
    // sessions_per_second is guarded against a zero time: 100 sessions in 20 seconds give 5, and a
    // time of 0 gives 0 instead of a division by zero.
    const json run = {{"workers", o.workers},
                      {"revenue_usd_per_1000_sessions_ci95", {revenueInterval.first, revenueInterval.second}},
                      {"sessions", o.sessions},
                      {"wall_seconds", stats.wallSeconds},
                      {"sessions_per_second", stats.wallSeconds > 0 ? static_cast<double>(o.sessions) / stats.wallSeconds : 0.0},
                      {"session_peak_rss_kb", {{"max", stats.peakRssKb}, {"mean", stats.meanPeakRssKb}}},
                      {"fleet_peak_rss_kb", selfPeakRssKb()}};
    // Filled by position, so it depends on the order of FleetPageInput's fields. The two nullptr
    // values leave the comparison and the second summary as JSON null, because a single run has
    // neither.
    FleetPageInput page{summaryOut, nullptr, {}, "", nullptr, {}, ""};
    const std::string firstTimeline = dir + "/sessions/" + FleetRunner::sessionName(o.first) + "/timeline.jsonl";
    // The page shows the timeline of the run's first session, which is o.first and not always 0: a
    // part started with --first 20 shows session 20.
    page.timeline = readTimeline(firstTimeline);
    page.sessionName = "session " + FleetRunner::sessionName(o.first);
    // Written in this order, and the first failure skips the rest, so page.html is attempted only
    // once both JSON files have gone through.
    if (!writeText(dir + "/summary.json", dumped(summaryOut)) || !writeText(dir + "/run.json", dumped(run)) ||
        !writeText(dir + "/page.html", fleetPage(page)))
        return error = "cannot write the results into " + dir, kRanShort;
    const RunOutcome outcome = outcomeOf(summaryOut);
    std::cout << dir << ": " << o.sessions << " sessions on " << o.workers << " workers in " << stats.wallSeconds
              << " s; " << summaryOut["overall"]["sessions_with_violations"] << " with invariant violations; ";
    // Without revenue the figure and its interval are left out of the line; both are still in
    // run.json.
    if (const double revenue = summaryOut["overall"]["revenue_usd_per_1000_sessions"]; revenue > 0)
        std::cout << "revenue " << revenue << " USD per 1000 sessions (95% interval " << revenueInterval.first << " to "
                  << revenueInterval.second << "); ";
    if (!outcome.whole())
        std::cout << outcome.notRun << " did not run and " << outcome.notFinished << " did not finish (" << outcome.firstReason
                  << "; every one under \"incomplete\" in summary.json); ";
    std::cout << dir << "/summary.json\n";
    // The results are on disk by now even when sessions fell short, so status 1 from here does not
    // mean that files are absent. `error` stays empty to tell the two cases apart.
    return outcome.whole() ? kRanWhole : kRanShort;
}

int run(const Args& args) {
    if (args.out.empty() || args.fillModel.empty() || args.playerModel.empty())
        return usage("run needs --out, --fill-model and --player-model");
    json summary;
    std::string error;
    const int status = runOne(args, args.common, args.out, summary, error);
    // An empty error needs no message: runOne has already named the short sessions in its own
    // line.
    if (!error.empty()) std::cerr << "stunt-fleet: " << error << "\n";
    return status;
}

// The side wins over the common part. With --doc X=1 and --a-doc X=2, side A runs with 2 and side
// B with 1. Attributes combine one by one, but a side's folder replaces the common folder as a
// whole.
Configuration withCommon(const Configuration& common, const Configuration& side) {
    Configuration c = common;
    if (!side.docsDir.empty()) c.docsDir = side.docsDir;
    for (const auto& [k, v] : side.docOverrides) c.docOverrides[k] = v;
    return c;
}

int ab(const Args& args) {
    if (args.out.empty() || args.fillModel.empty() || args.playerModel.empty())
        return usage("ab needs --out, --fill-model and --player-model");
    json a, b;
    std::string error;
    // Both sides checked before either runs: a typo on B should not wait for all of A.
    for (const auto& [side, dir] : {std::pair{&args.a, "/A"}, {&args.b, "/B"}})
        if (const int checked = runOne(args, withCommon(args.common, *side), args.out + dir, a, error, true); checked != kRanWhole)
            return std::cerr << "stunt-fleet: " << error << "\n", checked;
    // Both sides get the same args, and so the same seed, first session and session count; only
    // the documents can differ.
    const int statusA = runOne(args, withCommon(args.common, args.a), args.out + "/A", a, error);
    // B runs even when some of A's sessions fell short, since `error` is empty then. Only a
    // failure of A as a whole skips B, and statusA then stands in for its status.
    const int statusB = error.empty() ? runOne(args, withCommon(args.common, args.b), args.out + "/B", b, error) : statusA;
    // The statuses grow with severity, 0, 1, 2, so the larger one is the one to report. The last
    // line of this method relies on the same order.
    if (!error.empty()) return std::cerr << "stunt-fleet: " << error << "\n", std::max(statusA, statusB);
    std::string why;
    // Read back from the two folders after both runs, so that the comparison has single sessions
    // to work with and not just the two totals.
    const RunSessions sessionsA = RunSessions::read(args.out + "/A", why), sessionsB = RunSessions::read(args.out + "/B", why);
    const json comparison = compareSummaries(a, b, &sessionsA, &sessionsB);
    FleetPageInput page{a, comparison, {}, "", b, {}, ""};
    const std::string session = FleetRunner::sessionName(static_cast<long>(args.first));
    // The tuple holds pointers into `page`, so copying it in the loop still fills the page's own
    // fields. Both sides show the session of the same number.
    for (auto [side, records, name] : {std::tuple{"A", &page.timeline, &page.sessionName}, {"B", &page.timelineB, &page.sessionNameB}}) {
        *records = readTimeline(args.out + "/" + side + "/sessions/" + session + "/timeline.jsonl");
        *name = "session " + session + " of " + side;
    }
    if (!writeText(args.out + "/ab.json", dumped(comparison)) || !writeText(args.out + "/page.html", fleetPage(page)))
        return std::cerr << "stunt-fleet: cannot write into " << args.out << "\n", 1;
    std::cout << comparisonTable(comparison);
    return std::max(statusA, statusB);
}

// The summaries to merge: files as given, and for a folder every part's summary.json one level
// down (a cluster's shards, part-0/, part-1/, ...); a part folder without one is a failed shard.
std::vector<std::string> summariesToMerge(const std::vector<std::string>& given, std::vector<std::string>& failedParts) {
    std::vector<std::string> out;
    for (const std::string& path : given) {
        // A path that does not exist is not a folder, so it is passed on as a file and readJson
        // reports it by name.
        if (!fs::is_directory(path)) {
            out.push_back(path);
            continue;
        }
        std::vector<fs::path> parts;
        for (const auto& entry : fs::directory_iterator(path))
            if (entry.is_directory()) parts.push_back(entry.path());
        // Folder listing has no fixed order. Sorting keeps the failed parts in a repeatable order
        // in the messages; merge sorts the summaries again by session number.
        std::sort(parts.begin(), parts.end());
        for (const fs::path& part : parts) {
            if (fs::exists(part / "summary.json")) out.push_back((part / "summary.json").string());
            else failedParts.push_back(part.string());
        }
    }
    return out;
}

// Makes the merged summary's folder work as one run's folder: the parts' sessions.jsonl one after
// another (the parts are in session order) and a link to every session folder a part kept, so that
// the reproduce commands run there and `compare` finds the sessions. Leaves a part's own folder alone.
void linkParts(const fs::path& outDir, const std::vector<fs::path>& partDirs) {
    // One error code is reused for the calls below and never examined: a link that cannot be made
    // does not fail the merge, whose summary is already written.
    std::error_code ec;
    // When the output lies in a part's own folder, nothing is linked or rewritten. Going on would
    // replace that part's sessions.jsonl with the joined one.
    for (const fs::path& part : partDirs)
        if (fs::equivalent(part, outDir, ec)) return;
    fs::create_directories(outDir / "sessions", ec);
    std::string lines;
    bool allLines = true;
    for (const fs::path& part : partDirs) {
        std::string text;
        // After the first part without the file, the && stops further reading. The lines gathered
        // so far are then dropped below, where an older joined file is also removed so that it
        // cannot pass for this merge's.
        allLines = allLines && readText((part / "sessions.jsonl").string(), text);
        lines += text;
        // With an error code, a part that has no sessions folder gives an empty loop instead of an
        // exception.
        for (const auto& entry : fs::directory_iterator(part / "sessions", ec)) {
            const fs::path link = outDir / "sessions" / entry.path().filename();
            // Only a link from an earlier merge is removed. A real folder of that name stays, and
            // creating the link over it then fails quietly.
            if (fs::is_symlink(link, ec)) fs::remove(link, ec);
            // The target is written relative to the folder that holds the link, for example
            // ../part-0/sessions/000004, so the links still work when the output and its parts are
            // moved together.
            fs::create_directory_symlink(fs::relative(entry.path(), outDir / "sessions", ec), link, ec);
        }
    }
    // Without every part's lines a partial file would be wrong: the folders then give the sessions.
    if (allLines) writeText((outDir / "sessions.jsonl").string(), lines);
    else fs::remove(outDir / "sessions.jsonl", ec);
}

int merge(const Args& args) {
    if (args.out.empty() || args.positional.empty()) return usage("merge needs --out and the summaries (or a folder of parts) to merge");
    std::vector<std::string> failedParts;
    const std::vector<std::string> paths = summariesToMerge(args.positional, failedParts);
    std::vector<std::pair<FleetSummary, fs::path>> parts;  // each with its run's folder
    std::string error;
    for (const std::string& path : paths) {
        json j;
        if (!readJson(path, j, error)) return std::cerr << "stunt-fleet: " << error << "\n", 1;
        auto part = FleetSummary::fromJson(j, error);
        if (!part) return std::cerr << "stunt-fleet: " << path << ": " << error << "\n", 1;
        // Made absolute first, because the parent of a bare "summary.json" would be an empty path.
        parts.emplace_back(std::move(*part), fs::absolute(path).parent_path());
    }
    if (parts.empty()) return std::cerr << "stunt-fleet: no summary to merge\n", 1;
    // In session order, so that parts given in any order merge; a gap between two is a missing range.
    std::sort(parts.begin(), parts.end(), [](const auto& x, const auto& y) { return x.first.first < y.first.first; });
    // Gathers every gap as an inclusive range, so that one call names all the sessions to run
    // again.
    std::vector<std::string> missing;
    auto range = [](long from, long to) { return std::to_string(from) + " to " + std::to_string(to); };
    // The outer ends are checked only when --sessions was given. With --first 0 --sessions 40 and
    // a first part that starts at 10, this adds "0 to 9".
    if (args.sessionsGiven && parts.front().first.first > args.first) missing.push_back(range(args.first, parts.front().first.first - 1));
    FleetSummary merged = parts.front().first;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const FleetSummary& part = parts[i].first;
        // The number that the next part should start with. A smaller start is an overlap and ends
        // the merge, since those sessions would be counted twice; a larger one is a gap.
        const long expected = merged.first + merged.sessions;
        if (part.first < expected) return std::cerr << "stunt-fleet: two parts both hold session " << part.first << "\n", 1;
        if (part.first > expected) {
            missing.push_back(range(expected, part.first - 1));
            // Stretches the merged range up to the next part, so that the loop can go on and find
            // later gaps. With sessions 0 to 9 merged and a part starting at 20, "10 to 19" is
            // recorded and the count becomes 20. The stretched count is never written, because any
            // gap ends the merge below.
            merged.sessions = part.first - merged.first;  // the gap is reported, not counted
        }
        if (!merged.merge(part, error)) return std::cerr << "stunt-fleet: " << error << "\n", 1;
    }
    if (const long end = merged.first + merged.sessions; args.sessionsGiven && end < args.first + args.sessions)
        missing.push_back(range(end, args.first + args.sessions - 1));
    const RunOutcome outcome = outcomeOf(merged.toJson());
    // Stops before the first write, so a file from an earlier merge at --out stays as it was.
    if (!missing.empty() || !failedParts.empty()) {
        for (const std::string& sessions : missing) std::cerr << "stunt-fleet: sessions " << sessions << " are in no part\n";
        for (const std::string& part : failedParts) std::cerr << "stunt-fleet: " << part << " has no summary.json (the shard failed)\n";
        std::cerr << "stunt-fleet: the merge is incomplete; nothing written\n";
        return kRanShort;
    }
    if (!writeText(args.out, dumped(merged.toJson()))) return std::cerr << "stunt-fleet: cannot write " << args.out << "\n", 1;
    std::vector<fs::path> partDirs;
    for (const auto& [summary, dir] : parts) partDirs.push_back(dir);
    // The links go beside the output file, so --out decides which folder can be used as a run's
    // folder afterwards.
    const fs::path outDir = fs::absolute(args.out).parent_path();
    linkParts(outDir, partDirs);
    std::cout << args.out << ": " << merged.sessions << " sessions from " << parts.size() << " summaries";
    if (!outcome.whole())
        std::cout << "; " << outcome.notRun << " did not run and " << outcome.notFinished << " did not finish (" << outcome.firstReason
                  << "; reproduce commands run in " << outDir.string() << ")";
    std::cout << "\n";
    return outcome.whole() ? kRanWhole : kRanShort;
}

int compare(const Args& args) {
    if (args.positional.size() != 2) return usage("compare needs two summaries");
    // A run's folder brings its sessions, and so the intervals; a summary file alone does not.
    auto summaryOf = [](const std::string& path) { return fs::is_directory(path) ? path + "/summary.json" : path; };
    json a, b;
    std::string error;
    if (!readJson(summaryOf(args.positional[0]), a, error) || !readJson(summaryOf(args.positional[1]), b, error))
        return std::cerr << "stunt-fleet: " << error << "\n", 1;
    // Both stay empty unless both arguments are folders; a folder beside a summary file gives a
    // comparison without intervals.
    RunSessions sessionsA, sessionsB;
    if (fs::is_directory(args.positional[0]) && fs::is_directory(args.positional[1])) {
        sessionsA = RunSessions::read(args.positional[0], error);
        sessionsB = RunSessions::read(args.positional[1], error);
        // Not a failure: the comparison of the totals still goes ahead.
        if (!error.empty()) std::cerr << "stunt-fleet: " << error << "; no intervals\n";
    }
    const json comparison = compareSummaries(a, b, &sessionsA, &sessionsB);
    if (!args.out.empty() && !writeText(args.out, dumped(comparison)))
        return std::cerr << "stunt-fleet: cannot write " << args.out << "\n", 1;
    std::cout << comparisonTable(comparison);
    // Tells that the comparison was made, not how it came out: a large difference or incomplete
    // sessions in the inputs do not change it.
    return 0;
}

int page(const Args& args) {
    if (args.out.empty() || args.summary.empty()) return usage("page needs --summary and --out");
    FleetPageInput in;
    std::string error;
    // Only the summary is required. The && skips an option that was not given, and its field then
    // keeps its initial value.
    if (!readJson(args.summary, in.summary, error) || (!args.ab.empty() && !readJson(args.ab, in.comparison, error)) ||
        (!args.summaryB.empty() && !readJson(args.summaryB, in.summaryB, error)))
        return std::cerr << "stunt-fleet: " << error << "\n", 1;
    for (auto [path, records, name] : {std::tuple{&args.timeline, &in.timeline, &in.sessionName}, {&args.timelineB, &in.timelineB, &in.sessionNameB}}) {
        if (path->empty()) continue;
        // A path typed by the user must open, so it is tried before readTimeline. The path itself
        // then serves as the session's title on the page.
        if (!std::ifstream(*path)) return std::cerr << "stunt-fleet: cannot read " << *path << "\n", 1;
        *records = readTimeline(*path);
        *name = *path;
    }
    if (!writeText(args.out, fleetPage(in))) return std::cerr << "stunt-fleet: cannot write " << args.out << "\n", 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Handled before parseArgs, which starts behind the command word. No arguments at all print
    // the same text but count as bad usage, status 2.
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::cout << kUsage;
        return argc < 2 ? 2 : 0;
    }
    Args args;
    std::string error;
    if (!parseArgs(argc, argv, args, error)) return usage(error);
    // Help after a command, as in `run --help`, is answered before the command checks its required
    // options. A bad option elsewhere on the line still comes first and gives status 2.
    if (args.help) return std::cout << kUsage, 0;
    const std::string command = argv[1];
    if (command == "run") return run(args);
    if (command == "ab") return ab(args);
    if (command == "merge") return merge(args);
    if (command == "compare") return compare(args);
    if (command == "page") return page(args);
    return usage("unknown command " + command);
}
