#pragma once
// Stand-in for Flurry analytics. The key is never written out in the clear.
#include <string>

namespace platform {

class Flurry {
public:
    static void start(const std::string& apiKey);
    static bool started();
    static void logEvent(const std::string& name);
};

}  // namespace platform
