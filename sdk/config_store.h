#pragma once
// The configuration store's fields in one table (listed in config_store_fields.inc): each static the
// configuration documents or the fetch fill, with its default and the kinds of document that carry
// it. The state dump, the reset and the checking tool walk this table, so a field added there is
// defined, shown and reset at once; the reader's own table (document_attributes.h) says which
// attribute writes it.
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "sdk/nstring.h"

namespace ZebAdSdk {

// Kinds of configuration document that carry a field, as bits.
enum DocumentKinds : unsigned {
    kNoDocument = 0,
    kLocalDocument = 1u << 0,
    kAccountDocument = 1u << 1,
    kGlobalDocument = 1u << 2,
};

using PackageSlots = std::array<NString, 10>;
using StoreRef = std::variant<bool*, int*, std::string*, NString*, std::vector<std::string>*, PackageSlots*, NStringList*>;
using StoreValue = std::variant<bool, int, std::string, NString, std::vector<std::string>, PackageSlots, NStringList>;

struct StoreField {
    const char* owner;  // "MarqelAds", "AdIDs" or "AGameUtils"
    const char* name;   // the static's name in its class
    StoreRef field;
    StoreValue initial;  // before any document, and after resetToDefaults()
    unsigned documents = kNoDocument;
    bool secret = false;  // shown only as set or not

    bool atDefault() const;
};

class ConfigStore {
public:
    // Every field, in the order the state dump writes them.
    static const std::vector<StoreField>& fields();
    // Every field back to its default, the parsed document and the network order table emptied and
    // the reward callback unregistered: the store as it is when the process starts.
    static void resetToDefaults();
};

}  // namespace ZebAdSdk
