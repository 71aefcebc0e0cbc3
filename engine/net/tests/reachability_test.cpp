#include "engine/net/reachability.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ReachabilityTest, ForcedOfflineOverridesTheMachineState)
{
    Reachability::forceOffline(true);
    EXPECT_TRUE(Reachability::forcedOffline());
    EXPECT_EQ(Reachability::current(), NetworkReachability::NotReachable);

    Reachability::forceOffline(false);
    EXPECT_FALSE(Reachability::forcedOffline());
    // Without radios, only "no network" or "LAN" can be reported.
    EXPECT_NE(Reachability::current(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

}  // namespace
}  // namespace engine
