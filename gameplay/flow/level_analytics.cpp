/*
 * Forwards each level event unchanged to CustomAnalytics. The level text is read from the
 * preferences at the moment of the call, so a caller that changes LevelSelected first reports the
 * new number.
 */
#include "gameplay/flow/level_analytics.h"

#include "engine/io/prefs.h"
#include "menus/custom_analytics.h"
#include "sdk/pref_keys.h"

void reportLevelStarted(const std::string& action, const std::string& levelNo) {
    CustomAnalytics::logLevelStarted(action, levelNo);
}
void reportLevelCompleted(const std::string& action, const std::string& levelNo) {
    CustomAnalytics::logLevelCompleted(action, levelNo);
}
void reportLevelFailed(const std::string& action, const std::string& levelNo) {
    CustomAnalytics::logLevelFailed(action, levelNo);
}
std::string selectedLevelText() { return std::to_string(engine::Prefs::getInt(PrefKeys::LevelSelected)); }
