#pragma once
// One row of the network order table: network `network_adname` is tried at position
// `netowrk_adorder` for placement `mp_id`.
#include <string>

namespace ZebAdSdk {

class ADNetwork {
public:
    ADNetwork(int setmp_id, std::string setadnetworkname, int setorder);

    int mp_id;
    std::string network_adname;
    int netowrk_adorder;
};

}  // namespace ZebAdSdk
