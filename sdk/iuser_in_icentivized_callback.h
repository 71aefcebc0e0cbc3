#pragma once
// Receiver of the reward after a completed rewarded video.
namespace ZebAdSdk {

class IuserInIcentivizedCallback {
public:
    virtual ~IuserInIcentivizedCallback() = default;
    virtual void incentivizeUsers() = 0;
};

}  // namespace ZebAdSdk
