// --dump-state section "store": every field of the ad configuration store.
#include "sdk/store_dump.h"

#include <string_view>
#include <variant>

#include "engine/core/state_dump.h"
#include "sdk/config_store.h"
#include "sdk/marqel_ads.h"
#include "sdk/xml_kind.h"

namespace ZebAdSdk {

namespace {

// A bare string literal would choose this overload, because pointer to bool beats the conversion
// to std::string; writeStore therefore builds a std::string before it calls put.
void put(engine::JsonWriter& w, bool v) { w.value(v); }
void put(engine::JsonWriter& w, int v) { w.value(v); }
void put(engine::JsonWriter& w, const std::string& v) { w.value(v); }
void put(engine::JsonWriter& w, const NString& v) { w.value(v); }
// The element overloads must stand above this template: argument-dependent lookup does not search
// this unnamed namespace, so one declared later would not be found.
template <class List>
void putList(engine::JsonWriter& w, const List& list) {
    w.beginArray();
    for (const auto& item : list) put(w, item);
    w.endArray();
}
void put(engine::JsonWriter& w, const std::vector<std::string>& v) { putList(w, v); }
template <std::size_t N>
void put(engine::JsonWriter& w, const std::array<NString, N>& v) { putList(w, v); }
void put(engine::JsonWriter& w, const NStringList& v) {
    // An unset list becomes null, while a set but empty one becomes [].
    if (!v) w.null();
    else putList(w, *v);
}

void writeStore(engine::JsonWriter& w) {
    w.beginObject();
    std::string_view owner;
    for (const StoreField& f : ConfigStore::fields()) {
        // One object stays open per run of equal owners: owners A, A, B open A, stay in it, then
        // close it and open B. Fields of one owner must be adjacent in the table, or its key is
        // written twice.
        if (owner != f.owner) {
            if (!owner.empty()) w.endObject();
            owner = f.owner;
            w.key(f.owner).beginObject();
        }
        w.key(f.name);
        // A secret (the pass phrase) shows only whether it is set.
        if (f.secret) put(w, std::string(f.atDefault() ? "" : "(set)"));
        else std::visit([&w](const auto* value) { put(w, *value); }, f.field);
    }
    // With an empty field table no owner object was opened, so there is none to close.
    if (!owner.empty()) w.endObject();
    w.key("ni").beginArray();
    for (const auto& row : MarqelAds::ni.idnetowrk.adnetwork) {
        w.beginObject();
        w.key("mp_id").value(row.mp_id);
        w.key("network_adname").value(row.network_adname);
        w.key("netowrk_adorder").value(row.netowrk_adorder);
        w.endObject();
    }
    w.endArray();
    w.key("xmltype").value(static_cast<int>(xmltype));
    w.endObject();
}

}  // namespace

void registerStoreDump() { engine::StateDump::addSection("store", writeStore); }

}  // namespace ZebAdSdk
