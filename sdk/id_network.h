#pragma once
// The rows of the network order table, in the order they were added.
#include <string>
#include <vector>

#include "sdk/ad_network.h"

namespace ZebAdSdk {

class IDNetwork {
public:
    IDNetwork();

    void add_adnetwork(int setmp_id, const std::string& setname, int setorder);

    std::vector<ADNetwork> adnetwork;
};

}  // namespace ZebAdSdk
