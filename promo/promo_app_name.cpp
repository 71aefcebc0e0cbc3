/*
 * Looks a package id up in the popup lists, the Local ones second, and builds a name from the id
 * when neither has one.
 */
#include "promo/promo_app_name.h"

#include <cctype>

#include "sdk/marqel_ads.h"

using ZebAdSdk::MarqelAds;

namespace {

std::string listedName(const ZebAdSdk::NStringList& links, const ZebAdSdk::NStringList& names, const std::string& packageId) {
    if (!links || !names) return "";
    // The lists are paired by index up to the shorter one's end; an entry without a name is passed
    // over, so a later duplicate can still supply it.
    for (std::size_t i = 0; i < links->size() && i < names->size(); ++i)
        if ((*links)[i] == packageId && (*names)[i] && !(*names)[i]->empty()) return *(*names)[i];
    return "";
}

}  // namespace

std::string promoAppName(const std::string& packageId) {
    for (const std::string& name : {listedName(MarqelAds::NativeGameLinkPopupList, MarqelAds::NativeGameNamePopupList, packageId),
                                    listedName(MarqelAds::LocalNativeGameLinkPopupList, MarqelAds::LocalNativeGameNamePopupList, packageId)})
        if (!name.empty()) return name;
    // Without a dot the whole id is used; an id ending in a dot gives an empty name.
    std::string name = packageId.substr(packageId.rfind('.') == std::string::npos ? 0 : packageId.rfind('.') + 1);
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}
