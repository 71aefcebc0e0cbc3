/*
 * Compares two fleet runs figure by figure. Both summaries are flattened into maps from a figure's
 * name to its number, and the names join the two sides into rows. When matching sessions are at
 * hand, the bootstrap rebuilds summaries from resampled sessions and flattens them the same way,
 * so its names agree with those of the rows. The run readers supply those sessions as one-session
 * summaries whose position in the list is what pairs A with B. The finished comparison is JSON,
 * which the text table only formats.
 */
#include "app/fleet/fleet_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "app/fleet/fleet_random.h"
#include "app/fleet/fleet_runner.h"

namespace {

using nlohmann::json;

// "overall / fill_rate", "level start / impressions_per_session / AdMob interstitial".
void flatten(const json& j, const std::string& prefix, std::map<std::string, double>& out) {
    // Nested keys are joined into one name, so {"fill_rate": 0.8} under "overall" becomes "overall
    // / fill_rate" = 0.8. Texts, bools and nulls are dropped along with the lists.
    if (j.is_number()) {
        out[prefix] = j.get<double>();
        return;
    }
    if (!j.is_object()) return;  // lists (the reasons) are read in the summaries themselves
    for (const auto& [k, v] : j.items()) flatten(v, prefix.empty() ? k : prefix + " / " + k, out);
}

std::map<std::string, double> figures(const json& summary) {
    std::map<std::string, double> out;
    flatten(summary.value("overall", json::object()), "overall", out);
    // Kept in a variable because items() only refers to its object, and a temporary could be gone
    // before the loop runs.
    const json moments = summary.value("moments", json::object());
    for (const auto& [name, m] : moments.items()) flatten(m, name, out);
    // Each kind of invariant violation: in how many sessions.
    for (const json& kind : summary.value("violation_kinds", json::array()))
        out["violations / " + kind.value("violation", "?")] = kind.value("sessions", 0.0);
    return out;
}

// An absent figure counts as 0, which a violation kind needs: it has no entry in a summary where
// no session showed it.
double at(const std::map<std::string, double>& m, const std::string& key) {
    const auto it = m.find(key);
    return it == m.end() ? 0.0 : it->second;
}

// Four decimals, as the table prints. Interval ends are rounded before they are tested against
// zero, so a lower end of 0.00003 becomes 0 and the row does not count as changed.
double rounded(double v) { return std::round(v * 10000.0) / 10000.0; }

// The interval's ends among sorted resampled values.
std::pair<double, double> percentiles(std::vector<double>& values) {
    // Expects exactly kBootstrapResamples values and sorts them in place. With 2000, the ends are
    // at indexes 50 and 1949, which leaves 50 values outside on either side.
    std::sort(values.begin(), values.end());
    const auto lo = static_cast<std::size_t>(std::floor(0.025 * kBootstrapResamples));
    const auto hi = static_cast<std::size_t>(std::ceil(0.975 * kBootstrapResamples)) - 1;
    return {rounded(values[lo]), rounded(values[hi])};
}

// Percentile bootstrap of B - A for every figure, resampling session numbers with replacement and
// taking the same sessions on both sides (they share their seeds, so the pairing removes the
// sessions' own spread). Seeded, so the same runs give the same intervals.
std::map<std::string, std::pair<double, double>> pairedIntervals(const RunSessions& a, const RunSessions& b,
                                                                 const std::vector<std::string>& keys) {
    // The caller must have checked that both runs hold the same number of sessions and at least
    // one, since n is the divisor for each pick and indexes both lists.
    const std::size_t n = a.sessions.size();
    std::map<std::string, std::vector<double>> diffs;
    FleetRandom random(0xB007'57A9ull);
    for (int r = 0; r < kBootstrapResamples; ++r) {
        FleetSummary sa, sb;
        for (std::size_t i = 0; i < n; ++i) {
            // One pick serves both sides. With three sessions the picks may be 2, 0, 2: session 2
            // then counts twice and session 1 not at all, in A and B alike.
            const std::size_t pick = static_cast<std::size_t>(random.next() % n);
            sa.add(a.sessions[pick]);
            sb.add(b.sessions[pick]);
        }
        // Figures are computed anew from each resample's merged summary, not averaged from the
        // figures of single sessions.
        const auto fa = figures(sa.toJson()), fb = figures(sb.toJson());
        // Going by the given keys, with 0 for an absent figure, gives every key one value per
        // resample, as percentiles() needs.
        for (const std::string& k : keys) diffs[k].push_back(at(fb, k) - at(fa, k));
    }
    std::map<std::string, std::pair<double, double>> out;
    for (auto& [k, d] : diffs) out[k] = percentiles(d);
    return out;
}

}  // namespace

std::pair<double, double> figureInterval(const RunSessions& run, const std::string& figure) {
    // An empty run has nothing to draw from, and n would be a zero divisor. A figure the run lacks
    // also comes out as {0, 0}, so the result alone does not tell these cases apart.
    if (run.sessions.empty()) return {0, 0};
    const std::size_t n = run.sessions.size();
    // The same seed as in pairedIntervals, so for an equal number of sessions both make the same
    // picks.
    FleetRandom random(0xB007'57A9ull);
    std::vector<double> values;
    for (int r = 0; r < kBootstrapResamples; ++r) {
        FleetSummary s;
        for (std::size_t i = 0; i < n; ++i) s.add(run.sessions[static_cast<std::size_t>(random.next() % n)]);
        values.push_back(at(figures(s.toJson()), figure));
    }
    return percentiles(values);
}

RunSessions RunSessions::read(const std::string& runDir, std::string& error) {
    RunSessions run;
    std::ifstream in(runDir + "/summary.json");
    std::stringstream text;
    text << in.rdbuf();
    // A missing file leaves the text empty, which parses to a discarded value and ends in the same
    // error as broken JSON.
    const json summary = json::parse(text.str(), nullptr, false);
    if (!summary.is_object()) {
        error = "cannot read " + runDir + "/summary.json";
        return run;
    }
    return read(runDir, summary.value("first_session", 0L), summary.value("sessions", 0L), error);
}

RunSessions RunSessions::read(const std::string& runDir, long first, long count, std::string& error) {
    std::ifstream lines(runDir + "/sessions.jsonl");
    // Only a file that cannot be opened leads to the session folders; one with bad or missing
    // lines is an error.
    if (!lines) return readSessionFolders(runDir, first, count, error);
    RunSessions run;
    for (std::string line; std::getline(lines, line);) {
        auto one = FleetSummary::fromJson(json::parse(line, nullptr, false), error);
        if (!one) {
            error = runDir + "/sessions.jsonl: " + error;
            return {};
        }
        // The upper end is excluded: first 10 and count 5 keep sessions 10 to 14. They stay in the
        // file's order, which later pairing by position relies on.
        if (one->first >= first && one->first < first + count) run.sessions.push_back(std::move(*one));
    }
    // A gap or a repeated session would shift the positions, so a wrong count refuses the whole
    // run.
    if (static_cast<long>(run.sessions.size()) != count) {
        error = runDir + "/sessions.jsonl holds " + std::to_string(run.sessions.size()) + " of sessions " +
                std::to_string(first) + " to " + std::to_string(first + count - 1);
        return {};
    }
    error.clear();
    return run;
}

RunSessions RunSessions::readSessionFolders(const std::string& runDir, long first, long count, std::string& error) {
    RunSessions run;
    for (long i = first; i < first + count; ++i) {
        const std::string dir = runDir + "/sessions/" + FleetRunner::sessionName(i);
        // Tested before the folder is read, so that a missing session ends the read with an error
        // instead of entering the figures.
        if (!std::ifstream(dir + "/session.txt")) {
            error = dir + " has no session.txt";
            return {};
        }
        FleetSummary one;
        one.addSession(SessionResult::readKept(dir), "");
        run.sessions.push_back(std::move(one));
    }
    return run;
}

json compareSummaries(const json& a, const json& b, const RunSessions* sessionsA, const RunSessions* sessionsB) {
    const auto fa = figures(a), fb = figures(b);
    std::map<std::string, std::pair<double, double>> rows;
    // Rows are the union of both sides' names; a figure found on one side only keeps 0 on the
    // other.
    for (const auto& [k, v] : fa) rows[k].first = v;
    for (const auto& [k, v] : fb) rows[k].second = v;
    // Equal counts and the same first session make position i the same session number on both
    // sides. If either differs, the comparison goes on without intervals.
    const bool paired = sessionsA && sessionsB && !sessionsA->sessions.empty() &&
                        sessionsA->sessions.size() == sessionsB->sessions.size() &&
                        a.value("first_session", 0L) == b.value("first_session", 0L);
    std::map<std::string, std::pair<double, double>> intervals;
    if (paired) {
        std::vector<std::string> keys;
        for (const auto& [k, ab] : rows) keys.push_back(k);
        intervals = pairedIntervals(*sessionsA, *sessionsB, keys);
    }
    json list = json::array();
    long changed = 0;
    for (const auto& [figure, ab] : rows) {
        const double diff = rounded(ab.second - ab.first);
        json row = {{"figure", figure}, {"a", ab.first}, {"b", ab.second}, {"diff", diff}};
        bool differs = ab.first != ab.second;
        if (paired) {
            const auto [lo, hi] = intervals[figure];
            row["ci95"] = {lo, hi};
            // The interval overrules the plain comparison: [0.01, 0.3] is a change, while [0, 0.3]
            // is not because it touches zero.
            differs = lo > 0 || hi < 0;
        }
        row["changed"] = differs;
        changed += differs;
        list.push_back(row);
    }
    // Largest effects first: the changed rows, then by the difference against the figure's size.
    auto effect = [](const json& r) {
        // Measured against the larger side, 0.02 to 0.04 scores 0.5 and 100 to 110 only about
        // 0.09, so small rates are not buried under large counts. Two zeros score 0 instead of
        // dividing by zero.
        const double scale = std::max(std::fabs(r["a"].get<double>()), std::fabs(r["b"].get<double>()));
        return scale > 0 ? std::fabs(r["diff"].get<double>()) / scale : 0.0;
    };
    // Rows arrive in name order from the map, and the stable sort keeps that order among equal
    // effects.
    std::stable_sort(list.begin(), list.end(), [&](const json& x, const json& y) {
        if (x["changed"] != y["changed"]) return x["changed"].get<bool>();
        return effect(x) > effect(y);
    });
    return {{"a", {{"config", a.value("config", json::object())}, {"sessions", a.value("sessions", 0L)}}},
            {"b", {{"config", b.value("config", json::object())}, {"sessions", b.value("sessions", 0L)}}},
            {"interval", paired ? "paired 95% percentile bootstrap over sessions, " + std::to_string(kBootstrapResamples) + " resamples"
                                : "none (no sessions to pair): changed means the figures differ"},
            {"changed", changed},
            {"rows", list}};
}

std::string comparisonTable(const json& c) {
    std::string out = "  figure                                                                               A          B       B - A"
                      "   95% interval of B - A\n";
    for (const json& row : c.value("rows", json::array())) {
        char line[640];
        std::string interval;
        if (row.contains("ci95")) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "   [%+.4f, %+.4f]", row["ci95"][0].get<double>(), row["ci95"][1].get<double>());
            interval = buf;
        }
        // Names are padded and also cut to 80 bytes, so a long one cannot push the columns out of
        // line. Rows without an interval simply end after the difference.
        std::snprintf(line, sizeof line, "%s %-80.80s %10.4f %10.4f %+10.4f%s\n", row.value("changed", false) ? "*" : " ",
                      row.value("figure", "").c_str(), row.value("a", 0.0), row.value("b", 0.0), row.value("diff", 0.0),
                      interval.c_str());
        out += line;
    }
    return out + std::to_string(c.value("changed", 0L)) + " figures changed (marked *; " + c.value("interval", "") + ")\n";
}
