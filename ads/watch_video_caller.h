#pragma once
// The button that offers a rewarded video: asks for one and adds 100 to its own running total,
// stored under "TotalEarning", for every video watched while it is subscribed.
#include "engine/core/component.h"

class WatchVideoCaller : public engine::Component {
public:
    int rewardamount = 0;

    void showvideo();

private:
    void onReward();
};
