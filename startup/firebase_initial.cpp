/*
 * Asks Firebase for its dependency status and logs the outcome, adding the status name when it is
 * not Available. The callback captures nothing, so it does not depend on this component still
 * existing.
 */
#include "startup/firebase_initial.h"

#include <string>

#include "engine/io/log.h"
#include "platform/analytics/firebase.h"

void FirebaseInitial::onStart() {
    platform::Firebase::checkAndFixDependenciesAsync([](platform::DependencyStatus status) {
        if (status == platform::DependencyStatus::Available) {
            engine::Log::error("FirebaseApp is Ready");
            return;
        }
        engine::Log::error("FirebaseApp is Not to use");
        engine::Log::error(std::string("Could not resolve all Firebase dependencies: ") +
                           platform::dependencyStatusName(status));
    });
}
