#pragma once
namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Reachability {
public:
    // From the machine's network state (an interface other than loopback that is up with an
    // address), unless forced.
    static NetworkReachability current();
    static void forceOffline(bool offline);
    static bool forcedOffline();
};

}  // namespace engine
