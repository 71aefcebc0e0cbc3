/*
 * Answers the dependency check from a forced status or a player setting, and writes the check and
 * the events to AnalyticsRecorder. One table turns statuses into names and names back into
 * statuses. logEvent() does not consult the status, so events are recorded whatever the check
 * reported.
 */
#include "platform/analytics/firebase.h"

#include <array>

#include "engine/core/process_state.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "platform/analytics/analytics_recorder.h"

namespace platform {

namespace {

// Read in both directions: a status without a row here would be named "UnavailableOther", and its
// own name would not parse.
constexpr std::array<std::pair<DependencyStatus, const char*>, 8> kStatusNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

std::optional<DependencyStatus>& forcedStatus() {
    static std::optional<DependencyStatus> status;
    return status;
}
const engine::KeepsInitialValues kForcedStatusAtStart{forcedStatus()};

DependencyStatus configuredStatus() {
    // A forced status wins, and the player setting is then not read at all.
    if (forcedStatus()) return *forcedStatus();
    const std::string name = engine::PlayerSettings::get("firebase_status", "Available");
    // The match is exact, case included: "available" ends in the warning and UnavailableOther,
    // while an absent setting gives Available.
    if (std::optional<DependencyStatus> status = parseDependencyStatus(name)) return *status;
    engine::Log::warning("Player setting firebase_status = \"" + name + "\" is not a status; using UnavailableOther");
    return DependencyStatus::UnavailableOther;
}

}  // namespace

const char* dependencyStatusName(DependencyStatus status) {
    for (const auto& [value, name] : kStatusNames)
        if (value == status) return name;
    return "UnavailableOther";
}

std::optional<DependencyStatus> parseDependencyStatus(const std::string& name) {
    for (const auto& [value, text] : kStatusNames)
        if (name == text) return value;
    return std::nullopt;
}

void Firebase::checkAndFixDependenciesAsync(const std::function<void(DependencyStatus)>& onResult) {
    const DependencyStatus status = configuredStatus();
    AnalyticsRecorder::record("Firebase", "checkAndFixDependencies", "", dependencyStatusName(status));
    // Called last, so the check stands in the record ahead of anything the handler logs.
    if (onResult) onResult(status);
}

void Firebase::setStatusForTests(std::optional<DependencyStatus> status) { forcedStatus() = status; }

void Firebase::Analytics::logEvent(const std::string& name) { logEvent(name, {}); }

void Firebase::Analytics::logEvent(const std::string& name, const Parameters& parameters) {
    std::string detail;
    // Pairs keep their order and repeated keys stay: level 3 and mode hard become "level=3
    // mode=hard".
    for (const auto& [key, value] : parameters) {
        if (!detail.empty()) detail += " ";
        detail += key + "=" + value;
    }
    AnalyticsRecorder::record("Firebase", "logEvent", name, detail);
}

}  // namespace platform
