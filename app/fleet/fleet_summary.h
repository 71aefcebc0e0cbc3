#pragma once
// What a fleet run found, summed over its sessions. The summary keeps whole-number totals only
// (milliseconds, counts), so that sessions added in any order, or summaries of parts of a run
// merged, give exactly the same figures; every rate and per-session figure is worked out from the
// totals when the summary is written.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/fleet/fill_model.h"
#include "app/fleet/player_model.h"

// One session as its journey reported it (the journey's --report file).
struct SessionResult {
    long index = 0;
    std::uint64_t seed = 0;
    SessionPlan plan;
    bool ran = false, completed = false;
    std::vector<std::string> violations;
    std::string stoppedAt;  // the step that was not possible, when not completed
    long playMs = 0, fullScreenMs = 0, lockedMs = 0, heldMs = 0, videosOffered = 0, videosTapped = 0;
    std::vector<nlohmann::json> records;  // the ad timeline, in id order
    std::map<std::string, long> revenueMicros;  // "AdMob interstitial" -> millionths of a US dollar
    long visits = 0;                            // starts of the game (a returning player has several)

    // Adds one start of the player's (0 the first) to the session.
    void addVisit(const SessionResult& start, std::size_t visit);

    // What the session's network impressions earned at the fill model's prices in its country.
    void priceImpressions(const FillModel& fill);

    // Reads a --report file; `ran` stays false when it is missing or empty.
    static SessionResult read(const std::string& reportPath);

    // What a run keeps of a session in its folder: session.txt (all but the records) beside the
    // timeline.jsonl the records are read from, so that every figure can be worked out again.
    bool writeKept(const std::string& sessionDir) const;
    static SessionResult readKept(const std::string& sessionDir);
};

// A kept ad timeline: each moment's last line (a moment's opening line is followed by its complete
// record when it ends), in id order; lines that are not records are left out.
std::vector<nlohmann::json> readTimeline(const std::string& path);

struct MomentTotals {
    long moments = 0, shown = 0, networkShown = 0, houseShown = 0, nothing = 0, openAtExit = 0;
    long fullScreenMs = 0;  // scaled game time between a full-screen surface coming up and the moment closing
    long rewardedShown = 0, rewardedCompleted = 0, rewardsCredited = 0, rewardAmount = 0;
    std::map<std::string, long> impressions;     // "AdMob interstitial", "gif house ad", ...
    std::map<std::string, long> nothingReasons;  // why nothing was shown
    void add(const MomentTotals& other);
};

class FleetSummary {
public:
    // What the run was given; merged summaries must agree on it.
    nlohmann::json config = nlohmann::json::object();
    std::uint64_t seed = 1;
    long first = 0, sessions = 0;

    void addSession(const SessionResult& session, const std::string& reproduce);
    // Adds another part of the same run (same config and seed, sessions next to these).
    bool merge(const FleetSummary& other, std::string& error);
    // Adds another's totals whatever their sessions: the resamples of an interval.
    void add(const FleetSummary& other);

    nlohmann::json toJson() const;
    // The whole-number totals and findings alone, without the figures or the configuration: one
    // line of a run's sessions.jsonl. fromJson reads it back (its configuration then empty).
    nlohmann::json totalsOnlyJson() const;
    static std::optional<FleetSummary> fromJson(const nlohmann::json& json, std::string& error);

    // A violation line with its numbers taken out, to count the same fault across sessions.
    static std::string kindOf(const std::string& violation);

private:
    struct Finding {
        long session = 0;
        std::uint64_t seed = 0;
        std::string text, reproduce;
    };
    long visits_ = 0;
    long completed_ = 0, offline_ = 0, playMs_ = 0, fullScreenMs_ = 0, lockedMs_ = 0, heldMs_ = 0, videosOffered_ = 0, videosTapped_ = 0;
    std::map<std::string, MomentTotals> moments_;
    std::map<std::string, long> revenueMicros_;
    std::vector<Finding> violations_, incomplete_;

    nlohmann::json figures(const MomentTotals& t) const;
    nlohmann::json totalsJson() const;
    static nlohmann::json findingsJson(std::vector<Finding> findings, const char* what);
};
