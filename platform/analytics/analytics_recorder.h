#pragma once
// Every analytics call, in order: kept in memory for tests, written to the debug log, and appended
// to "<persistent-data>/analytics-events.log" with the simulated time of the call.
#include <string>
#include <vector>

namespace platform {

struct AnalyticsEvent {
    std::string service;  // "Facebook", "Flurry", "Firebase"
    std::string call;     // e.g. "logAppEvent"
    std::string name;     // event name, or "" for calls without one
    std::string detail;   // value, parameters or status, as text
    long frame = 0;
    double time = 0;
    double unscaledTime = 0;
};

class AnalyticsRecorder {
public:
    static void record(const std::string& service, const std::string& call, const std::string& name,
                       const std::string& detail = "");
    static const std::vector<AnalyticsEvent>& events();
    static void clear();
    // "" when there is no persistent-data folder (then nothing is written).
    static std::string eventsFilePath();
};

}  // namespace platform
