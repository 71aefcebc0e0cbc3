#pragma once
// The level events the HUD and the level end report (action name, then the level or context),
// sent through the game's analytics events.
#include <string>

void reportLevelStarted(const std::string& action, const std::string& levelNo);
void reportLevelCompleted(const std::string& action, const std::string& levelNo);
void reportLevelFailed(const std::string& action, const std::string& levelNo);
// "LevelSelected" in decimal, the second argument of every gameplay report.
std::string selectedLevelText();
