#pragma once
// The button that offers a rewarded video: asks for one and, for every video watched to the end
// while it is subscribed, adds 100 to its own running total, to the earnings stored under
// "TotalEarning" and to the coins the player spends ("TotalCoins"). A video skipped, failed or
// cut short by the app closing raises no completion and pays nothing.
#include "engine/core/component.h"

class WatchVideoCaller : public engine::Component {
public:
    static constexpr int kReward = 100;
    int rewardamount = 0;

    void showvideo();

private:
    void onReward();
};
