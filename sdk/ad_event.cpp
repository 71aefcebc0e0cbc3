/*
 * Passes one event name to two analytics services, with only the Facebook call guarded by a check.
 */
#include "sdk/ad_event.h"

#include "platform/analytics/facebook_sdk.h"
#include "platform/analytics/flurry.h"

namespace ZebAdSdk {

void AdEvent::log(const std::string& name) {
    if (platform::FacebookSdk::isInitialized()) platform::FacebookSdk::logAppEvent(name, 1.0f);
    platform::Flurry::logEvent(name);
}

}  // namespace ZebAdSdk
