#pragma once
// Runs a fleet: every session one stunt-journey process (the game's statics live once per
// process), as many at a time as there are workers, each with the plan and the fill script drawn
// from its seed. Each session leaves its timeline in <out>/sessions/<number>/timeline.jsonl; the
// journey's report stays beside it only when the session broke an invariant or stopped short.
// Every session also leaves its whole-number totals as one line of <out>/sessions.jsonl, in
// session order, so that with `keepFailedOnly` the folders of whole sessions can go and the
// summary and its intervals still come from what the run keeps.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/fleet/fill_model.h"
#include "app/fleet/fleet_summary.h"
#include "app/fleet/player_model.h"

struct FleetRunOptions {
    std::string journeyExe, assetsDir;  // assetsDir empty: the journey's own default
    std::string docsDir;                // empty: the shipped documents
    std::map<std::string, std::string> docOverrides;
    FillModel fill;
    PlayerModel player;
    std::uint64_t seed = 1;
    long first = 0, sessions = 10;
    int workers = 1;
    std::string outDir;
    // Keep sessions/<number>/ only for sessions that broke an invariant or did not finish.
    bool keepFailedOnly = false;
};

struct FleetRunStats {
    double wallSeconds = 0;
    long peakRssKb = 0;         // the largest session process
    double meanPeakRssKb = 0;   // over the sessions
    std::vector<long> rssKb;    // each session's peak, by session
};

class FleetRunner {
public:
    explicit FleetRunner(FleetRunOptions options) : o_(std::move(options)) {}
    // False (and `error`) when the run could not start; a session that fails is a finding in the
    // summary, not an error of the run.
    bool run(FleetSummary& summary, FleetRunStats& stats, std::string& error);

    // Asks the journey to check the run's documents and overrides without running: its exit status
    // (0 fine, 1 a file it cannot read, 2 a name that does not exist) and, when not 0, what it said.
    int check(std::string& message) const;

    // The journey's arguments for one session, and the command line that replays it (relative to
    // the run's folder), for the summary.
    std::vector<std::string> journeyArgs(long session, std::uint64_t seed, const SessionPlan& plan,
                                         const std::string& sessionDir) const;
    // One command per start of the player's, sharing a data folder when there are several.
    std::string reproduce(long session, std::uint64_t seed, const std::vector<SessionPlan>& visits) const;
    static std::string sessionName(long session);

private:
    FleetRunOptions o_;
};
