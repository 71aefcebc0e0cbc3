#pragma once
// The network order table of every placement (selection, GP, exit, banner, video, natives, splash).
#include <string>

#include "sdk/id_network.h"

namespace ZebAdSdk {

class NativeInsterAdOrder {
public:
    void addata(int setmp_id, const std::string& setname, int setorder);

    IDNetwork idnetowrk;
};

}  // namespace ZebAdSdk
