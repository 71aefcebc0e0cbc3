/*
 * Builds level event names from a prefix, an action and a level number, and logs them through
 * Firebase Analytics.
 */
#include "gameplay/level_analytics.h"

#include <algorithm>

#include "engine/io/prefs.h"
#include "platform/analytics/firebase.h"

namespace {
// Takes the action by value to swap its spaces in place: "free drive" with level "3" after
// "level_started_" logs level_started_free_drive_3.
void report(const std::string& prefix, std::string action, const std::string& levelNo) {
    std::replace(action.begin(), action.end(), ' ', '_');
    platform::Firebase::Analytics::logEvent(prefix + action + "_" + levelNo);
}
}  // namespace

void reportLevelStarted(const std::string& action, const std::string& levelNo) {
    report("level_started_", action, levelNo);
}
void reportLevelCompleted(const std::string& action, const std::string& levelNo) {
    report("level_completed_", action, levelNo);
}
void reportLevelFailed(const std::string& action, const std::string& levelNo) {
    report("level_failed_", action, levelNo);
}
std::string selectedLevelText() { return std::to_string(engine::Prefs::getInt("LevelSelected")); }
