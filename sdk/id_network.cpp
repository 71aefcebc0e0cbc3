/*
 * Appends each row at the end of adnetwork, without sorting or duplicate checks.
 */
#include "sdk/id_network.h"

namespace ZebAdSdk {

IDNetwork::IDNetwork() = default;

void IDNetwork::add_adnetwork(int setmp_id, const std::string& setname, int setorder) {
    adnetwork.emplace_back(setmp_id, setname, setorder);
}

}  // namespace ZebAdSdk
