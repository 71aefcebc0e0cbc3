/*
 * Turns what journeys report into the totals and figures of a fleet run. A report is parsed line
 * by line into a SessionResult, the starts of one player are joined with addVisit, and
 * priceImpressions then values the joined records, so it has to come after the last addVisit.
 * addSession reduces each timeline record to whole-number totals under its moment's name and
 * collects violations and unfinished sessions as findings. Rates are worked out only in toJson,
 * while fromJson takes back the totals and findings alone, so summaries can be stored, merged and
 * written again without rounding building up.
 */
#include "app/fleet/fleet_summary.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

using nlohmann::json;

// Rates and per-session figures to four decimals: enough to read, and the same however the
// totals were summed.
double rounded(double v) { return std::round(v * 10000.0) / 10000.0; }
// A zero denominator gives 0.0, so an empty run or a moment that never showed writes a number and
// not NaN. ratio(1, 3) is 0.3333.
double ratio(long a, long b) { return b > 0 ? rounded(static_cast<double>(a) / static_cast<double>(b)) : 0.0; }

// Rounds to the nearest millisecond, so 1.2346 s counts as 1235; from here on times are added as
// integers.
long millis(double seconds) { return std::lround(seconds * 1000.0); }

// Record numbers, and the seconds of a paced hold, taken out: one reason, one count.
std::string withoutRecordNumbers(const std::string& reason) {
    // The space before the bracket belongs to the match, so "no ad (record 12)" becomes "no ad"
    // with no blank left at its end.
    static const std::regex record(R"( \(record [0-9]+\))");
    // Only the number changes: "paced (37 s since" becomes "paced (N s since", and the text after
    // it, with the closing bracket, stays as it was.
    static const std::regex pacedSeconds(R"(paced \([0-9]+ s since)");
    return std::regex_replace(std::regex_replace(reason, record, ""), pacedSeconds, "paced (N s since");
}

// Makes the totals of a single moment: the flags become 0 or 1 in long fields, so that
// MomentTotals::add can sum moments, sessions and whole summaries alike.
MomentTotals momentOf(const json& r) {
    MomentTotals t;
    t.moments = 1;
    const std::string outcome = r.value("outcome", "");
    t.shown = outcome == "shown";
    t.nothing = outcome == "nothing";
    t.openAtExit = outcome == "open at exit";
    // A reason is kept only for moments that showed nothing; one without a reason still gets an
    // entry, so the reasons add up to the count of such moments.
    if (t.nothing) t.nothingReasons[withoutRecordNumbers(r.value("reason", "(no reason given)"))] = 1;
    bool network = false, house = false, rewarded = false;
    // Negative until a full-screen surface is met. The earliest one counts whatever the order of
    // the list: surfaces at 12.0 and 9.5 leave 9.5.
    double fullScreenFrom = -1;
    for (const json& s : r.value("shown", json::array())) {
        const std::string net = s.value("network", ""), kind = s.value("surface", "");
        (net == "house" ? house : network) = true;
        rewarded = rewarded || kind == "rewarded video";
        // A house ad is keyed by its surface alone, as in "gif house ad", any other by network and
        // surface, as in "AdMob interstitial". priceImpressions builds the latter key the same way
        // for the revenue.
        ++t.impressions[net == "house" ? kind : net + " " + kind];
        if (s.value("full_screen", false) && (fullScreenFrom < 0 || s.value("at", 0.0) < fullScreenFrom))
            fullScreenFrom = s.value("at", 0.0);
    }
    // These count moments, not impressions: two network ads in one moment still add 1, which keeps
    // the fill rate at or below 1. A moment that showed both sorts counts in both fields.
    t.networkShown = network;
    t.houseShown = house;
    const json closed = r.value("closed", json::object());
    // A moment without a numeric closing time adds no full-screen time. Up at 9.5 and closed at
    // 14.75 gives 5250 ms; a closing time before the surface came up gives 0, not a negative.
    if (fullScreenFrom >= 0 && closed.contains("sim_time") && closed["sim_time"].is_number())
        t.fullScreenMs = std::max(0L, millis(closed["sim_time"].get<double>() - fullScreenFrom));
    t.rewardedShown = rewarded;
    // rfind with position 0 is a prefix test, so any "how" that begins with "completed" counts,
    // whatever follows it.
    t.rewardedCompleted = rewarded && closed.value("how", "").rfind("completed", 0) == 0;
    // Rewards are counted from their own list, whether or not the record shows a rewarded video,
    // so credited can differ from completed.
    for (const json& reward : r.value("rewards", json::array())) {
        ++t.rewardsCredited;
        t.rewardAmount += reward.value("amount", 0L);
    }
    return t;
}

// Starting from an object makes an empty map come out as {} and not null, which readCounts would
// refuse.
json counts(const std::map<std::string, long>& m) {
    json o = json::object();
    for (const auto& [k, v] : m) o[k] = v;
    return o;
}

// On false the map may already hold the entries before the bad one; fromJson then drops the whole
// summary, so a part-filled map goes no further.
bool readCounts(const json& o, std::map<std::string, long>& m) {
    if (!o.is_object()) return false;
    for (const auto& [k, v] : o.items()) {
        // A fraction such as 2.0 is refused even when its value is whole, because the totals are
        // integers throughout.
        if (!v.is_number_integer()) return false;
        m[k] = v.get<long>();
    }
    return true;
}

// The names here are the ones readTotals looks up. A new field of MomentTotals has to go into both
// and into MomentTotals::add, or it is lost when summaries are stored or joined.
json totalsJson(const MomentTotals& t) {
    return {{"moments", t.moments},
            {"shown", t.shown},
            {"network_shown", t.networkShown},
            {"house_shown", t.houseShown},
            {"nothing", t.nothing},
            {"open_at_exit", t.openAtExit},
            {"full_screen_ms", t.fullScreenMs},
            {"rewarded_shown", t.rewardedShown},
            {"rewarded_completed", t.rewardedCompleted},
            {"rewards_credited", t.rewardsCredited},
            {"reward_amount", t.rewardAmount},
            {"impressions", counts(t.impressions)},
            {"nothing_reasons", counts(t.nothingReasons)}};
}

// Pairs each name with the address of its member, so one loop checks and fills them all. Each of
// these numbers is required.
bool readTotals(const json& o, MomentTotals& t) {
    const std::pair<const char*, long*> fields[] = {
        {"moments", &t.moments},         {"shown", &t.shown},
        {"network_shown", &t.networkShown}, {"house_shown", &t.houseShown},
        {"nothing", &t.nothing},         {"open_at_exit", &t.openAtExit},
        {"full_screen_ms", &t.fullScreenMs}, {"rewarded_shown", &t.rewardedShown},
        {"rewarded_completed", &t.rewardedCompleted}, {"rewards_credited", &t.rewardsCredited},
        {"reward_amount", &t.rewardAmount}};
    if (!o.is_object()) return false;
    for (const auto& [name, field] : fields) {
        if (!o.contains(name) || !o[name].is_number_integer()) return false;
        *field = o[name].get<long>();
    }
    // The two maps may be absent and then stay empty, but one that is present must hold whole
    // numbers only.
    return readCounts(o.value("impressions", json::object()), t.impressions) &&
           readCounts(o.value("nothing_reasons", json::object()), t.nothingReasons);
}

// Findings in session order, then by text: the same list however the sessions were added.
constexpr auto byKey = [](const auto& a, const auto& b) {
    // The session comes first and the text only breaks ties, so several findings of one session
    // stand together.
    return a.session != b.session ? a.session < b.session : a.text < b.text;
};

}  // namespace

// Each line is known by its first word, and lines of other kinds are passed over. That lets
// readKept use the same parser on session.txt, which has lines of its own.
SessionResult SessionResult::read(const std::string& reportPath) {
    SessionResult s;
    std::ifstream in(reportPath);
    for (std::string line; std::getline(in, line);) {
        // One line of any kind is enough to count as having run; completion needs the exact line
        // "completed yes", so a report cut short stays incomplete.
        s.ran = true;
        if (line == "completed yes") s.completed = true;
        else if (line.rfind("violation ", 0) == 0) s.violations.push_back(line.substr(10));
        else if (line.rfind("step ", 0) == 0 && line.find(": not possible within ") != std::string::npos)
            s.stoppedAt = line.substr(5);
        else if (line.rfind("record ", 0) == 0) {
            // With exceptions turned off, bad text yields a discarded value that is not an object.
            // It is then listed as a violation, with at most 80 characters of the line, and
            // reading goes on.
            json r = json::parse(line.substr(7), nullptr, false);
            if (r.is_object()) s.records.push_back(std::move(r));
            else s.violations.push_back("a timeline record that is not JSON: " + line.substr(7, 80));
        } else if (line.rfind("player ", 0) == 0) {
            std::istringstream words(line.substr(7));
            // Reads pairs of a name and a number, as in "play_ms 1200 locked_ms 300". An unknown
            // name is skipped with its number; a missing or unreadable number counts as 0 and ends
            // the loop.
            for (std::string key; words >> key;) {
                long value = 0;
                words >> value;
                if (key == "play_ms") s.playMs = value;
                else if (key == "full_screen_ms") s.fullScreenMs = value;
                else if (key == "locked_ms") s.lockedMs = value;
                else if (key == "held_ms") s.heldMs = value;
                else if (key == "videos_offered") s.videosOffered = value;
                else if (key == "videos_tapped") s.videosTapped = value;
            }
        }
    }
    return s;
}

// Works from the records and plan.country, so both must be in place before the call.
void SessionResult::priceImpressions(const FillModel& fill) {
    // The timeline's names of networks and surfaces, as the fill model names them.
    static const std::map<std::string, std::string> networks = {{"AdMob", "admob"}, {"Audience Network", "fb"}, {"Unity Ads", "unityad"}};
    static const std::map<std::string, std::string> formats = {{"interstitial", "interstitial"}, {"banner", "banner"},
                                                               {"big banner", "big-banner"}, {"rewarded video", "rewarded"},
                                                               {"native panel", "native"}};
    // Starting afresh lets the same session be priced again, with another fill model say, without
    // counting its revenue twice.
    revenueMicros.clear();
    for (const json& r : records)
        for (const json& shown : r.value("shown", json::array())) {
            // Both names must be in the tables above. A surface missing from them earns nothing
            // even on a known network, so a new format needs an entry here. At 2.50 dollars per
            // thousand, one impression adds 2500 micro-dollars, rounded singly so that the sums
            // are exact.
            const auto network = networks.find(shown.value("network", "")), format = formats.find(shown.value("surface", ""));
            if (network == networks.end() || format == formats.end()) continue;  // house ads earn nothing
            // Dollars per thousand impressions are thousands of micro-dollars per impression.
            revenueMicros[shown.value("network", "") + " " + shown.value("surface", "")] +=
                std::lround(fill.ecpm(network->second, format->second, plan.country) * 1000.0);
        }
}

// Call with visit 0 first: it sets the flags that later starts can only turn off.
void SessionResult::addVisit(const SessionResult& v, std::size_t visit) {
    // The label counts from one, so visit 1 reads "start 2: "; the first start has no label, and a
    // session of one start reads just like its report.
    const std::string which = visit == 0 ? "" : "start " + std::to_string(visit + 1) + ": ";
    // A new SessionResult has both flags false, so combining the first start with them would leave
    // them false for good. From the second start on, one failure is enough to mark the session.
    ran = visit == 0 ? v.ran : ran && v.ran;
    completed = visit == 0 ? v.completed : completed && v.completed;
    // Only the first stop is kept, with the start it happened in; later ones do not replace it.
    if (stoppedAt.empty() && !v.stoppedAt.empty()) stoppedAt = which + v.stoppedAt;
    for (const std::string& violation : v.violations) violations.push_back(which + violation);
    playMs += v.playMs;
    fullScreenMs += v.fullScreenMs;
    lockedMs += v.lockedMs;
    heldMs += v.heldMs;
    videosOffered += v.videosOffered;
    videosTapped += v.videosTapped;
    records.insert(records.end(), v.records.begin(), v.records.end());
    ++visits;
}

// The completed, violation and player lines have the report's own form, so read() understands
// them. The records are not written, and of the plan only offline and country are restored by
// readKept.
bool SessionResult::writeKept(const std::string& dir) const {
    std::ofstream out(dir + "/session.txt");
    out << "session " << index << "\nseed " << seed << "\nplan " << plan.planText() << "\noffline " << plan.offline << "\n"
        << "country " << plan.country << "\nvisits " << visits << "\n"
        << "ran " << (ran ? "yes" : "no") << "\ncompleted " << (completed ? "yes" : "no") << "\n";
    if (!stoppedAt.empty()) out << "stopped " << stoppedAt << "\n";
    for (const std::string& v : violations) out << "violation " << v << "\n";
    out << "player play_ms " << playMs << " full_screen_ms " << fullScreenMs << " locked_ms " << lockedMs << " held_ms " << heldMs
        << " videos_offered " << videosOffered << " videos_tapped " << videosTapped << "\n";
    // The amount comes before the kind because the kind contains spaces; readKept splits at the
    // first one.
    for (const auto& [kind, micros] : revenueMicros) out << "revenue_micros " << micros << " " << kind << "\n";
    // A file that could not be opened turns the writes above into no-ops and shows here as false.
    return static_cast<bool>(out);
}

// Goes through session.txt twice: read() takes the lines it shares with a report, and the loop
// below takes those only writeKept writes.
SessionResult SessionResult::readKept(const std::string& dir) {
    SessionResult s = read(dir + "/session.txt");
    std::ifstream kept(dir + "/session.txt");
    // read() has set this for any non-empty file, though the session may not have run; the "ran"
    // line decides.
    s.ran = false;
    for (std::string line; std::getline(kept, line);) {
        const auto space = line.find(' ');
        // A line without a space is all key and has an empty value.
        const std::string key = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "session") s.index = std::stol(value);
        else if (key == "seed") s.seed = std::stoull(value);
        else if (key == "offline") s.plan.offline = value == "1";
        else if (key == "ran") s.ran = value == "yes";
        else if (key == "stopped") s.stoppedAt = value;
        else if (key == "country") s.plan.country = value;
        else if (key == "visits") s.visits = std::stol(value);
        else if (key == "revenue_micros") {
            // From "2500 AdMob interstitial" this takes 2500 as the amount and "AdMob
            // interstitial" as the kind.
            const auto gap = value.find(' ');
            s.revenueMicros[value.substr(gap + 1)] = std::stol(value.substr(0, gap));
        }
    }
    // A start's timeline each: timeline.jsonl, then timeline-2.jsonl and on for a returning player.
    s.records = readTimeline(dir + "/timeline.jsonl");
    // With three visits this reads timeline-2 and timeline-3; with 0 or 1 it reads nothing more.
    // Each file goes through readTimeline by itself, so equal ids in different starts do not
    // replace each other.
    for (long visit = 2; visit <= s.visits; ++visit) {
        std::vector<json> more = readTimeline(dir + "/timeline-" + std::to_string(visit) + ".jsonl");
        s.records.insert(s.records.end(), more.begin(), more.end());
    }
    return s;
}

std::vector<json> readTimeline(const std::string& path) {
    // Keyed by id, the map does both jobs: a later line replaces the earlier one of its moment,
    // and walking it gives id order. A missing file gives an empty list.
    std::map<long, json> byId;
    std::ifstream timeline(path);
    for (std::string line; std::getline(timeline, line);)
        if (json r = json::parse(line, nullptr, false); r.is_object()) {
            // Records without an id all fall under 0, where the last one stays.
            const long id = r.value("id", 0L);
            byId[id] = std::move(r);
        }
    std::vector<json> records;
    for (auto& [id, r] : byId) records.push_back(std::move(r));
    return records;
}

// A key found only in the other totals starts from 0 here, so neither side needs to know the
// other's networks or reasons.
void MomentTotals::add(const MomentTotals& o) {
    moments += o.moments;
    shown += o.shown;
    networkShown += o.networkShown;
    houseShown += o.houseShown;
    nothing += o.nothing;
    openAtExit += o.openAtExit;
    fullScreenMs += o.fullScreenMs;
    rewardedShown += o.rewardedShown;
    rewardedCompleted += o.rewardedCompleted;
    rewardsCredited += o.rewardsCredited;
    rewardAmount += o.rewardAmount;
    for (const auto& [k, v] : o.impressions) impressions[k] += v;
    for (const auto& [k, v] : o.nothingReasons) nothingReasons[k] += v;
}

// The time has to go first: replacing numbers first would turn " (at 12.5 s)" into " (at N.N s)",
// which the time pattern no longer matches. "lost 30 coins (at 12.5 s)" becomes "lost N coins".
// Later starts share the label "start N: ", so their violations form kinds apart from those of a
// first start.
std::string FleetSummary::kindOf(const std::string& violation) {
    static const std::regex at(R"( \(at [0-9.]+ s\))"), number("[0-9]+");
    return std::regex_replace(std::regex_replace(violation, at, ""), number, "N");
}

void FleetSummary::addSession(const SessionResult& s, const std::string& reproduce) {
    ++sessions;
    // A result that never went through addVisit has 0 visits and counts as one start.
    visits_ += std::max(1L, s.visits);
    completed_ += s.completed;
    offline_ += s.plan.offline;
    playMs_ += s.playMs;
    fullScreenMs_ += s.fullScreenMs;
    lockedMs_ += s.lockedMs;
    heldMs_ += s.heldMs;
    videosOffered_ += s.videosOffered;
    videosTapped_ += s.videosTapped;
    for (const auto& [kind, micros] : s.revenueMicros) revenueMicros_[kind] += micros;
    // Records without a moment name are gathered under "?", so they still count in the overall
    // figures.
    for (const json& r : s.records) moments_[r.value("moment", "?")].add(momentOf(r));
    for (const std::string& v : s.violations) violations_.push_back({s.index, s.seed, v, reproduce});
    // A session gets at most one entry here, even if it both failed to run and did not complete.
    // The step it stopped at is preferred to the general wording.
    if (!s.ran) incomplete_.push_back({s.index, s.seed, s.stoppedAt.empty() ? "the journey did not run" : s.stoppedAt, reproduce});
    else if (!s.completed)
        incomplete_.push_back({s.index, s.seed, s.stoppedAt.empty() ? "cut off before its last step" : s.stoppedAt, reproduce});
}

// On false this summary is left unchanged, since both checks come before the first change.
bool FleetSummary::merge(const FleetSummary& o, std::string& error) {
    if (o.config != config || o.seed != seed) {
        error = "the summaries are of different runs (configuration or seed differ)";
        return false;
    }
    // The other part may come right after this one or right before it. Sessions 0 to 99 accept a
    // part whose first is 100, while a gap or an overlap is refused, so no session is counted
    // twice.
    if (o.first != first + sessions && first != o.first + o.sessions) {
        error = "sessions " + std::to_string(o.first) + " to " + std::to_string(o.first + o.sessions - 1) +
                " do not follow on from " + std::to_string(first) + " to " + std::to_string(first + sessions - 1);
        return false;
    }
    // first moves down when the other part comes before this one; add() leaves it alone.
    first = std::min(first, o.first);
    add(o);
    return true;
}

// Leaves config, seed and first as they are and checks nothing, so adding the same session twice
// counts it twice, as drawing with replacement needs.
void FleetSummary::add(const FleetSummary& o) {
    sessions += o.sessions;
    visits_ += o.visits_;
    completed_ += o.completed_;
    offline_ += o.offline_;
    playMs_ += o.playMs_;
    fullScreenMs_ += o.fullScreenMs_;
    lockedMs_ += o.lockedMs_;
    heldMs_ += o.heldMs_;
    videosOffered_ += o.videosOffered_;
    videosTapped_ += o.videosTapped_;
    for (const auto& [kind, micros] : o.revenueMicros_) revenueMicros_[kind] += micros;
    for (const auto& [name, t] : o.moments_) moments_[name].add(t);
    violations_.insert(violations_.end(), o.violations_.begin(), o.violations_.end());
    incomplete_.insert(incomplete_.end(), o.incomplete_.begin(), o.incomplete_.end());
}

// Per-session figures divide by the sessions of the whole summary, also for a single moment, so
// the figures of different moments can be compared and added. The house share is taken of the
// moments that showed something, the fill rate of all moments.
json FleetSummary::figures(const MomentTotals& t) const {
    json impressions = json::object();
    for (const auto& [k, v] : t.impressions) impressions[k] = ratio(v, sessions);
    std::vector<std::pair<std::string, long>> reasons(t.nothingReasons.begin(), t.nothingReasons.end());
    // The commonest reason comes first. The pairs arrive in name order from the map and the sort
    // is stable, so equal counts stay alphabetical and the output does not vary.
    std::stable_sort(reasons.begin(), reasons.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    json why = json::array();
    for (const auto& [reason, n] : reasons) why.push_back({{"reason", reason}, {"moments", n}});
    // Milliseconds over sessions times 1000 give seconds per session: 45000 ms in 10 sessions is
    // 4.5.
    return {{"moments_per_session", ratio(t.moments, sessions)},
            {"impressions_per_session", impressions},
            {"fill_rate", ratio(t.networkShown, t.moments)},
            {"house_ad_share", ratio(t.houseShown, t.shown)},
            {"nothing_share", ratio(t.nothing, t.moments)},
            {"nothing_why", why},
            {"full_screen_s_per_session", ratio(t.fullScreenMs, sessions * 1000)},
            {"rewarded_shown_per_session", ratio(t.rewardedShown, sessions)},
            {"rewarded_completed_per_session", ratio(t.rewardedCompleted, sessions)},
            {"rewards_credited_per_session", ratio(t.rewardsCredited, sessions)}};
}

// Nothing is stored: the figures are worked out from the totals at each call.
json FleetSummary::toJson() const {
    MomentTotals all;
    json moments = json::object();
    for (const auto& [name, t] : moments_) {
        all.add(t);
        moments[name] = figures(t);
    }
    std::vector<Finding> violations = violations_;
    // Sorted before the grouping below, which keeps pointers into this copy; it must not be
    // reordered or resized after that.
    std::sort(violations.begin(), violations.end(), byKey);
    // Each kind of violation once: in how many sessions, and the first session's seed to try.
    std::map<std::string, std::pair<std::set<long>, const Finding*>> kinds;
    for (const Finding& f : violations) {
        auto& k = kinds[kindOf(f.text)];
        // The pointer is set once, by the first finding of the kind, which after the sort belongs
        // to the lowest session. A kind found in sessions 7, 3 and 3 again counts 2 sessions and
        // gives the seed of session 3.
        if (k.first.insert(f.session).second && !k.second) k.second = &f;
    }
    json kindList = json::array();
    for (const auto& [kind, k] : kinds)
        kindList.push_back({{"violation", kind}, {"sessions", k.first.size()}, {"seed", k.second->seed},
                            {"session", k.second->session}});
    // A set, so that a session with several violations counts once.
    std::set<long> violating;
    for (const Finding& f : violations) violating.insert(f.session);

    json overall = figures(all);
    overall["sessions"] = sessions;
    overall["sessions_completed"] = completed_;
    overall["sessions_offline"] = offline_;
    overall["starts_per_session"] = ratio(visits_, sessions);
    overall["play_s_per_session"] = ratio(playMs_, sessions * 1000);
    // The total is full screen plus locked. The held tap is left out, as it waits during a lock
    // that is already counted.
    overall["could_not_act_s_per_session"] = {{"full_screen", ratio(fullScreenMs_, sessions * 1000)},
                                              {"locked", ratio(lockedMs_, sessions * 1000)},
                                              // A tap made on a locked button, waiting to be acted on when the lock ends.
                                              {"held_tap", ratio(heldMs_, sessions * 1000)},
                                              {"total", ratio(fullScreenMs_ + lockedMs_, sessions * 1000)}};
    // A video that came with no request (a network's own) is nobody's opt-in: counted apart.
    const auto unaskedAt = moments_.find("unasked");
    // Zeros stand in when no such moment was recorded, so the subtractions below need no special
    // case.
    const MomentTotals unasked = unaskedAt == moments_.end() ? MomentTotals{} : unaskedAt->second;
    // With 10 rewarded videos shown in all and 2 of them unasked, "shown" is 8 and "unasked_shown"
    // is 2. Offered and tapped come from the player lines, not from the timeline.
    overall["rewarded_videos"] = {{"offered", videosOffered_},
                                  {"tapped", videosTapped_},
                                  {"shown", all.rewardedShown - unasked.rewardedShown},
                                  {"watched", all.rewardedCompleted - unasked.rewardedCompleted},
                                  {"credited", all.rewardsCredited - unasked.rewardsCredited},
                                  {"unasked_shown", unasked.rewardedShown},
                                  {"unasked_watched", unasked.rewardedCompleted},
                                  {"unasked_credited", unasked.rewardsCredited}};
    overall["sessions_with_violations"] = violating.size();
    // Dollars to six decimals: whole micro-dollars summed, so any order of sessions gives the same.
    long revenue = 0;
    json byKind = json::object();
    for (const auto& [kind, micros] : revenueMicros_) {
        revenue += micros;
        // Rounded to a whole micro-dollar per session: 12500 over 3 sessions is 4166.67, so 4167,
        // written as 0.004167. Each kind is rounded by itself, so the kinds may differ from the
        // overall figure in the last decimal.
        byKind[kind] = sessions > 0 ? std::round(static_cast<double>(micros) / static_cast<double>(sessions)) / 1e6 : 0.0;
    }
    const double perSession = sessions > 0 ? static_cast<double>(revenue) / static_cast<double>(sessions) / 1e6 : 0.0;
    overall["revenue_usd_per_session"] = std::round(perSession * 1e6) / 1e6;
    // Worked out from the unrounded value, so the rounding to six decimals above is not multiplied
    // by a thousand.
    overall["revenue_usd_per_1000_sessions"] = std::round(perSession * 1e3 * 1e4) / 1e4;
    overall["revenue_usd_per_session_by_kind"] = byKind;
    return {{"config", config},
            {"seed", seed},
            {"first_session", first},
            {"sessions", sessions},
            {"overall", overall},
            {"moments", moments},
            {"violation_kinds", kindList},
            {"violations", findingsJson(violations_, "violation")},
            {"incomplete", findingsJson(incomplete_, "stopped")},
            {"totals", totalsJson()}};
}

// fromJson reads these names back, so the two must change together.
json FleetSummary::totalsJson() const {
    json moments = json::object();
    // The leading :: picks the function for one moment's totals; without it the name would find
    // this member, which takes no arguments.
    for (const auto& [name, t] : moments_) moments[name] = ::totalsJson(t);
    return {{"sessions_completed", completed_},
            {"starts", visits_},
            {"sessions_offline", offline_},
            {"play_ms", playMs_},
            {"full_screen_ms", fullScreenMs_},
            {"locked_ms", lockedMs_},
            {"held_ms", heldMs_},
            {"videos_offered", videosOffered_},
            {"videos_tapped", videosTapped_},
            {"revenue_micros", counts(revenueMicros_)},
            {"moments", moments}};
}

// Takes the list by value, so the sort leaves the summary's own order alone. `what` names the text
// field, and fromJson has to ask for the same name.
json FleetSummary::findingsJson(std::vector<Finding> findings, const char* what) {
    std::sort(findings.begin(), findings.end(), byKey);
    json a = json::array();
    for (const Finding& f : findings)
        a.push_back({{"session", f.session}, {"seed", f.seed}, {what, f.text}, {"reproduce", f.reproduce}});
    return a;
}

json FleetSummary::totalsOnlyJson() const {
    return {{"first_session", first},
            {"sessions", sessions},
            {"seed", seed},
            {"totals", totalsJson()},
            {"violations", findingsJson(violations_, "violation")},
            {"incomplete", findingsJson(incomplete_, "stopped")}};
}

// Accepts both the full summary and a line from totalsOnlyJson. The figures of a full one are
// ignored, since toJson works them out again.
std::optional<FleetSummary> FleetSummary::fromJson(const json& j, std::string& error) {
    // Set in advance for the early return below, and cleared only once everything has been read.
    error = "not a fleet summary";
    if (!j.is_object() || !j.contains("totals") || !j["totals"].is_object()) return std::nullopt;
    FleetSummary s;
    const json& t = j["totals"];
    // at() throws on a missing field and get() on a wrong type; both end in the handler below,
    // which adds the library's message.
    try {
        s.config = j.value("config", json::object());
        s.seed = j.at("seed").get<std::uint64_t>();
        s.first = j.at("first_session").get<long>();
        s.sessions = j.at("sessions").get<long>();
        s.completed_ = t.at("sessions_completed").get<long>();
        // Totals without this field count one start per session, which is why sessions is read
        // before it.
        s.visits_ = t.value("starts", s.sessions);
        s.offline_ = t.at("sessions_offline").get<long>();
        s.playMs_ = t.at("play_ms").get<long>();
        s.fullScreenMs_ = t.at("full_screen_ms").get<long>();
        s.lockedMs_ = t.at("locked_ms").get<long>();
        s.heldMs_ = t.value("held_ms", 0L);
        s.videosOffered_ = t.at("videos_offered").get<long>();
        s.videosTapped_ = t.at("videos_tapped").get<long>();
        if (!readCounts(t.value("revenue_micros", json::object()), s.revenueMicros_)) {
            error = "the revenue totals are not whole numbers";
            return std::nullopt;
        }
        // Each moment is filled in place in s; on a failure s is dropped as a whole, so a
        // half-read moment does not get out.
        for (const auto& [name, m] : t.at("moments").items())
            if (!readTotals(m, s.moments_[name])) {
                error = "the totals of moment \"" + name + "\" are incomplete";
                return std::nullopt;
            }
        // Every field of a finding is required; a missing one throws to the handler below.
        auto read = [](const json& list, const char* what, std::vector<Finding>& out) {
            for (const json& f : list)
                out.push_back({f.at("session").get<long>(), f.at("seed").get<std::uint64_t>(),
                               f.at(what).get<std::string>(), f.at("reproduce").get<std::string>()});
        };
        read(j.at("violations"), "violation", s.violations_);
        read(j.at("incomplete"), "stopped", s.incomplete_);
    } catch (const json::exception& e) {
        error = std::string("not a fleet summary: ") + e.what();
        return std::nullopt;
    }
    error.clear();
    return s;
}
