#pragma once
// Two fleet summaries side by side (A against B): every figure of the overall and per-moment
// sections and the sessions showing each kind of invariant violation, with B - A. Given the two
// runs' sessions (the same seeds on both sides), each row gains a paired 95% interval of B - A by
// a seeded bootstrap over sessions, and a row is "changed" exactly when its interval leaves out
// zero; without them, when the figures differ at all.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/fleet/fleet_summary.h"

// One-session summaries of a run, in session order: what the bootstrap resamples.
struct RunSessions {
    std::vector<FleetSummary> sessions;
    // From a run's folder (summary.json and sessions/*); empty (and `error`) when it has none.
    static RunSessions read(const std::string& runDir, std::string& error);
    // Sessions first .. first + count - 1 of a run's folder: from its sessions.jsonl, or where a
    // run has none (made before it was kept), from its sessions' folders.
    static RunSessions read(const std::string& runDir, long first, long count, std::string& error);
    // The same from the sessions' folders alone (session.txt and timeline.jsonl).
    static RunSessions readSessionFolders(const std::string& runDir, long first, long count, std::string& error);
};

constexpr int kBootstrapResamples = 2000;

// A 95% percentile-bootstrap interval of one figure of a single run ("overall / revenue_usd_per_session").
std::pair<double, double> figureInterval(const RunSessions& run, const std::string& figure);

nlohmann::json compareSummaries(const nlohmann::json& a, const nlohmann::json& b, const RunSessions* sessionsA = nullptr,
                                const RunSessions* sessionsB = nullptr);

// The comparison as a text table, largest effects first, changed rows starred.
std::string comparisonTable(const nlohmann::json& comparison);
