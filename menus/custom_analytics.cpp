/*
 * Reports level starts, failures and completions to Firebase and writes them to the log. Each call
 * builds its event name and sends it inside a guard, which turns an exception into a log line so
 * that it does not reach the game.
 */
#include "menus/custom_analytics.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "engine/io/log.h"
#include "platform/analytics/firebase.h"

using engine::Log;

namespace {

// Firebase event names cannot hold spaces, so "Free Drive" becomes "Free_Drive". Other characters
// pass unchanged.
std::string underscored(std::string level) {
    std::replace(level.begin(), level.end(), ' ', '_');
    return level;
}

void guarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        Log::info(std::string("Analytics: Error in Analytics: ") + e.what());
    } catch (...) {
        Log::info("Analytics: Error in Analytics: unknown error");
    }
}

}  // namespace

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
    guarded([&] {
        const std::string l = underscored(level);
        const std::string event = "level_started_" + l + "_" + levelNo;
        Log::info("level  " + l);
        platform::Firebase::Analytics::logEvent(event);
        Log::info("Analytics: " + event);
        Log::info("Analytics: logLevelStarted:" + l + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
    guarded([&] {
        const std::string event = "level_failed_" + underscored(level) + "_" + levelNo;
        // The log line comes after the send, so it does not appear when the send throws.
        platform::Firebase::Analytics::logEvent(event);
        Log::info("Analytics: " + event);
    });
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
    guarded([&] {
        const std::string event = "level_completed_" + underscored(level) + "_" + levelNo;
        platform::Firebase::Analytics::logEvent(event);
        Log::info("Analytics: " + event);
    });
}
