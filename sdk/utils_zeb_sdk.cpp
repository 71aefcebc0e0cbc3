/*
 * Passes SDK messages to the engine log while isDebugOn is set, and derives connectivity from the
 * engine's reachability value.
 */
#include "sdk/utils_zeb_sdk.h"

#include "engine/core/application.h"
#include "engine/io/log.h"

namespace ZebAdSdk {

void UtilsZebSdk::Log(const std::string& msg) {
    if (isDebugOn) engine::Log::info(msg);
}

bool UtilsZebSdk::isInternetConnected() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace ZebAdSdk
