/*
 * Keeps an initialised flag and a list of app ids in one static and hands calls to
 * AnalyticsRecorder. init() has to come before logAppEvent(), while activateApp() and
 * setFirstAppId() record without looking at the flag.
 */
#include "platform/analytics/facebook_sdk.h"

#include <cstdio>

#include "engine/core/process_state.h"
#include "engine/io/log.h"
#include "platform/analytics/analytics_recorder.h"

namespace platform {

namespace {

struct FacebookState {
    bool initialized = false;
    std::vector<std::string> appIds;
};

FacebookState& state() {
    static FacebookState s;
    return s;
}
const engine::KeepsInitialValues kStateAtStart{state()};

std::string formatValue(float value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros: 2.50 gives "2.5", 1234567 gives
    // "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

void FacebookSdk::init(const std::function<void()>& onInitComplete) {
    // Set before the handler runs, so the handler can already log app events.
    state().initialized = true;
    AnalyticsRecorder::record("Facebook", "init", "");
    if (onInitComplete) onInitComplete();
}

bool FacebookSdk::isInitialized() { return state().initialized; }

void FacebookSdk::activateApp() { AnalyticsRecorder::record("Facebook", "activateApp", ""); }

void FacebookSdk::logAppEvent(const std::string& name, float valueToSum) {
    if (!state().initialized) {
        engine::Log::warning("Facebook SDK is not initialised; app event dropped: " + name);
        return;
    }
    AnalyticsRecorder::record("Facebook", "logAppEvent", name, "value=" + formatValue(valueToSum));
}

const std::vector<std::string>& FacebookSdk::appIds() { return state().appIds; }

void FacebookSdk::setFirstAppId(const std::string& id) {
    std::vector<std::string>& ids = state().appIds;
    // Replaces the first id and leaves later ones alone; front() must not be called on an empty
    // vector.
    if (ids.empty()) ids.push_back(id);
    else ids.front() = id;
    AnalyticsRecorder::record("Facebook", "setFirstAppId", "", "id=" + id);
}

}  // namespace platform
