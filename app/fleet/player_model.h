#pragma once
// A fleet's player model: the mix of journeys its sessions take, each session's drawn from its
// seed.
//
//   {"levels": [2, 4], "pauses": [0, 2], "home": 0.8, "quit_at_exit": 0.3,
//    "watch_video": 0.5, "offline": 0.1, "max_seconds": 900}
//
// levels: levels finished one after another (a whole number drawn evenly from the range);
// pauses: pause and resume in the level after them; home: the share of sessions that then go
// home to the exit question (the others close the app in the level); quit_at_exit: the share of
// those that answer "Yes" there; watch_video: the share that watch a rewarded video wherever a
// screen offers one; offline: the share without a network; max_seconds: simulated seconds after
// which a session is cut off; countries: the players' countries with their shares (adding up to
// 1), each session's drawn from its seed, for the prices of the fill model; levels_mean: draw the
// levels from a long tail instead (a geometric number above the least, with this mean, at most the
// most); return_rate: the share of players that start the game again after a session, and
// max_visits: at most this many starts of one install (a player's starts share one data folder,
// so the welcome, the daily reward, the cached pictures and the progress carry over, and each later
// start goes on from the highest open level). Fields left out take the standard journey's values (levels 1,
// pauses 1, home 1, quit_at_exit 0, watch_video 0, offline 0, max_seconds 900, return_rate 0,
// max_visits 1: every player starts the game once).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SessionPlan {
    int levels = 1, pauses = 1;
    bool home = true, quitAtExit = false, watchVideo = false, offline = false;
    std::string country = "*";  // "*" when the model names no countries
    bool returning = false;     // a later start of the same install
    // The journey's --plan.
    std::string planText() const;
};

class PlayerModel {
public:
    static std::optional<PlayerModel> parse(const std::string& json, std::string& error);
    SessionPlan planFor(std::uint64_t sessionSeed) const;
    // A player's starts: the first is planFor(sessionSeed); each later one comes with the return
    // rate, up to max_visits, with a plan of its own. Drawn from the seed alone.
    std::vector<SessionPlan> visitsFor(std::uint64_t sessionSeed) const;
    // The seed of a player's start (0 is the first): the first start keeps the session's.
    static std::uint64_t visitSeed(std::uint64_t sessionSeed, int visit);
    double maxSeconds() const { return maxSeconds_; }

private:
    int levelsMin_ = 1, levelsMax_ = 1, pausesMin_ = 1, pausesMax_ = 1;
    double home_ = 1, quitAtExit_ = 0, watchVideo_ = 0, offline_ = 0, maxSeconds_ = 900;
    std::vector<std::pair<std::string, double>> countries_;  // name, share
    double levelsMean_ = -1, returnRate_ = 0;
    int maxVisits_ = 1;
};
