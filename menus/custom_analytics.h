#pragma once
// Player actions reported to Firebase Analytics as level events. `level` has its blanks turned
// into "_"; `levelNo` is used as given. A failure while logging is written to the debug log and
// never reaches the caller.
#include <string>

class CustomAnalytics {
public:
    CustomAnalytics() = delete;
    static void logLevelStarted(const std::string& level, const std::string& levelNo);
    static void logLevelFailed(const std::string& level, const std::string& levelNo);
    static void logLevelCompleted(const std::string& level, const std::string& levelNo);
};
