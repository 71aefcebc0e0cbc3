#pragma once
// Stand-in for the Facebook SDK: initialisation, app activation, app events and the
// application ids of its settings.
//
// init() completes at once: it marks the SDK initialised and then calls the completion handler
// before returning, so code that checks isInitialized() right after init() sees true.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class FacebookSdk {
public:
    static void init(const std::function<void()>& onInitComplete = {});
    static bool isInitialized();
    static void activateApp();
    // Dropped with a warning while the SDK is not initialised.
    static void logAppEvent(const std::string& name, float valueToSum);

    static const std::vector<std::string>& appIds();
    static void setFirstAppId(const std::string& id);
};

}  // namespace platform
