#pragma once
// SDK helpers: the SDK's own debug log (silent unless debug mode is on) and the connectivity test.
#include <string>

namespace ZebAdSdk {

class UtilsZebSdk {
public:
    static inline bool isDebugOn = false;

    static void Log(const std::string& msg);
    static bool isInternetConnected();
};

}  // namespace ZebAdSdk
