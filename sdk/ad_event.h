#pragma once
// An ad event: a Facebook app event with value 1 while the Facebook SDK is initialised, then
// always a Flurry event of the same name.
#include <string>

namespace ZebAdSdk {

class AdEvent {
public:
    static void log(const std::string& name);
};

}  // namespace ZebAdSdk
