// The configuration store: its statics and their table, both expanded from config_store_fields.inc.
#include "sdk/config_store.h"

#include <memory>

#include <pugixml.hpp>

#include "engine/core/process_state.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"

namespace ZebAdSdk {

#define FIELD(owner, type, name, initial, ...) type owner::name = initial;
#define SECRET FIELD
#include "sdk/config_store_fields.inc"
#undef SECRET
#undef FIELD

// Not in the table: none of them is a value a document gives.
std::shared_ptr<pugi::xml_document> MarqelAds::xmlObj;
NativeInsterAdOrder MarqelAds::ni;
IuserInIcentivizedCallback* MarqelAds::callbackObj = nullptr;

const std::vector<StoreField>& ConfigStore::fields() {
    static const std::vector<StoreField> table{
#define FIELD(owner, type, name, initial, documents) {#owner, #name, &owner::name, type(initial), documents},
#define SECRET(owner, type, name, initial) {#owner, #name, &owner::name, type(initial), kNoDocument, true},
#include "sdk/config_store_fields.inc"
#undef SECRET
#undef FIELD
    };
    return table;
}

bool StoreField::atDefault() const {
    return std::visit([this](auto* value) { return *value == std::get<std::remove_pointer_t<decltype(value)>>(initial); },
                      field);
}

void ConfigStore::resetToDefaults() {
    for (const StoreField& f : fields())
        std::visit([&f](auto* value) { *value = std::get<std::remove_pointer_t<decltype(value)>>(f.initial); }, f.field);
    MarqelAds::xmlObj.reset();
    MarqelAds::ni.idnetowrk.adnetwork.clear();
    MarqelAds::callbackObj = nullptr;
}

const engine::OnProcessReset kStoreReset{[] { ConfigStore::resetToDefaults(); }};

}  // namespace ZebAdSdk
