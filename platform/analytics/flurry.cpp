/*
 * Remembers that Flurry was started and hands its calls to AnalyticsRecorder, with events recorded
 * whether or not start() came first.
 */
#include "platform/analytics/flurry.h"

#include "engine/core/process_state.h"
#include "platform/analytics/analytics_recorder.h"

namespace platform {

namespace {
bool& startedFlag() {
    static bool flag = false;
    return flag;
}
const engine::KeepsInitialValues kStartedAtStart{startedFlag()};
}  // namespace

void Flurry::start(const std::string& apiKey) {
    startedFlag() = true;
    // Just the length is passed on, which keeps the key out of the log and the events file.
    AnalyticsRecorder::record("Flurry", "start", "", "key of " + std::to_string(apiKey.size()) + " characters");
}

bool Flurry::started() { return startedFlag(); }

void Flurry::logEvent(const std::string& name) { AnalyticsRecorder::record("Flurry", "logEvent", name); }

}  // namespace platform
