/*
 * Reads a player model from JSON and draws from it what a player does in each start of the game.
 * The draws depend only on the model and the session's seed, so a session can be planned again
 * from its number alone. visitsFor is the widest entry: it takes the first plan from planFor, then
 * adds later starts, each planned from a seed made by visitSeed. Since planFor takes its values
 * from one generator in turn, the order of its draws is part of the result.
 */
#include "app/fleet/player_model.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "app/fleet/fleet_random.h"

// Gives for example "levels=3,pauses=1,end=home,exit=no,video=1". The return field appears only
// for a returning start, and offline and country are not part of the text.
std::string SessionPlan::planText() const {
    return "levels=" + std::to_string(levels) + ",pauses=" + std::to_string(pauses) + ",end=" + (home ? "home" : "quit") +
           ",exit=" + (quitAtExit ? "yes" : "no") + ",video=" + (watchVideo ? "1" : "0") + (returning ? ",return=1" : "");
}

// Fields that are absent keep the model's defaults. The first bad field ends the parse with a
// message, and no half-read model is returned.
std::optional<PlayerModel> PlayerModel::parse(const std::string& text, std::string& error) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        error = "the player model is not a JSON object";
        return std::nullopt;
    }
    PlayerModel m;
    for (const auto& [key, value] : doc.items()) {
        if (key == "levels" || key == "pauses") {
            // The checks run from left to right, so shape and type are settled before get<int>()
            // is called. Equal bounds such as [4, 4] are allowed and fix the value.
            if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer() ||
                value[0].get<int>() < 0 || value[1].get<int>() < value[0].get<int>() || value[1].get<int>() > 14) {
                error = "\"" + key + "\" is not [least, most] whole numbers from 0 to 14: " + value.dump();
                return std::nullopt;
            }
            (key == "levels" ? m.levelsMin_ : m.pausesMin_) = value[0].get<int>();
            (key == "levels" ? m.levelsMax_ : m.pausesMax_) = value[1].get<int>();
        } else if (key == "home" || key == "quit_at_exit" || key == "watch_video" || key == "offline") {
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1) {
                error = "\"" + key + "\" is not a share from 0 to 1: " + value.dump();
                return std::nullopt;
            }
            double& share = key == "home" ? m.home_ : key == "quit_at_exit" ? m.quitAtExit_ : key == "watch_video" ? m.watchVideo_ : m.offline_;
            share = value.get<double>();
        } else if (key == "max_seconds") {
            if (!value.is_number() || value.get<double>() <= 0) {
                error = "\"max_seconds\" is not a positive number of seconds";
                return std::nullopt;
            }
            m.maxSeconds_ = value.get<double>();
        } else if (key == "levels_mean" || key == "return_rate") {
            // Both must be at least 0, but only the share has an upper limit of 1.
            const bool share = key == "return_rate";
            if (!value.is_number() || value.get<double>() < 0 || (share && value.get<double>() > 1)) {
                error = "\"" + key + "\" is not " + (share ? "a share from 0 to 1: " : "a number of levels from 0: ") + value.dump();
                return std::nullopt;
            }
            (share ? m.returnRate_ : m.levelsMean_) = value.get<double>();
        } else if (key == "max_visits") {
            if (!value.is_number_integer() || value.get<int>() < 1 || value.get<int>() > 100) {
                error = "\"max_visits\" is not a whole number from 1 to 100: " + value.dump();
                return std::nullopt;
            }
            m.maxVisits_ = value.get<int>();
        } else if (key == "countries") {
            double sum = 0;
            if (value.is_object())
                for (const auto& [country, share] : value.items()) {
                    // Stopping early leaves countries_ shorter than the object, and the size check
                    // below then refuses the field.
                    if (!share.is_number() || share.get<double>() < 0) break;
                    m.countries_.emplace_back(country, share.get<double>());
                    sum += share.get<double>();
                }
            // The tolerance is for shares such as 0.1 that have no exact binary form. An empty
            // object adds up to 0 and is refused.
            if (!value.is_object() || m.countries_.size() != value.size() || std::abs(sum - 1) > 1e-6) {
                error = "\"countries\" is not an object of country: share adding up to 1: " + value.dump();
                return std::nullopt;
            }
        } else {
            // An unknown name is an error, so a misspelt field cannot silently leave a default in
            // force.
            error = "unknown field \"" + key + "\" (levels, pauses, home, quit_at_exit, watch_video, offline, max_seconds, countries, levels_mean, return_rate, max_visits)";
            return std::nullopt;
        }
    }
    return m;
}

// A draw added or moved in the middle changes the fields after it for every existing seed.
SessionPlan PlayerModel::planFor(std::uint64_t sessionSeed) const {
    FleetRandom random(sessionSeed ^ FleetRandom::kPlayerStream);
    SessionPlan p;
    p.levels = random.whole(levelsMin_, levelsMax_);
    // A mean of 0 or more replaces the level count drawn above. With a mean of 5 and a least of 1,
    // above is 4 and goOn 0.8, which gives 0.8 / 0.2 = 4 further levels on average. The cap at
    // levelsMax_ pulls the real mean somewhat lower, and a mean below the least makes goOn 0.
    if (levelsMean_ >= 0) {
        // A long tail: one more level with the chance that keeps the mean, as long as the player goes on.
        const double above = std::max(0.0, levelsMean_ - levelsMin_), goOn = above / (1 + above);
        p.levels = levelsMin_;
        while (p.levels < levelsMax_ && random.chance(goOn)) ++p.levels;
    }
    p.pauses = random.whole(pausesMin_, pausesMax_);
    p.home = random.chance(home_);
    p.quitAtExit = random.chance(quitAtExit_);
    p.watchVideo = random.chance(watchVideo_);
    p.offline = random.chance(offline_);
    // Drawn last, so that a model without countries draws every other field as before.
    if (!countries_.empty()) {
        double u = random.uniform();
        // The last country is the fallback, in case rounding leaves u just past the final share.
        p.country = countries_.back().first;
        for (const auto& [country, share] : countries_) {
            // Walks the shares, taking each off u. With shares 0.6 and 0.4 and u = 0.7, the first
            // is passed, u becomes 0.1, and the second is chosen.
            if (u < share) {
                p.country = country;
                break;
            }
            u -= share;
        }
    }
    return p;
}

// Visit 0 keeps the session's seed, so the first start is the same whether or not the player
// returns. The unsigned arithmetic wraps by definition.
std::uint64_t PlayerModel::visitSeed(std::uint64_t sessionSeed, int visit) {
    if (visit == 0) return sessionSeed;
    FleetRandom r(sessionSeed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(visit));
    // The shift leaves at most 53 bits, which a double holds exactly.
    return r.next() >> 11;
}

// Gives at least one start. Returning is drawn from a generator of its own, so those draws do not
// shift the ones inside the plans.
std::vector<SessionPlan> PlayerModel::visitsFor(std::uint64_t sessionSeed) const {
    std::vector<SessionPlan> visits = {planFor(sessionSeed)};
    FleetRandom churn(sessionSeed ^ FleetRandom::kReturnStream);
    // The chance is taken anew after each start: at a rate of 0.5 and up to three starts, a second
    // comes with 0.5 and a third with 0.25. The size of the list is also the number of the next
    // visit, counted from 0.
    while (static_cast<int>(visits.size()) < maxVisits_ && churn.chance(returnRate_)) {
        SessionPlan later = planFor(visitSeed(sessionSeed, static_cast<int>(visits.size())));
        later.returning = true;
        later.country = visits.front().country;  // the same player
        visits.push_back(later);
    }
    return visits;
}
