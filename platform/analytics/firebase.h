#pragma once
// Stand-in for Firebase: the dependency check and Analytics events.
//
// The check result is the player setting "firebase_status" (a DependencyStatus name such as
// "Available" or "UnavailableOther"; absent means Available) unless a test forced one. The
// callback runs before checkAndFixDependenciesAsync returns.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* dependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> parseDependencyStatus(const std::string& name);

class Firebase {
public:
    static void checkAndFixDependenciesAsync(const std::function<void(DependencyStatus)>& onResult);
    static void setStatusForTests(std::optional<DependencyStatus> status);

    class Analytics {
    public:
        using Parameters = std::vector<std::pair<std::string, std::string>>;
        static void logEvent(const std::string& name);
        static void logEvent(const std::string& name, const Parameters& parameters);
    };
};

}  // namespace platform
