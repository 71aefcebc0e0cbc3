// stunt-fleet: many seeded sessions of the standard journey's player, each with its own plan and
// fill, run in parallel; one summary, an A/B comparison, merges of runs split across machines,
// and a page to look at (docs/ads.md, "A fleet").
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <map>
#include <string>
#include <thread>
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

const char* kUsage =
    "usage: stunt-fleet run --out DIR --fill-model FILE --player-model FILE [options]\n"
    "       stunt-fleet ab --out DIR --fill-model FILE --player-model FILE [options] [--a-docs DIR] [--a-doc A=V]...\n"
    "                      [--b-docs DIR] [--b-doc A=V]...\n"
    "       stunt-fleet merge --out FILE SUMMARY.json...\n"
    "       stunt-fleet compare A.json B.json [--out FILE]\n"
    "       stunt-fleet page --summary FILE [--ab FILE] [--timeline FILE] --out FILE\n"
    "options of run and ab:\n"
    "  --sessions N          how many sessions (default 10)\n"
    "  --first K             the number of the first session (default 0): parts of one run on several machines\n"
    "  --workers N           sessions at a time (default: the machine's cores)\n"
    "  --seed N              the run's seed; each session's seed is drawn from it and its number (default 1)\n"
    "  --docs DIR            local.xml, account.xml, global.xml (plain or encrypted); default: the shipped set\n"
    "  --doc ATTR=VALUE      an attribute set in every document that has it, e.g. --doc AD_RoundRobin=true\n"
    "  --journey FILE        the stunt-journey program (default: next to this one)\n"
    "  --assets DIR          the built assets (default: the journey's)\n"
    "run writes DIR/summary.json, DIR/run.json (time and memory), DIR/page.html and DIR/sessions/*/timeline.jsonl;\n"
    "ab writes DIR/A and DIR/B as run does, DIR/ab.json and DIR/page.html.\n";

int usage(const std::string& why) {
    std::cerr << "stunt-fleet: " << why << "\n" << kUsage;
    return 2;
}

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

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

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

std::string dumped(const json& j) { return j.dump(1, ' ', false, json::error_handler_t::replace) + "\n"; }

bool number(const std::string& text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && out >= 0;
}

fs::path selfDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : exe.parent_path();
}

long selfPeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Configuration {
    std::string docsDir;
    std::map<std::string, std::string> docOverrides;
};

struct Args {
    std::string out, fillModel, playerModel, journey, assets, summary, ab, timeline;
    long long sessions = 10, first = 0, workers = 0, seed = 1;
    Configuration common, a, b;
    std::vector<std::string> positional;
};

bool parseArgs(int argc, char** argv, Args& args, std::string& error) {
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        std::string value, k, v;
        auto next = [&]() {
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        auto pair = [&](Configuration& c) {
            if (!next() || !splitKeyValue(value, k, v)) return false;
            c.docOverrides[k] = v;
            return true;
        };
        bool ok = true;
        if (word == "--out") ok = next() && !(args.out = value).empty();
        else if (word == "--fill-model") ok = next() && !(args.fillModel = value).empty();
        else if (word == "--player-model") ok = next() && !(args.playerModel = value).empty();
        else if (word == "--journey") ok = next() && !(args.journey = value).empty();
        else if (word == "--assets") ok = next() && !(args.assets = value).empty();
        else if (word == "--summary") ok = next() && !(args.summary = value).empty();
        else if (word == "--ab") ok = next() && !(args.ab = value).empty();
        else if (word == "--timeline") ok = next() && !(args.timeline = value).empty();
        else if (word == "--docs") ok = next() && !(args.common.docsDir = value).empty();
        else if (word == "--a-docs") ok = next() && !(args.a.docsDir = value).empty();
        else if (word == "--b-docs") ok = next() && !(args.b.docsDir = value).empty();
        else if (word == "--doc") ok = pair(args.common);
        else if (word == "--a-doc") ok = pair(args.a);
        else if (word == "--b-doc") ok = pair(args.b);
        else if (word == "--sessions") ok = next() && number(value, args.sessions) && args.sessions > 0;
        else if (word == "--first") ok = next() && number(value, args.first);
        else if (word == "--workers") ok = next() && number(value, args.workers) && args.workers > 0;
        else if (word == "--seed") ok = next() && number(value, args.seed);
        else if (word.rfind("--", 0) == 0) {
            error = "unknown option " + word;
            return false;
        } else args.positional.push_back(word);
        if (!ok) {
            error = word + " needs a " + (word.find("doc") != std::string::npos ? "ATTR=VALUE" : "value") +
                    (word == "--sessions" || word == "--workers" ? " above 0" : "");
            return false;
        }
    }
    return true;
}

// One configuration's run into `dir`; prints a line of what it did.
bool runOne(const Args& args, const Configuration& c, const std::string& dir, json& summaryOut, std::string& error) {
    std::string fillText, playerText;
    if (!readText(args.fillModel, fillText)) return error = "cannot read the fill model " + args.fillModel, false;
    if (!readText(args.playerModel, playerText)) return error = "cannot read the player model " + args.playerModel, false;
    std::string why;
    auto fill = FillModel::parse(fillText, why);
    if (!fill) return error = args.fillModel + ": " + why, false;
    auto player = PlayerModel::parse(playerText, why);
    if (!player) return error = args.playerModel + ": " + why, false;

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
    o.workers = args.workers > 0 ? static_cast<int>(args.workers) : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    o.outDir = dir;

    FleetSummary summary;
    json overrides = json::object();
    for (const auto& [k, v] : c.docOverrides) overrides[k] = v;
    summary.config = {{"docs", c.docsDir.empty() ? "shipped" : c.docsDir},
                      {"doc", overrides},
                      {"fill_model", json::parse(fillText)},
                      {"player_model", json::parse(playerText)}};
    FleetRunStats stats;
    if (!FleetRunner(o).run(summary, stats, error)) return false;
    summaryOut = summary.toJson();
    const json run = {{"workers", o.workers},
                      {"sessions", o.sessions},
                      {"wall_seconds", stats.wallSeconds},
                      {"sessions_per_second", stats.wallSeconds > 0 ? static_cast<double>(o.sessions) / stats.wallSeconds : 0.0},
                      {"session_peak_rss_kb", {{"max", stats.peakRssKb}, {"mean", stats.meanPeakRssKb}}},
                      {"fleet_peak_rss_kb", selfPeakRssKb()}};
    FleetPageInput page{summaryOut, nullptr, {}, ""};
    const std::string firstTimeline = dir + "/sessions/" + FleetRunner::sessionName(o.first) + "/timeline.jsonl";
    std::ifstream tl(firstTimeline);
    for (std::string line; std::getline(tl, line);)
        if (json r = json::parse(line, nullptr, false); r.is_object()) page.timeline.push_back(r);
    page.sessionName = "session " + FleetRunner::sessionName(o.first);
    if (!writeText(dir + "/summary.json", dumped(summaryOut)) || !writeText(dir + "/run.json", dumped(run)) ||
        !writeText(dir + "/page.html", fleetPage(page)))
        return error = "cannot write the results into " + dir, false;
    std::cout << dir << ": " << o.sessions << " sessions on " << o.workers << " workers in " << stats.wallSeconds
              << " s; " << summaryOut["overall"]["sessions_with_violations"] << " with invariant violations; "
              << dir << "/summary.json\n";
    return true;
}

int run(const Args& args) {
    if (args.out.empty() || args.fillModel.empty() || args.playerModel.empty())
        return usage("run needs --out, --fill-model and --player-model");
    json summary;
    std::string error;
    if (!runOne(args, args.common, args.out, summary, error)) return std::cerr << "stunt-fleet: " << error << "\n", 1;
    return 0;
}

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
    if (!runOne(args, withCommon(args.common, args.a), args.out + "/A", a, error) ||
        !runOne(args, withCommon(args.common, args.b), args.out + "/B", b, error))
        return std::cerr << "stunt-fleet: " << error << "\n", 1;
    const json comparison = compareSummaries(a, b);
    FleetPageInput page{a, comparison, {}, ""};
    std::ifstream tl(args.out + "/B/sessions/" + FleetRunner::sessionName(static_cast<long>(args.first)) + "/timeline.jsonl");
    for (std::string line; std::getline(tl, line);)
        if (json r = json::parse(line, nullptr, false); r.is_object()) page.timeline.push_back(r);
    page.sessionName = "session " + FleetRunner::sessionName(static_cast<long>(args.first)) + " of B";
    if (!writeText(args.out + "/ab.json", dumped(comparison)) || !writeText(args.out + "/page.html", fleetPage(page)))
        return std::cerr << "stunt-fleet: cannot write into " << args.out << "\n", 1;
    std::cout << comparisonTable(comparison);
    return 0;
}

int merge(const Args& args) {
    if (args.out.empty() || args.positional.empty()) return usage("merge needs --out and the summaries to merge");
    std::optional<FleetSummary> merged;
    std::string error;
    for (const std::string& path : args.positional) {
        json j;
        if (!readJson(path, j, error)) return std::cerr << "stunt-fleet: " << error << "\n", 1;
        auto part = FleetSummary::fromJson(j, error);
        if (!part) return std::cerr << "stunt-fleet: " << path << ": " << error << "\n", 1;
        if (!merged) merged = std::move(part);
        else if (!merged->merge(*part, error)) return std::cerr << "stunt-fleet: " << path << ": " << error << "\n", 1;
    }
    if (!writeText(args.out, dumped(merged->toJson()))) return std::cerr << "stunt-fleet: cannot write " << args.out << "\n", 1;
    std::cout << args.out << ": " << merged->sessions << " sessions from " << args.positional.size() << " summaries\n";
    return 0;
}

int compare(const Args& args) {
    if (args.positional.size() != 2) return usage("compare needs two summaries");
    json a, b;
    std::string error;
    if (!readJson(args.positional[0], a, error) || !readJson(args.positional[1], b, error))
        return std::cerr << "stunt-fleet: " << error << "\n", 1;
    const json comparison = compareSummaries(a, b);
    if (!args.out.empty() && !writeText(args.out, dumped(comparison)))
        return std::cerr << "stunt-fleet: cannot write " << args.out << "\n", 1;
    std::cout << comparisonTable(comparison);
    return 0;
}

int page(const Args& args) {
    if (args.out.empty() || args.summary.empty()) return usage("page needs --summary and --out");
    FleetPageInput in;
    std::string error;
    if (!readJson(args.summary, in.summary, error) || (!args.ab.empty() && !readJson(args.ab, in.comparison, error)))
        return std::cerr << "stunt-fleet: " << error << "\n", 1;
    if (!args.timeline.empty()) {
        std::ifstream tl(args.timeline);
        if (!tl) return std::cerr << "stunt-fleet: cannot read " << args.timeline << "\n", 1;
        for (std::string line; std::getline(tl, line);)
            if (json r = json::parse(line, nullptr, false); r.is_object()) in.timeline.push_back(r);
            else std::cerr << "stunt-fleet: skipped a line of " << args.timeline << " that is not a record\n";
        in.sessionName = args.timeline;
    }
    if (!writeText(args.out, fleetPage(in))) return std::cerr << "stunt-fleet: cannot write " << args.out << "\n", 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::cout << kUsage;
        return argc < 2 ? 2 : 0;
    }
    Args args;
    std::string error;
    if (!parseArgs(argc, argv, args, error)) return usage(error);
    const std::string command = argv[1];
    if (command == "run") return run(args);
    if (command == "ab") return ab(args);
    if (command == "merge") return merge(args);
    if (command == "compare") return compare(args);
    if (command == "page") return page(args);
    return usage("unknown command " + command);
}
