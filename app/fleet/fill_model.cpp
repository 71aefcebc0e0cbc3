/*
 * Reads a fleet's fill model from JSON and draws fill scripts from it. Parsing resolves the "*"
 * entries once, into a table with one finished set of odds for each network and format, so that
 * later lookups need only an index. Prices are looked up by country in the same table, while a
 * session's script walks the table in order with a generator seeded for that session. A model is
 * accepted whole or not at all: the first bad entry ends parsing with an error text.
 */
#include "app/fleet/fill_model.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iterator>

#include "app/fleet/fleet_random.h"

namespace {

constexpr std::size_t kNetworkCount = std::size(FillModel::kNetworks);
// Also the row length of the odds table: "fb" is network 1 and "rewarded" format 3, so their odds
// stand at 1 * 5 + 3 = 8. Reordering either name list moves the entries.
constexpr std::size_t kFormatCount = std::size(FillModel::kFormats);

// Null means that the model has no such entry, which is no error. The pointer leads into
// `networks` and is valid only as long as that object.
const nlohmann::json* entry(const nlohmann::json& networks, const char* network, const char* format) {
    const auto n = networks.find(network);
    if (n == networks.end() || !n->is_object()) return nullptr;
    const auto f = n->find(format);
    return f == n->end() ? nullptr : &*f;
}

// Writes only the fields the entry names, which lets entries be laid over one another. On failure
// `odds` may be partly written, so the caller must drop it.
bool readOdds(const nlohmann::json& e, FillOdds& odds, std::string& error) {
    if (!e.is_object()) {
        error = "an entry is not an object: " + e.dump();
        return false;
    }
    for (const auto& [key, value] : e.items()) {
        if (key == "fill" || key == "error") {
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1) {
                error = "\"" + key + "\" is not a probability from 0 to 1: " + value.dump();
                return false;
            }
            (key == "fill" ? odds.fill : odds.error) = value.get<double>();
        } else if (key == "load_seconds") {
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number() ||
                value[0].get<double>() < 0 || value[1].get<double>() < value[0].get<double>()) {
                error = "\"load_seconds\" is not [least, most] seconds: " + value.dump();
                return false;
            }
            odds.loadMin = value[0].get<double>();
            odds.loadMax = value[1].get<double>();
        } else if (key == "ecpm") {
            std::map<std::string, double> prices;
            if (value.is_number()) prices["*"] = value.get<double>();
            else if (value.is_object())
                for (const auto& [country, price] : value.items())
                    if (price.is_number() && price.get<double>() >= 0) prices[country] = price.get<double>();
            // The loop above skips prices that are negative or not numbers, so a smaller count
            // gives them away: {"US": 5, "DE": -1} keeps one of two and is refused. A negative
            // plain number is caught by the last test, and an empty object or another type by the
            // first.
            if (prices.empty() || (value.is_object() && prices.size() != value.size()) || prices.begin()->second < 0) {
                error = "\"ecpm\" is not US dollars per 1000 impressions, or an object of country: dollars: " + value.dump();
                return false;
            }
            // The price list is replaced, not merged: {"*": 2} overridden by {"US": 8} leaves
            // other countries without a price.
            odds.ecpm = prices;
        } else {
            error = "unknown field \"" + key + "\" (fill, error, load_seconds, ecpm)";
            return false;
        }
    }
    return true;
}

bool known(const std::string& name, const auto& names) {
    if (name == "*") return true;
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

}  // namespace

std::optional<FillModel> FillModel::parse(const std::string& text, std::string& error) {
    // With exceptions off, broken JSON yields a discarded value, which fails the object test below
    // like any other wrong type.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        error = "the fill model is not a JSON object";
        return std::nullopt;
    }
    FillModel model;
    if (doc.contains("attempts")) {
        const auto& a = doc["attempts"];
        if (!a.is_number_integer() || a.get<int>() < 1 || a.get<int>() > 10000) {
            error = "\"attempts\" is not a whole number from 1 to 10000";
            return std::nullopt;
        }
        model.attempts_ = a.get<int>();
    }
    const nlohmann::json networks = doc.value("networks", nlohmann::json::object());
    if (!networks.is_object()) {
        error = "\"networks\" is not an object";
        return std::nullopt;
    }
    // Names are checked up front because the lookups below ask only for known ones, so a misspelt
    // entry would otherwise be ignored without a word.
    for (const auto& [network, formats] : networks.items()) {
        if (!known(network, kNetworks) || !formats.is_object()) {
            error = "not a network of the fill model: \"" + network + "\" (admob, fb, unityad, *)";
            return std::nullopt;
        }
        for (const auto& [format, odds] : formats.items())
            if (!known(format, kFormats)) {
                error = "not a format of the fill model: \"" + network + " " + format +
                        "\" (interstitial, banner, big-banner, rewarded, native, *)";
                return std::nullopt;
            }
    }
    // This loop order lays out odds_, and both odds() and scriptFor() index it the same way.
    for (const char* network : kNetworks)
        for (const char* format : kFormats) {
            FillOdds odds;
            // Least specific first, so that each more specific entry overrides what it names.
            for (const auto* e : {entry(networks, "*", "*"), entry(networks, "*", format), entry(networks, network, "*"),
                                  entry(networks, network, format)})
                if (e && !readOdds(*e, odds, error)) return std::nullopt;
            // Checked after the merge, since the two may come from different entries: error 0.2
            // from "*" with fill 0.97 from a banner entry makes 1.17. The small margin allows for
            // rounding in the sum.
            if (odds.fill + odds.error > 1 + 1e-9) {
                error = std::string("\"fill\" and \"error\" of ") + network + " " + format + " add up to more than 1";
                return std::nullopt;
            }
            model.odds_.push_back(odds);
        }
    return model;
}

// Names must match exactly; "*" or an unknown name gets the default odds, which always fill and
// have no price. The index relies on the table that parse() filled.
const FillOdds& FillModel::odds(const std::string& network, const std::string& format) const {
    for (std::size_t n = 0; n < kNetworkCount; ++n)
        for (std::size_t f = 0; f < kFormatCount; ++f)
            if (network == kNetworks[n] && format == kFormats[f]) return odds_[n * kFormatCount + f];
    static const FillOdds none;
    return none;
}

// With {"US": 8, "*": 2}, "US" earns 8 and "DE" falls back to 2.
double FillModel::ecpm(const std::string& network, const std::string& format, const std::string& country) const {
    const auto& prices = odds(network, format).ecpm;
    auto it = prices.find(country);
    if (it == prices.end()) it = prices.find("*");
    return it == prices.end() ? 0.0 : it->second;
}

std::string FillModel::scriptFor(std::uint64_t sessionSeed) const {
    FleetRandom random(sessionSeed ^ FleetRandom::kFillStream);
    std::string script = "# drawn from the fleet's fill model for session seed " + std::to_string(sessionSeed) + "\n";
    for (std::size_t n = 0; n < kNetworkCount; ++n)
        for (std::size_t f = 0; f < kFormatCount; ++f) {
            const FillOdds& o = odds_[n * kFormatCount + f];
            script += std::string(kNetworks[n]) + " " + kFormats[f] + ":";
            for (int i = 0; i < attempts_; ++i) {
                // `fill` is the share of requests that fill, as a network reports its fill rate; errors
                // come out of the rest.
                const double u = random.uniform();
                // One draw decides among three bands: with fill 0.6 and error 0.1, 0.55 fills,
                // 0.65 is an error and 0.8 a no-fill.
                const char* answer = u < o.fill ? "fill" : u < o.fill + o.error ? "error" : "no-fill";
                char load[32];
                // A load time is drawn for errors and no-fills too, so the answer does not change
                // how many draws an attempt asks for.
                std::snprintf(load, sizeof load, "@%.2f", random.uniform(o.loadMin, o.loadMax));
                script += std::string(i ? ", " : " ") + answer + load;
            }
            script += "\n";
        }
    return script;
}
