/*
 * Tells a run as plain, time-stamped lines by watching the game from outside. Story::begin
 * attaches a log listener, a scene-loaded handler and an end-of-frame hook; the hook compares the
 * game's current state with what StoryState last saw and prints the differences. Facts that
 * surface during a frame, such as a level payment seen in the log, wait as flags until the coins
 * line at the end of that frame uses them. Story::end adds the summary and detaches the listener,
 * so it must run while the engine is still up.
 */
#include "app/story.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "ads/ad_timeline.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "gameplay/flow/level_manager.h"
#include "gameplay/hud/stunts_calculator.h"
#include "gameplay/vehicle/driven_car.h"
#include "gameplay/vehicle/vehicle_debug.h"
#include "menus/car_catalog.h"
#include "platform/analytics/analytics_recorder.h"
#include "sdk/pref_keys.h"
#include "startup/marqellocal.h"

namespace {

// What has already been told, so that the checks made every frame report each change once.
struct StoryState {
    Story::Print print;
    // Used only to notice that another car is being driven; it is compared with the current one
    // before anything is read through that.
    const VehicleDebug* car = nullptr;  // the driven car's reset point, to see checkpoints pass
    engine::Vec3 respawn;
    // Two sets, because one ad can give two lines: one for its outcome and one for its closing.
    std::set<int> toldRecords, toldClosings;
    int coins = 0;
    // Index of the first analytics event not yet looked at.
    std::size_t analyticsSeen = 0;
    bool toldSaving = false;
    // Total number of rewards counted the last time the coins changed.
    std::size_t rewardsSeen = 0;
    float splashSeconds = 0;  // the splash's timer as last told
    bool splashTold = false;  // why the splash moved on
    // What paid or took coins in this frame, for the coins line.
    bool levelPaid = false, stuntsPaid = false;
};

StoryState& state() {
    static StoryState s;
    return s;
}

void tell(const std::string& what) {
    // The stamp is right-aligned in seven places plus " s  ", eleven characters in all; Story::end
    // indents its file lines by the same width.
    char stamp[24];
    std::snprintf(stamp, sizeof stamp, "%7.1f s  ", engine::Time::unscaledTime());
    state().print(stamp + what);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Why the splash moves on: its safety timer ran out (then it loads the menu a second later), or
// the documents ended early without ads to wait for.
void tellSplashEnd(bool timerRanOut) {
    StoryState& s = state();
    // Both log lines that lead here may occur in one run, and only the first one gives the reason.
    if (s.splashTold) return;
    s.splashTold = true;
    if (!timerRanOut) {
        tell("Splash: only the local configuration could be read, so there are no ads to wait for: on to the menu");
        return;
    }
    // The splash object may already be gone, in which case the text falls back to 25 s.
    const Marqellocal* splash = Marqellocal::Marqellocal_ins.get();
    char line[96];
    std::snprintf(line, sizeof line, "Splash: its %.0f s safety timer ran out: on to the menu", splash ? splash->scenetime : 25.0f);
    tell(line);
}

// The Part's own lines about the configuration documents, in plain words.
void onLogLine(engine::LogLevel, std::string_view line) {
    // The order and the kind of test matter. The two scene lines at the end are compared whole,
    // because "loadnextscene" contains "nextscene" and would match both. The substr offsets equal
    // the length of the prefix being dropped, such as 33 for "Configuration document not read: ",
    // while 14 drops only "Configuration " and keeps "fetch of".
    if (contains(line, "LLLOOOCCCAALLLL")) tell("Configuration: the local document is read");
    else if (contains(line, "AACCOOUUNNTT")) tell("Configuration: the account document is read");
    else if (contains(line, "GGGLLLOOOBBBAAALLLL")) tell("Configuration: the global document is read");
    else if (line.rfind("Configuration document not read: ", 0) == 0) tell("Configuration: a document was not read (" + std::string(line.substr(33)) + ")");
    else if (line == "XML Not Loaded") tell("Configuration: the local document was not read");
    else if (line.rfind("Configuration fetch of ", 0) == 0) tell("Configuration: " + std::string(line.substr(14)));
    else if (line.rfind("WebRequest ", 0) == 0 && contains(line, "/config/")) tell("Configuration: " + std::string(line.substr(11)));
    else if (line.rfind("TotalCoins:", 0) == 0) state().levelPaid = true;  // the level end's payment
    else if (line == "nextscene") tellSplashEnd(true);
    else if (line == "loadnextscene") tellSplashEnd(false);
}

std::string carName(int number) {
    // A number the catalogue does not know still gives a readable name, such as "car 7".
    const CarSpec* car = CarCatalog::shipped().car(number);
    return car ? car->name : "car " + std::to_string(number);
}

std::string screenName(const std::string& scene) {
    if (scene == "ConsentScene") return "the consent screen";
    if (scene == "SplashScene")
        return "the splash (while the ad configuration is fetched and the first ads load it stays up for its 25 s "
               "safety timer, longer while its native ad is up)";
    if (scene == "MyMainMenu") return "the main menu";
    if (scene == "MySceneMobile") {
        // Levels are stored from 0 and told from 1, so a stored 0 reads "level 1". Free drive has
        // a number of its own and is tested first.
        const int level = engine::Prefs::getInt(PrefKeys::LevelSelected);
        const std::string car = " with the " + carName(engine::Prefs::getInt(PrefKeys::CarSelected));
        return level == LevelManager::kFreeDriveLevel ? "free drive" + car : "level " + std::to_string(level + 1) + car;
    }
    return "";  // the house-ad overlays are told as ad moments
}

// Once per run, quietly: the disk did not take the progress yet, and will once it has room.
void tellSaving() {
    StoryState& s = state();
    // The flag is set only once the disk is found waiting, so the check goes on each frame until
    // then.
    if (s.toldSaving || !engine::Prefs::waitingForSpace()) return;
    s.toldSaving = true;
    tell("Saving: progress will be saved when there is space");
}

// The timeline's moments in plain words.
std::string plainMoment(const AdTimeline::Record& r) {
    // Any scene other than the splash and the driving scene counts as the menu.
    const std::string where = r.scene == "SplashScene" ? "on the splash" : r.scene == "MySceneMobile" ? "in the level" : "in the menu";
    if (r.moment == "smart banner request") return "banner in the level";
    if (r.moment == "banner request") return "banner " + where;
    if (r.moment == "native panel") return "ad panel " + where;
    if (r.moment == "home ad") return "full-screen ad at start-up";
    if (r.moment == "splash ad") return "splash ad";
    if (r.moment == "level start") return "level-start ad";
    if (r.moment == "level end") return "level-end ad";
    if (r.moment == "pause") return "pause ad";
    if (r.moment == "home") return "ad on the way back to the menu";
    if (r.moment == "exit question") return "exit question's ad";
    if (r.moment == "rewarded video asked") return "rewarded video";
    if (r.moment == "unasked") return "rewarded video nobody asked for";
    return r.moment;
}

// Ad moments once they have an outcome, and full-screen ads again when they close; banners and
// native panels only when something showed.
void tellAdMoments() {
    StoryState& s = state();
    for (const AdTimeline::Record& r : AdTimeline::records()) {
        const bool fullScreen = r.expect == AdTimeline::Expect::FullScreen;
        // insert reports whether the id was new, so the closing is told once although the record
        // is seen again every frame.
        if (fullScreen && r.outcome == "shown" && r.closedSimTime >= 0 && s.toldClosings.insert(r.id).second)
            tell("Ad: the " + plainMoment(r) + " is gone (" + r.closedHow + ")");
        // A record without an outcome is passed over and looked at again next frame.
        if (r.outcome.empty() || s.toldRecords.count(r.id)) continue;
        // Marked before the filter below, so a banner that showed nothing is settled silently and
        // not examined again.
        s.toldRecords.insert(r.id);
        if (r.outcome != "shown" && (!fullScreen || r.expect == AdTimeline::Expect::None)) continue;
        std::string what = "Ad: " + plainMoment(r) + " -> ";
        if (r.outcome == "shown") {
            // Several ads shown for one moment are joined, as in "A + B".
            for (std::size_t i = 0; i < r.shown.size(); ++i) what += (i ? " + " : "") + r.shown[i].name();
        } else {
            what += "nothing (" + r.reason + ")";
        }
        tell(what);
    }
}

// The splash's safety timer grows while its native ad comes up.
void tellSplashTimer() {
    StoryState& s = state();
    const Marqellocal* splash = Marqellocal::Marqellocal_ins.get();
    if (!splash) return;
    // The first sight of the timer only sets the starting value. If it then grows from 25 to 40,
    // the line says 15 s longer, 40 s in all.
    if (s.splashSeconds > 0 && splash->scenetime > s.splashSeconds) {
        char line[96];
        std::snprintf(line, sizeof line, "Splash: its native ad keeps it up %.0f s longer (%.0f s in all)",
                      splash->scenetime - s.splashSeconds, splash->scenetime);
        tell(line);
    }
    s.splashSeconds = splash->scenetime;
}

// Levels finished or failed, from the game's own analytics events; leaving free drive by Home or
// Restart pays its stunts.
void tellLevels() {
    StoryState& s = state();
    const auto& events = platform::AnalyticsRecorder::events();
    // The position is kept between frames, so each event is handled once and only new ones cost
    // time.
    for (; s.analyticsSeen < events.size(); ++s.analyticsSeen) {
        const platform::AnalyticsEvent& e = events[s.analyticsSeen];
        // One service is enough: an event that is also recorded for another would otherwise be
        // told twice.
        if (e.service != "Firebase") continue;
        // The level number follows the last underscore: "level_completed_4" gives "4", told as
        // level 5. The "0" put in front before stoi makes an empty ending read as 0 instead of
        // throwing.
        const auto level = e.name.substr(e.name.rfind('_') + 1);
        if (e.name.rfind("level_completed_", 0) == 0) tell("Level " + std::to_string(std::stoi("0" + level) + 1) + " complete");
        else if (e.name.rfind("level_failed_", 0) == 0) tell("Level " + std::to_string(std::stoi("0" + level) + 1) + " failed");
        else if (LevelManager::m_currentLevel == LevelManager::kFreeDriveLevel &&
                 (e.name.rfind("level_started_HomeButton_", 0) == 0 || e.name.rfind("level_started_RestartButton_", 0) == 0))
            s.stuntsPaid = true;
    }
}

// A checkpoint moves the driven car's reset point forward.
void tellCheckpoints() {
    StoryState& s = state();
    const VehicleDebug* car = DrivenCar::reset();
    // A different car, or none, only resets the starting point. Without this the new car's spawn
    // position would be told as a checkpoint.
    if (car != s.car) {
        s.car = car;
        if (car) s.respawn = car->spawnPos;
        return;
    }
    if (!car || car->spawnPos == s.respawn) return;
    s.respawn = car->spawnPos;
    tell("Checkpoint passed");
}

// What the coins of this frame came from.
std::string coinsReason(int change) {
    StoryState& s = state();
    std::size_t rewards = 0;
    // Adds up the rewards of all records, so a total above the last one means a new reward has
    // arrived. tellCoins calls this only when the balance changed.
    for (const AdTimeline::Record& r : AdTimeline::records()) rewards += r.rewards.size();
    const bool rewarded = rewards > s.rewardsSeen;
    s.rewardsSeen = rewards;
    // The checks run from the surest cause to the weakest. The active scene is only a fallback,
    // and outside the driving scene the sign decides: a gain is told as the daily reward, a loss
    // as a car bought.
    if (rewarded) return "a rewarded video watched to the end";
    if (s.levelPaid) return "the level's reward and its pick-ups";
    if (s.stuntsPaid) return "free-drive stunts";
    const engine::Scene* active = engine::Scenes::active();
    if (active && active->name() == "MySceneMobile") return "a coin picked up";
    return change > 0 ? "daily reward" : "a car bought";
}

void tellCoins() {
    StoryState& s = state();
    const int coins = engine::Prefs::getInt(PrefKeys::TotalCoins);
    if (coins != s.coins) {
        const int change = coins - s.coins;
        // Only a gain needs a written plus; a negative number brings its own sign. Going from 100
        // to 350 reads "100 -> 350 (+250, ...)".
        tell("Coins: " + std::to_string(s.coins) + " -> " + std::to_string(coins) + " (" + (change > 0 ? "+" : "") +
             std::to_string(change) + ", " + coinsReason(change) + ")");
        s.coins = coins;
    }
    // Cleared every frame, even when the balance stayed the same, so an old payment can't explain
    // a later change.
    s.levelPaid = s.stuntsPaid = false;
}

}  // namespace

// Needs a booted engine, and should run before the first scene loads so that its screen line is
// not missed. Without a print function the lines go to standard output, each flushed at once.
void Story::begin(Print print) {
    StoryState& s = state();
    // Starts from an empty state, so nothing told in an earlier run of the same process holds back
    // a line in this one.
    s = StoryState{};
    s.print = print ? std::move(print) : Print([](const std::string& line) { std::cout << line << std::endl; });
    // The saved balance is the starting point; from 0, the first frame would tell the player's old
    // coins as a gain.
    s.coins = engine::Prefs::getInt(PrefKeys::TotalCoins);
    engine::Log::setListener(onLogLine);
    engine::Scenes::sceneLoaded += [](engine::Scene& scene, engine::LoadMode) {
        const std::string name = screenName(scene.name());
        // Scenes without a name of their own, such as the ad overlays, give no screen line.
        if (!name.empty()) tell("Screen: " + name);
    };
    // tellCoins has to stay last: tellLevels may set the stunts flag in this same frame, and
    // tellCoins both uses and clears it.
    engine::Engine::hooks().endFrame.push_back([] {
        tellSaving();
        tellAdMoments();
        tellSplashTimer();
        tellLevels();
        tellCheckpoints();
        tellCoins();
    });
}

void Story::end(const std::string& dumpFile) {
    // Catches outcomes that were set after the last frame's hook ran.
    tellAdMoments();
    std::string stunts;
    if (const LevelManager* level = LevelManager::m_Instance.get()) {
        // The sum is given only for free drive; in a career level, or without a stunt counter, the
        // text stays empty.
        if (const StuntsCalculator* st = level->m_stuntHandler.get(); st && LevelManager::m_currentLevel == LevelManager::kFreeDriveLevel) {
            // Still in free drive, so not paid: leaving by Home or Restart pays them.
            const float worth = st->TotalJump * StuntsCalculator::kCoinsPerJumpMetre +
                                st->TotalDrift * StuntsCalculator::kCoinsPerDriftMetre +
                                st->TotalFlips * StuntsCalculator::kCoinsPerFlip;
            char buf[192];
            std::snprintf(buf, sizeof buf,
                          "; free-drive stunts: %.0f m jumped, %.0f m drifted, %.0f flip%s, worth %d coins, not paid "
                          "yet (Home or Restart pays them)",
                          st->TotalJump, st->TotalDrift, st->TotalFlips, std::lround(st->TotalFlips) == 1 ? "" : "s",
                          static_cast<int>(worth));
            stunts = buf;
        }
    }
    // The preference holds the highest open level counted from 0, so 4 gives "1 to 5". At least
    // one level is told as open, even if the stored value is negative.
    const int open = std::max(1, engine::Prefs::getInt(PrefKeys::LevelUnlocked) + 1);
    tell("End: " + std::to_string(engine::Prefs::getInt(PrefKeys::TotalCoins)) + " coins, career levels open: " +
         (open == 1 ? std::string("1") : "1 to " + std::to_string(open)) + stunts);
    const std::string data = engine::Files::persistentDataPath();
    state().print("           Full log: " + data + "/player.log");
    state().print("           Ad timeline: " + data + "/ad-timeline.jsonl");
    if (!dumpFile.empty()) state().print("           State dump: " + dumpFile);
    // Detached last, so that log lines written during the engine's shutdown no longer reach the
    // story.
    engine::Log::setListener({});
}
