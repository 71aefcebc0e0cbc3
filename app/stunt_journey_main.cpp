// stunt-journey: the standard player journey, headless on the manual clock, with a configuration
// document set and a fill script; prints one line per ad moment and the invariant checks.
//   stunt-journey [--docs DIR] [--fill-script FILE] [--doc ATTR=VALUE]... [--set KEY=VALUE]...
//                 [--seed N] [--data-dir DIR] [--report FILE] [--assets DIR] [--plan PLAN] [--offline]
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/journey/journey.h"
#include "app/key_value_option.h"

namespace {

// Turns the command line into JourneyOptions, makes one call to runJourney and reports what came
// back. Options are checked as they are read, and the first bad one ends the program with status 2
// before anything runs. The result then goes out in up to two forms: lines for a reader or JSON
// records on standard output, and the report file when one was asked for. The exit status sums up
// the same result, so a caller can tell a clean journey from a failed one without reading either.
const char* kUsage =
    "usage: stunt-journey [options]\n"
    "  --docs DIR          local.xml, account.xml, global.xml, plain or encrypted   --docs my-docs\n"
    "                      (default: the shipped set)\n"
    "  --fill-script FILE  what each network answers, load by load (docs/ads.md)    --fill-script fill.txt\n"
    "  --doc ATTR=VALUE    an attribute in every document that has it               --doc AD_RoundRobin=true\n"
    "  --set KEY=VALUE     a player setting                                         --set ad_fill=none\n"
    "  --seed N            the run's random seed (default 1)                        --seed 7\n"
    "  --data-dir DIR      the persistent-data folder (default: a fresh temporary one)   --data-dir /tmp/j1\n"
    "  --report FILE       \"completed yes|no\", the violations, steps, store and records   --report report.txt\n"
    "  --json              only the timeline's JSON records on standard output (the rest   --json\n"
    "                      goes to standard error)\n"
    "  --check             check the options and documents, run nothing               --check --doc AD_RoundRobin=true\n"
    "  --assets DIR        the built assets (default: next to this program)         --assets build/assets\n"
    "  --plan PLAN         what the player does (default: the standard journey)     --plan levels=3,pauses=2,end=quit\n"
    "                      levels=N,pauses=N,end=home|quit,exit=no|yes,video=0|1,return=0|1,rounds=N\n"
    "  --max-seconds S     simulated seconds after which the journey stops (default 600)   --max-seconds 120\n"
    "  --offline           the network unreachable: no documents, every ad load fails   --offline\n"
    "Exit status: 0 when every step was taken and every invariant holds; 1 when not, or when a file\n"
    "cannot be read; 2 on bad usage, such as an attribute, setting or plan key that does not exist.\n";

// Looks in the assets folder beside the program's own folder: a program at build/bin/stunt-journey
// gives build/bin/../assets. If the program's path cannot be read, it falls back to "assets" in
// the working directory.
std::string defaultAssets() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "assets" : (exe.parent_path() / ".." / "assets").string();
}

}  // namespace

int main(int argc, char** argv) {
    JourneyOptions options;
    // Set before the loop, so that --assets simply overwrites it.
    options.buildAssetsDir = defaultAssets();
    std::string report;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Moves the loop's index past the value and stores it in `out`; at the end of the line it
        // returns false and leaves `out` alone.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string value, key, val;
        bool ok = true;
        if (word == "--help" || word == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (word == "--json") {
            json = true;
        } else if (word == "--check") {
            options.checkOnly = true;
        } else if (word == "--offline") {
            options.offline = true;
        } else if (word == "--plan") {
            std::string error;
            ok = next(value);
            // A malformed plan gets the parser's own message. A missing value skips this and falls
            // through to the general "needs a value" message below.
            if (ok && !JourneyPlan::parse(value, options.plan, error)) {
                std::cerr << "stunt-journey: " << error << "\n";
                return 2;
            }
        } else if (word == "--max-seconds") {
            char* end = nullptr;
            ok = next(value) && !value.empty();
            // `end` is still null when there was no value, so strtod runs, and `end` is read, only
            // while `ok` holds. "120" passes; "120s" stops at the s and is refused, and so is 0.
            if (ok) options.maxSeconds = std::strtod(value.c_str(), &end);
            ok = ok && *end == '\0' && options.maxSeconds > 0;
        } else if (word == "--docs") ok = next(options.docsDir);
        else if (word == "--fill-script") ok = next(options.fillScript);
        else if (word == "--data-dir") ok = next(options.dataDir);
        else if (word == "--report") ok = next(report);
        else if (word == "--assets") ok = next(options.buildAssetsDir);
        else if (word == "--seed") {
            char* end = nullptr;
            ok = next(value) && !value.empty();
            // The same whole-word check as for --max-seconds, but 0 is a valid seed.
            if (ok) options.seed = std::strtoull(value.c_str(), &end, 10);
            ok = ok && *end == '\0';
        } else if (word == "--doc" || word == "--set") {
            ok = next(value) && splitKeyValue(value, key, val);
            // Both options take KEY=VALUE and differ only in the map that receives it. A repeated
            // key keeps its last value.
            if (ok) (word == "--doc" ? options.docOverrides : options.settings)[key] = val;
        } else {
            std::cerr << "stunt-journey: unknown option " << word << " (stunt-journey --help lists the options)\n";
            return 2;
        }
        if (!ok) {
            std::cerr << "stunt-journey: " << word << " needs a value" << (word == "--doc" || word == "--set" ? " KEY=VALUE" : "")
                      << " (stunt-journey --help lists the options)\n";
            return 2;
        }
    }

    const JourneyResult result = runJourney(options);
    // An error here means that the journey could not be carried out, and nothing is printed or
    // reported beyond the message. Broken invariants are not errors in this sense; they come back
    // in result.violations.
    if (!result.error.empty()) {
        std::cerr << "stunt-journey: " << result.error << "\n";
        return result.badUsage ? 2 : 1;
    }
    // With --check a good configuration ends here, silently and with status 0; a bad one has
    // already left through the error branch above.
    if (options.checkOnly) return 0;
    for (const auto& line : json ? result.timeline : result.lines) std::cout << line << "\n";
    // With --json standard output holds records only, so that it can be read as JSON lines.
    std::ostream& text = json ? std::cerr : std::cout;
    // The closing text follows the records, and the steps are listed only for an incomplete
    // journey, where they show how far it got.
    text << "Journey " << (result.completed ? "complete" : "NOT complete") << ": " << result.steps.size()
              << " steps\n";
    if (!result.completed)
        for (const auto& s : result.steps) text << "  " << s << "\n";
    text << (result.violations.empty() ? "Invariants: all hold\n" : "Invariants failed:\n");
    for (const auto& v : result.violations) text << "  " << v << "\n";
    text << "Timeline: " << result.dataDir << "/ad-timeline.jsonl; log: " << result.dataDir << "/player.log\n";
    // Also written when the journey did not complete or broke an invariant, so a reader must look
    // at the "completed" and "violation" lines and not take the file's presence as success.
    if (!report.empty()) {
        std::ofstream out(report);
        // Each kind of line opens with its own word, such as completed, violation, step, store,
        // player or record, so a reader can sort the lines by their first word. The record lines
        // hold the same timeline that --json prints.
        out << "completed " << (result.completed ? "yes" : "no") << "\n";
        for (const auto& v : result.violations) out << "violation " << v << "\n";
        for (const auto& s : result.steps) out << "step " << s << "\n";
        // The player line after this one rounds to the nearest millisecond: 12.3456 seconds are
        // written as 12346.
        out << "store " << result.storeDump << "\n";
        // Whole milliseconds, so that sums over many sessions do not depend on their order.
        out << "player play_ms " << std::llround(result.playSeconds * 1000) << " full_screen_ms " << std::llround(result.fullScreenSeconds * 1000) << " locked_ms "
            << std::llround(result.lockedSeconds * 1000) << " held_ms " << std::llround(result.heldSeconds * 1000) << " videos_offered " << result.videosOffered
            << " videos_tapped " << result.videosTapped << "\n";
        for (const auto& t : result.timeline) out << "record " << t << "\n";
    }
    // Both conditions are needed: a journey that took every step but broke an invariant gives 1,
    // and so does one that stopped early with no violation.
    return result.completed && result.violations.empty() ? 0 : 1;
}
