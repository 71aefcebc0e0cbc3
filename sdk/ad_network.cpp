/*
 * Builds one order-table row, moving the by-value name in to save a copy.
 */
#include "sdk/ad_network.h"

#include <utility>

namespace ZebAdSdk {

ADNetwork::ADNetwork(int setmp_id, std::string setadnetworkname, int setorder)
    : mp_id(setmp_id), network_adname(std::move(setadnetworkname)), netowrk_adorder(setorder) {}

}  // namespace ZebAdSdk
