#pragma once
// SDK helpers: the SDK's own debug log (silent unless debug mode is on) and the connectivity test.
#include <string>

#include "engine/core/process_state.h"

namespace ZebAdSdk {

class UtilsZebSdk {
public:
    static inline bool isDebugOn = false;
    static inline const engine::KeepsInitialValues initialValues_{isDebugOn};

    static void Log(const std::string& msg);
    static bool isInternetConnected();
};

}  // namespace ZebAdSdk
