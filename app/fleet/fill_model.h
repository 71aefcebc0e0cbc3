#pragma once
// A fleet's fill model: per network and format, how often a load fills (the request fill rate a
// network reports), how often it fails with a network error instead (fill + error at most 1; the
// rest are no-fills), how long it takes, and what an impression earns: "ecpm", US dollars per
// thousand impressions, a number or an object of country: number ("*" for the others). Each session turns it into a fill script of its own,
// drawn attempt by attempt from the session's seed.
//
//   {"attempts": 40,
//    "networks": {"*":     {"*": {"fill": 0.9, "load_seconds": [0.3, 2.0], "error": 0.02}},
//                 "admob": {"banner": {"fill": 0.97}, "rewarded": {"fill": 0.6}}}}
//
// Networks "admob", "fb", "unityad" or "*"; formats "interstitial", "banner", "big-banner",
// "rewarded", "native" or "*". The most specific entry applies (network and format, then the
// network's "*", then "*" and the format, then "* *"); a field an entry leaves out takes
// fill 1, error 0, load_seconds [0.5, 0.5].
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct FillOdds {
    double fill = 1, error = 0, loadMin = 0.5, loadMax = 0.5;
    std::map<std::string, double> ecpm;  // country ("*": the others) -> US dollars per 1000 impressions
};

class FillModel {
public:
    static constexpr const char* kNetworks[] = {"admob", "fb", "unityad"};
    static constexpr const char* kFormats[] = {"interstitial", "banner", "big-banner", "rewarded", "native"};

    // Empty optional (and `error`) when the text is not such a model.
    static std::optional<FillModel> parse(const std::string& json, std::string& error);

    const FillOdds& odds(const std::string& network, const std::string& format) const;
    // US dollars per 1000 impressions of a network's format in a country; 0 when the model has no price.
    double ecpm(const std::string& network, const std::string& format, const std::string& country) const;
    int attempts() const { return attempts_; }
    // The session's fill script: one line per network and format, `attempts` answers each (the
    // last repeats, as fill scripts do).
    std::string scriptFor(std::uint64_t sessionSeed) const;

private:
    int attempts_ = 40;
    std::vector<FillOdds> odds_;  // network-major, kNetworks by kFormats
};
