/*
 * Turns an analytics call into one event and passes it on in three steps: to the log, to a text
 * file and to an in-memory list. record() stamps the event with the engine's frame and times and
 * formats it once, so the log and the file carry the same text. The list is one static shared by
 * record(), events() and clear(); clearing it leaves the file untouched.
 */
#include "platform/analytics/analytics_recorder.h"

#include <cstdio>

#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/io/files.h"
#include "engine/io/log.h"

namespace platform {

namespace {

std::vector<AnalyticsEvent>& recorded() {
    static std::vector<AnalyticsEvent> list;
    return list;
}
const engine::KeepsInitialValues kRecordedAtStart{recorded()};

// Names may come from configuration; keep one event per line in the file.
std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// Empty parts are left out, so a call without a name reads: Facebook setFirstAppId id=5.
std::string describe(const AnalyticsEvent& e) {
    std::string line = e.service + " " + e.call;
    if (!e.name.empty()) line += " \"" + oneLine(e.name) + "\"";
    if (!e.detail.empty()) line += " " + oneLine(e.detail);
    return line;
}

}  // namespace

void AnalyticsRecorder::record(const std::string& service, const std::string& call, const std::string& name,
                               const std::string& detail) {
    AnalyticsEvent event{service, call, name, detail, engine::Time::frameCount(), engine::Time::time(),
                         engine::Time::unscaledTime()};
    // Formatted before the event is moved into the list below, which empties its strings.
    const std::string text = describe(event);
    engine::Log::info("Analytics: " + text);
    const std::string path = eventsFilePath();
    if (!path.empty()) {
        char stamp[96];
        std::snprintf(stamp, sizeof stamp, "[frame %ld t=%.3f u=%.3f] ", event.frame, event.time,
                      event.unscaledTime);
        engine::Files::appendText(path, stamp + text + "\n");
    }
    recorded().push_back(std::move(event));
}

// Hands out the live list, so references to its elements do not survive a later record() or
// clear().
const std::vector<AnalyticsEvent>& AnalyticsRecorder::events() { return recorded(); }

void AnalyticsRecorder::clear() { recorded().clear(); }

std::string AnalyticsRecorder::eventsFilePath() {
    const std::string& folder = engine::Files::persistentDataPath();
    return folder.empty() ? std::string() : folder + "/analytics-events.log";
}

}  // namespace platform
