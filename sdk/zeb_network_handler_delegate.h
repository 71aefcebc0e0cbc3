#pragma once
// Receiver of a configuration fetch result; the splash is the only implementation.
#include <string>

#include "engine/core/component.h"

namespace ZebAdSdk {

class ZEBNetworkHandlerDelegate : public engine::Component {
public:
    virtual void NetworkCallFailure(const std::string& errorMsg) = 0;
    virtual void NetworkCallSuccess(const std::string& data) = 0;
};

}  // namespace ZebAdSdk
