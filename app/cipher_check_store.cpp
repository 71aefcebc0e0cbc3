/*
 * Wraps the ad SDK's global settings in closures that show, scramble, save and restore them, so
 * that bools, numbers, texts, lists and the network order table can be handled alike. The list of
 * fields is built once from the store's own table, and the functions that show, save or scramble
 * the store walk it in that order. The closures refer to the live globals, so they act on whatever
 * a read has just written. Reading a document once from a saved store and once from the same store
 * scrambled shows what it wrote: a written field agrees in both, an untouched one differs.
 */
#include "app/cipher_check_store.h"

#include <array>
#include <climits>
#include <cstdio>
#include <utility>
#include <variant>

#include "sdk/config_store.h"
#include "sdk/document_attributes.h"
#include "engine/core/random.h"
#include "engine/io/prefs.h"
#include "sdk/marqel_ads.h"
#include "sdk/pref_keys.h"
#include "startup/marqellocal.h"

namespace cipher_check {

namespace {

using ZebAdSdk::MarqelAds;
using ZebAdSdk::NString;
using ZebAdSdk::NStringList;

// No document can give a value holding this control character.
const std::string kScrambled = "\x01";

std::string show(bool value) { return value ? "true" : "false"; }
std::string show(int value) { return std::to_string(value); }
std::string show(const std::string& value) { return quoted(value); }
// Null stays bare while a text is quoted, so an unset value differs from the text "null".
std::string show(const NString& value) { return value ? show(*value) : "null"; }
template <class List>
std::string showList(const List& list) {
    std::string out = "[";
    for (const auto& item : list) out += (out.size() > 1 ? ", " : "") + show(item);
    return out + "]";
}
std::string show(const std::vector<std::string>& list) { return showList(list); }
std::string show(const std::array<NString, 10>& list) { return showList(list); }
std::string show(const NStringList& list) { return list ? showList(*list) : "null"; }

// A bool has no spare value, so it is flipped; scrambling twice therefore brings the first value
// back.
void scramble(bool& value) { value = !value; }
void scramble(int& value) { value = INT_MIN; }
void scramble(std::string& value) { value = kScrambled; }
void scramble(NString& value) { value = kScrambled; }
void scramble(std::vector<std::string>& list) { list = {kScrambled}; }
void scramble(std::array<NString, 10>& list) { list.fill(kScrambled); }
void scramble(NStringList& list) { list = std::vector<NString>{kScrambled}; }

// The closures hold a reference to `value`, which must outlive them; only the restorer owns a
// copy, taken when save is called. A new field type needs its show and scramble overloads declared
// above this template.
template <class T>
StoreField field(std::string name, T& value) {
    return {std::move(name), [&value] { return show(value); }, [&value] { scramble(value); },
            [&value] { return std::function<void()>([&value, saved = value] { value = saved; }); }};
}

// One placement of the network order table, shown as its names in order.
StoreField orderField(int placement) {
    // Saving copies the whole table, other placements included, so restoring one order field puts
    // them all back.
    auto& rows = MarqelAds::ni.idnetowrk.adnetwork;
    return {"network order of placement " + std::to_string(placement),
            [&rows, placement] {
                // Rows are listed as they stand in the table with their order number in front:
                // network x with order 2 reads "2:x".
                std::vector<std::string> names;
                for (const auto& row : rows)
                    if (row.mp_id == placement)
                        names.push_back(std::to_string(row.netowrk_adorder) + ":" + row.network_adname);
                return show(names);
            },
            [placement] {
                // Only this placement's rows go, so scrambling one order field leaves the others
                // alone.
                std::erase_if(MarqelAds::ni.idnetowrk.adnetwork, [placement](const auto& row) { return row.mp_id == placement; });
                MarqelAds::ni.addata(placement, kScrambled, 0);
            },
            [&rows] { return std::function<void()>([&rows, saved = rows] { rows = saved; }); }};
}

// The fields a document can write, from the store's table.
std::vector<StoreField> makeFields() {
    std::vector<StoreField> f;
    const auto add = [&f](StoreField entry) { f.push_back(std::move(entry)); };
    for (const ZebAdSdk::StoreField& entry : ZebAdSdk::ConfigStore::fields()) {
        if (entry.documents == ZebAdSdk::kNoDocument) continue;
        // The variant holds a pointer to the setting, and visiting it picks the field<T> for that
        // type.
        std::visit([&](auto* value) { add(field(std::string(entry.owner) + "." + entry.name, *value)); }, entry.field);
    }
    for (const auto& row : ZebAdSdk::document_reader::documentAttributes())
        if (row.read == ZebAdSdk::document_reader::Read::Order) add(orderField(row.placement));
    return f;
}

}  // namespace

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Without the cast, a signed char of 0x80 or more would be negative and count as a
                // control character; as it is, UTF-8 bytes pass through unchanged.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

const std::vector<StoreField>& storeFields() {
    static const std::vector<StoreField> fields = makeFields();
    return fields;
}

std::vector<std::string> storeValues() {
    std::vector<std::string> values;
    for (const StoreField& f : storeFields()) values.push_back(f.show());
    return values;
}

std::function<void()> saveStore() {
    std::vector<std::function<void()>> restorers;
    for (const StoreField& f : storeFields()) restorers.push_back(f.save());
    // The restorers own their copies and assign from them without moving, so the result can be
    // called repeatedly.
    return [restorers = std::move(restorers)] {
        for (const auto& restore : restorers) restore();
    };
}

void startReading(ZebAdSdk::XML kind) {
    Marqellocal::xmltype = kind;
    MarqelAds::isadIDS_loadcounter = kind == ZebAdSdk::XML::AGlobal ? 2 : 0;
    // Seeding again before each read undoes the effect of numbers drawn earlier, so two reads can
    // be compared.
    engine::Random::seed(1);
    engine::Prefs::deleteKey(PrefKeys::StartAppID);
}

void scrambleStore() {
    for (const StoreField& f : storeFields()) f.scramble();
}

}  // namespace cipher_check
