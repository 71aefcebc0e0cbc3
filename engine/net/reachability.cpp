/*
 * Answers whether the machine has a network by inspecting its interface list, without contacting a
 * server, so a positive answer says nothing about the wider internet. The forced-offline flag is
 * consulted first and skips the scan; it is atomic, so another thread may set it. Otherwise each
 * query scans afresh, and a failed scan counts as no network.
 */
#include "engine/net/reachability.h"

#include <atomic>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/core/process_state.h"

namespace engine {
namespace {

std::atomic<bool> gForcedOffline{false};
const KeepsInitialValues kForcedOfflineAtStart{gForcedOffline};

bool hasUsableInterface()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    bool found = false;
    for (const ifaddrs* entry = interfaces; entry != nullptr && !found; entry = entry->ifa_next) {
        // The list can hold entries without an address, and reading the family through a null
        // pointer would crash.
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        const bool up = (entry->ifa_flags & IFF_UP) != 0;
        const bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        found = up && !loopback && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(interfaces);
    return found;
}

}  // namespace

NetworkReachability Reachability::current()
{
    if (gForcedOffline.load()) {
        return NetworkReachability::NotReachable;
    }
    // A desktop or emulator has no carrier radio to report, so any working interface counts as LAN.
    return hasUsableInterface() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::forceOffline(bool offline)
{
    gForcedOffline.store(offline);
}

bool Reachability::forcedOffline()
{
    return gForcedOffline.load();
}

}  // namespace engine
