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
#include "platform/analytics/analytics_recorder.h"
#include "sdk/pref_keys.h"

namespace {

struct StoryState {
    Story::Print print;
    const VehicleDebug* car = nullptr;  // the driven car's reset point, to see checkpoints pass
    engine::Vec3 respawn;
    std::set<int> toldRecords;
    int coins = 0;
    std::size_t analyticsSeen = 0;
    bool toldSaving = false;
};

StoryState& state() {
    static StoryState s;
    return s;
}

void tell(const std::string& what) {
    char stamp[24];
    std::snprintf(stamp, sizeof stamp, "%7.1f s  ", engine::Time::unscaledTime());
    state().print(stamp + what);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The Part's own lines about the configuration documents, in plain words.
void onLogLine(engine::LogLevel, std::string_view line) {
    if (contains(line, "LLLOOOCCCAALLLL")) tell("Configuration: the local document is read");
    else if (contains(line, "AACCOOUUNNTT")) tell("Configuration: the account document is read");
    else if (contains(line, "GGGLLLOOOBBBAAALLLL")) tell("Configuration: the global document is read");
    else if (line.rfind("Configuration document not read: ", 0) == 0) tell("Configuration: a document was not read (" + std::string(line.substr(33)) + ")");
    else if (line == "XML Not Loaded") tell("Configuration: the local document was not read");
    else if (line.rfind("Configuration fetch of ", 0) == 0) tell("Configuration: " + std::string(line.substr(14)));
    else if (line.rfind("WebRequest ", 0) == 0 && contains(line, "/config/")) tell("Configuration: " + std::string(line.substr(11)));
}

std::string screenName(const std::string& scene) {
    if (scene == "ConsentScene") return "the consent screen";
    if (scene == "SplashScene") return "the splash";
    if (scene == "MyMainMenu") return "the main menu";
    if (scene == "MySceneMobile") {
        const int level = engine::Prefs::getInt(PrefKeys::LevelSelected);
        const std::string car = " with car " + std::to_string(engine::Prefs::getInt(PrefKeys::CarSelected));
        return level == LevelManager::kFreeDriveLevel ? "free drive" + car : "level " + std::to_string(level + 1) + car;
    }
    return "";  // the house-ad overlays are told as ad moments
}

// Once per run, quietly: the disk did not take the progress yet, and will once it has room.
void tellSaving() {
    StoryState& s = state();
    if (s.toldSaving || !engine::Prefs::waitingForSpace()) return;
    s.toldSaving = true;
    tell("Saving: progress will be saved when there is space");
}

// Ad moments once they have an outcome; banners and native panels only when something showed.
void tellAdMoments() {
    StoryState& s = state();
    for (const AdTimeline::Record& r : AdTimeline::records()) {
        if (r.outcome.empty() || s.toldRecords.count(r.id)) continue;
        s.toldRecords.insert(r.id);
        const bool quietKind = r.expect != AdTimeline::Expect::FullScreen;
        if (r.outcome != "shown" && (quietKind || r.expect == AdTimeline::Expect::None)) continue;
        std::string what = "Ad: " + r.moment + " -> ";
        if (r.outcome == "shown") {
            for (std::size_t i = 0; i < r.shown.size(); ++i) what += (i ? " + " : "") + r.shown[i].name();
        } else {
            what += "nothing (" + r.reason + ")";
        }
        tell(what);
    }
}

// Levels finished or failed, from the game's own analytics events.
void tellLevels() {
    StoryState& s = state();
    const auto& events = platform::AnalyticsRecorder::events();
    for (; s.analyticsSeen < events.size(); ++s.analyticsSeen) {
        const platform::AnalyticsEvent& e = events[s.analyticsSeen];
        if (e.service != "Firebase") continue;
        const auto level = e.name.substr(e.name.rfind('_') + 1);
        if (e.name.rfind("level_completed_", 0) == 0) tell("Level " + std::to_string(std::stoi("0" + level) + 1) + " complete");
        else if (e.name.rfind("level_failed_", 0) == 0) tell("Level " + std::to_string(std::stoi("0" + level) + 1) + " failed");
    }
}

// A checkpoint moves the driven car's reset point forward.
void tellCheckpoints() {
    StoryState& s = state();
    const VehicleDebug* car = DrivenCar::reset();
    if (car != s.car) {
        s.car = car;
        if (car) s.respawn = car->spawnPos;
        return;
    }
    if (!car || car->spawnPos == s.respawn) return;
    s.respawn = car->spawnPos;
    tell("Checkpoint passed");
}

void tellCoins() {
    StoryState& s = state();
    const int coins = engine::Prefs::getInt(PrefKeys::TotalCoins);
    if (coins == s.coins) return;
    tell("Coins: " + std::to_string(s.coins) + " -> " + std::to_string(coins) + " (" + (coins > s.coins ? "+" : "") +
         std::to_string(coins - s.coins) + ")");
    s.coins = coins;
}

}  // namespace

void Story::begin(Print print) {
    StoryState& s = state();
    s = StoryState{};
    s.print = print ? std::move(print) : Print([](const std::string& line) { std::cout << line << std::endl; });
    s.coins = engine::Prefs::getInt(PrefKeys::TotalCoins);
    engine::Log::setListener(onLogLine);
    engine::Scenes::sceneLoaded += [](engine::Scene& scene, engine::LoadMode) {
        const std::string name = screenName(scene.name());
        if (!name.empty()) tell("Screen: " + name);
    };
    engine::Engine::hooks().endFrame.push_back([] {
        tellSaving();
        tellAdMoments();
        tellLevels();
        tellCheckpoints();
        tellCoins();
    });
}

void Story::end(const std::string& dumpFile) {
    tellAdMoments();
    std::string stunts;
    if (const LevelManager* level = LevelManager::m_Instance.get()) {
        if (const StuntsCalculator* st = level->m_stuntHandler.get(); st && LevelManager::m_currentLevel == LevelManager::kFreeDriveLevel) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "; free-drive stunts: %.0f m jumped, %.0f m drifted, %.0f flip%s", st->TotalJump,
                          st->TotalDrift, st->TotalFlips, std::lround(st->TotalFlips) == 1 ? "" : "s");
            stunts = buf;
        }
    }
    const int open = std::max(1, engine::Prefs::getInt(PrefKeys::LevelUnlocked) + 1);
    tell("End: " + std::to_string(engine::Prefs::getInt(PrefKeys::TotalCoins)) + " coins, career levels open: " +
         (open == 1 ? std::string("1") : "1 to " + std::to_string(open)) + stunts);
    const std::string data = engine::Files::persistentDataPath();
    state().print("           Full log: " + data + "/player.log");
    state().print("           Ad timeline: " + data + "/ad-timeline.jsonl");
    if (!dumpFile.empty()) state().print("           State dump: " + dumpFile);
    engine::Log::setListener({});
}
