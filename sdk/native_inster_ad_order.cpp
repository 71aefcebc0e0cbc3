/*
 * Passes each row on to idnetowrk unchanged, in the order of calls.
 */
#include "sdk/native_inster_ad_order.h"

namespace ZebAdSdk {

void NativeInsterAdOrder::addata(int setmp_id, const std::string& setname, int setorder) {
    idnetowrk.add_adnetwork(setmp_id, setname, setorder);
}

}  // namespace ZebAdSdk
