#include "app/fleet/fleet_compare.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace {

using nlohmann::json;

// "overall / fill_rate", "level start / impressions_per_session / AdMob interstitial".
void flatten(const json& j, const std::string& prefix, std::map<std::string, double>& out) {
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
    const json moments = summary.value("moments", json::object());
    for (const auto& [name, m] : moments.items()) flatten(m, name, out);
    // Each kind of invariant violation: in how many sessions.
    for (const json& kind : summary.value("violation_kinds", json::array()))
        out["violations / " + kind.value("violation", "?")] = kind.value("sessions", 0.0);
    return out;
}

}  // namespace

json compareSummaries(const json& a, const json& b) {
    const auto fa = figures(a), fb = figures(b);
    std::map<std::string, std::pair<double, double>> rows;
    for (const auto& [k, v] : fa) rows[k].first = v;
    for (const auto& [k, v] : fb) rows[k].second = v;
    json list = json::array();
    long changed = 0;
    for (const auto& [figure, ab] : rows) {
        const double diff = std::round((ab.second - ab.first) * 10000.0) / 10000.0;
        const bool differs = ab.first != ab.second;
        changed += differs;
        list.push_back({{"figure", figure}, {"a", ab.first}, {"b", ab.second}, {"diff", diff}, {"changed", differs}});
    }
    return {{"a", {{"config", a.value("config", json::object())}, {"sessions", a.value("sessions", 0L)}}},
            {"b", {{"config", b.value("config", json::object())}, {"sessions", b.value("sessions", 0L)}}},
            {"changed", changed},
            {"rows", list}};
}

std::string comparisonTable(const json& c) {
    std::string out = "  figure                                                                       A          B       B - A\n";
    for (const json& row : c.value("rows", json::array())) {
        char line[512];
        std::snprintf(line, sizeof line, "%s %-72.72s %10.4f %10.4f %+10.4f\n", row.value("changed", false) ? "*" : " ",
                      row.value("figure", "").c_str(), row.value("a", 0.0), row.value("b", 0.0), row.value("diff", 0.0));
        out += line;
    }
    return out + std::to_string(c.value("changed", 0L)) + " figures differ (marked *)\n";
}
