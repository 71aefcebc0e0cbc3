// Reading one IDs record: the attribute table (expanded from document_attributes.inc) and the walk
// over it, with the rules its rows name.
#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/io/log.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_event.h"
#include "sdk/ad_ids.h"
#include "sdk/config_store.h"
#include "sdk/document_attributes.h"
#include "sdk/document_reader_internal.h"
#include "sdk/marqel_ads.h"
#include "sdk/utils_zeb_sdk.h"
#include "sdk/xml_kind.h"

namespace ZebAdSdk::document_reader {

namespace {

// Tells readPopupList where to store its results, so one routine can fill both the local and the
// cross-promotion lists. The reference members point straight into static storage, so writes take
// effect at once. Callers use positional braces, which makes the member order part of the
// contract.
struct PopupTargets {
    NStringList& names;
    NStringList& links;
    int& count;
    NString& chosenName;
    NString& chosenLink;
    const char* countLogPrefix;
    bool local;
};

struct PopupEntry {
    std::size_t index;
    bool link;  // false: a name
    std::string value;
    bool operator<(const PopupEntry& other) const {
        return index != other.index ? index < other.index : link < other.link;
    }
};

// One pass over the record's attributes finds the entries below the count, in the order the
// reader logs them: by index, the name before the link.
std::vector<PopupEntry> popupEntries(const RecordReader& record, int count) {
    std::vector<PopupEntry> entries;
    for (const pugi::xml_attribute& attribute : record.node().attributes()) {
        const std::string_view name = attribute.name();
        const std::optional<std::size_t> asName = popupEntryIndex(name, "NativeGameName");
        const std::optional<std::size_t> asLink = asName ? std::nullopt : popupEntryIndex(name, "NativeURL");
        const std::optional<std::size_t> index = asName ? asName : asLink;
        if (index && *index < static_cast<std::size_t>(count)) entries.push_back({*index, !asName, attribute.value()});
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// "NativeGameNamePopupList[3] = value", built in one allocation: a long list logs a line an entry.
std::string entryLine(const PopupEntry& entry) {
    using namespace std::string_view_literals;
    const std::string_view list = entry.link ? "NativeGameLinkPopupList["sv : "NativeGameNamePopupList["sv;
    const std::string index = std::to_string(entry.index);
    std::string line;
    line.reserve(list.size() + index.size() + 4 + entry.value.size());
    line.append(list).append(index).append("] = "sv).append(entry.value);
    return line;
}

void readPopupList(const RecordReader& record, const PopupTargets& targets) {
    const int n = record.count("NativePopupCount");
    engine::Log::info(targets.countLogPrefix + std::to_string(n));
    const std::vector<PopupEntry> entries = popupEntries(record, n);
    const std::size_t attributeCount =
        static_cast<std::size_t>(std::distance(record.node().attributes_begin(), record.node().attributes_end()));
    const std::size_t limit = std::max(kPopupListFloor, attributeCount);
    if (!entries.empty() && entries.back().index >= limit) {
        const std::string name = (entries.back().link ? "NativeURL" : "NativeGameName") + std::to_string(entries.back().index);
        record.problem("NativePopupCount " + std::to_string(n) + ": entry " + name + " stands past the " +
                           std::to_string(limit) + " entries this record could hold",
                       name.c_str());
        return;
    }
    targets.count = n;
    targets.names = std::vector<NString>();
    targets.links = std::vector<NString>();
    for (const PopupEntry& entry : entries) {
        if (entry.index >= targets.names->size()) {
            targets.names->resize(entry.index + 1);
            targets.links->resize(entry.index + 1);
        }
        (*(entry.link ? targets.links : targets.names))[entry.index] = entry.value;
        engine::Log::info(entryLine(entry));
    }
    if (n > 0) {
        // Past the last entry the lists hold nothing, as an absent entry would.
        const std::size_t r = static_cast<std::size_t>(engine::Random::range(0, n));
        const auto at = [r](const NStringList& list) { return r < list->size() ? (*list)[r] : NString(); };
        targets.chosenLink = at(targets.links);
        targets.chosenName = at(targets.names);
        if (targets.local) engine::Log::info("TTTTTTTTTTTTTTTTTTTT   " + targets.chosenName.value_or(""));
    }
}

// A text attribute into a string field, or an NString one.
void store(const StoreRef& target, std::string value) {
    if (std::string* const* text = std::get_if<std::string*>(&target)) **text = std::move(value);
    else *std::get<NString*>(target) = std::move(value);
}

std::string textOf(const StoreRef& field) {
    if (const std::string* const* text = std::get_if<std::string*>(&field)) return **text;
    return std::get<NString*>(field)->value_or("");
}

// The attribute, else the attribute `whenAbsent` (then required). Where an earlier required row of
// the record has read that one, its field holds the value already: a second look-up would cost
// another pass over the record's attributes.
std::string orAttribute(const RecordReader& record, const std::vector<DocumentAttribute>& rows, std::size_t at) {
    const DocumentAttribute& row = rows[at];
    if (NString value = record.optional(row.name)) return std::move(*value);
    for (std::size_t i = at; i-- > 0;)
        if (rows[i].read == Read::Required && rows[i].section == row.section &&
            std::string_view(rows[i].name) == row.whenAbsent)
            return textOf(rows[i].target);
    return record.required(row.whenAbsent);
}

void readOverrideFlag(const RecordReader& record, const char* name, bool& flag) {
    const NString value = record.optional(name);
    if (!value) {
        flag = false;
        engine::Log::warning(std::string(name) + " attribute not found");
    } else if (value->empty()) {
        flag = false;
        engine::Log::warning(std::string(name) + " attribute have no value");
    } else if (containsAny(*value, 't', 'T')) {
        flag = true;
    } else if (containsAny(*value, 'f', 'F')) {
        flag = false;
    }
}

// Returns the raw value, which decides whether section C is read.
std::string readBackFill(const RecordReader& record, const char* name, bool& enabled, XML kind) {
    std::string value = record.required(name);
    if (containsAny(value, 't', 'T')) enabled = true;
    else if (containsAny(value, 'n', 'N')) enabled = false;
    else if (kind != XML::Global) enabled = false;
    return value;
}

void readPacing(const RecordReader& record, const DocumentAttribute& row) {
    const NString text = record.optional(row.name);
    const std::optional<int> value = text ? pacingValue(*text) : std::optional<int>(0);
    if (!value)
        engine::Log::warning(std::string(row.name) + " \"" + *text + "\" is not a whole number of 0 or more: " + row.about +
                             " is read as 0, none");
    *std::get<int*>(row.target) = value.value_or(0);
}

// GUR names the address under examination while the filter runs.
void addIfNotInstalled(const std::string& address, std::vector<std::string>& list) {
    // Set before the calls below because both the product name and the stored entry are taken from
    // GUR. It still holds the last examined address afterwards.
    MarqelAds::GUR = address;
    const NString product = MarqelAds::GetProductName(MarqelAds::GUR);
    // An address that yields no product name is dropped, as is one whose app is already installed.
    if (product && !MarqelAds::isapppresent(*product)) list.push_back(MarqelAds::GUR);
}

void readFiltered(const RecordReader& record, const char* name, std::vector<std::string>& list, bool runStarts) {
    if (runStarts) list.clear();
    if (NString address = record.optional(name)) addIfNotInstalled(*address, list);
}

const PopupTargets& popupTargetsOf(const NStringList* names) {
    static const PopupTargets local{MarqelAds::LocalNativeGameNamePopupList, MarqelAds::LocalNativeGameLinkPopupList,
                                    AdIDs::LocalNativePopupCount, AdIDs::LocalNativeGameName, AdIDs::LocalNativeURL,
                                    "AdIDs.LocalNativePopupCount = ", true};
    static const PopupTargets account{MarqelAds::NativeGameNamePopupList, MarqelAds::NativeGameLinkPopupList,
                                      AdIDs::NativePopupCount, AdIDs::NativeGameName, AdIDs::NativeURL,
                                      "AdIDs.NativePopupCount = ", false};
    return names == &local.names ? local : account;
}

// Rows of one rule writing one field; the promoted apps all go to arlist.
bool sameRun(const DocumentAttribute& a, const DocumentAttribute& b) {
    return a.read == b.read && (a.read == Read::PromotedApp || a.target == b.target);
}

}  // namespace

std::optional<int> pacingValue(std::string_view text) {
    const std::optional<int> value = parseInteger(text);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

std::optional<std::size_t> popupEntryIndex(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    if (name.empty() || (name.size() > 1 && name.front() == '0')) return std::nullopt;
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return index;
}

const std::vector<DocumentAttribute>& documentAttributes() {
    static const std::vector<DocumentAttribute> table{
#define ROW(section, read, name, target, ...) {Section::section, Read::read, name, target, __VA_ARGS__},
#define TEXT(s, name, field, absent) ROW(s, Text, name, &field, absent)
#define TEXT_OR_NOTE(s, name, field, note) ROW(s, TextOrNote, name, &field, "", note)
#define REQUIRED(s, name, field) ROW(s, Required, name, &field)
#define REQUIRED_ID(s, name, field) ROW(s, RequiredId, name, &field)
#define ADDRESS(s, name, field) ROW(s, Address, name, &field)
#define IF_PRESENT(s, name, field) ROW(s, IfPresent, name, &field)
#define OR_ATTRIBUTE(s, name, field, other) ROW(s, OrAttribute, name, &field, other)
#define FLAG(s, name, field, absent) ROW(s, Flag, name, &field, absent)
#define GLOBAL_FLAG(s, name, field, absent) ROW(s, Flag, name, &field, absent, "", -1, true)
#define GLOBAL_TEXT(s, name, field, absent) ROW(s, Text, name, &field, absent, "", -1, true)
#define REQUIRED_FLAG(s, name, field) ROW(s, RequiredFlag, name, &field)
#define OVERRIDE_RULE(s, name, field) ROW(s, OverrideRule, name, &field)
#define BACKFILL_RULE(s, name, field) ROW(s, BackFillRule, name, &field)
#define ORDER(s, name, placement, absent, moments) ROW(s, Order, name, static_cast<bool*>(nullptr), absent, moments, placement)
#define PACING(s, name, field, meaning) ROW(s, Pacing, name, &field, "", meaning)
#define JOINED(s, name, field) ROW(s, Joined, name, &field)
#define FILTERED(s, name, list) ROW(s, Filtered, name, &list)
#define PROMOTED_APP(s, name, field, slot) ROW(s, PromotedApp, name, &field, "", "", slot)
#define FLAG_NOTE(s, flag, note) ROW(s, FlagNote, "", &flag, "", note)
#define NOTE(s, note) ROW(s, Note, "", static_cast<bool*>(nullptr), "", note)
#define POPUP_LIST(s, names) ROW(s, PopupList, "", &names)
#include "sdk/document_attributes.inc"
#undef POPUP_LIST
#undef NOTE
#undef FLAG_NOTE
#undef PROMOTED_APP
#undef FILTERED
#undef JOINED
#undef PACING
#undef ORDER
#undef BACKFILL_RULE
#undef OVERRIDE_RULE
#undef REQUIRED_FLAG
#undef GLOBAL_TEXT
#undef GLOBAL_FLAG
#undef FLAG
#undef OR_ATTRIBUTE
#undef IF_PRESENT
#undef ADDRESS
#undef REQUIRED_ID
#undef REQUIRED
#undef TEXT_OR_NOTE
#undef TEXT
#undef ROW
    };
    return table;
}

bool readsSection(Section section, XML kind) {
    switch (section) {
        case Section::A:
        case Section::D: return kind == XML::Local || kind == XML::Global;
        case Section::B: return true;
        case Section::C: return kind == XML::Global || kind == XML::AGlobal;
    }
    return false;
}

unsigned documentsReading(const DocumentAttribute& row) {
    unsigned kinds = kNoDocument;
    for (const auto& [kind, bit] : {std::pair{XML::Local, kLocalDocument}, std::pair{XML::AGlobal, kAccountDocument},
                                   std::pair{XML::Global, kGlobalDocument}})
        if (readsRow(row, kind)) kinds |= bit;
    return kinds;
}

void readAttributes(const RecordReader& r, XML kind) {
    const std::vector<DocumentAttribute>& rows = documentAttributes();
    std::string backFill;  // the raw BackFillEnabled value
    std::string joined;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DocumentAttribute& row = rows[i];
        if (!readsRow(row, kind) || (row.section == Section::C && !containsAny(backFill, 't', 'T'))) continue;
        const bool runStarts = i == 0 || !sameRun(rows[i - 1], row);
        const bool runEnds = i + 1 == rows.size() || !sameRun(rows[i + 1], row);
        switch (row.read) {
            case Read::Text: store(row.target, r.text(row.name, row.whenAbsent)); break;
            case Read::TextOrNote:
                if (NString value = r.optional(row.name)) {
                    store(row.target, std::move(*value));
                } else {
                    store(row.target, "");
                    engine::Log::info(row.about);
                }
                break;
            case Read::Required:
            case Read::Address: store(row.target, r.required(row.name)); break;
            case Read::RequiredId: store(row.target, MarqelAds::decryptID(r.required(row.name))); break;
            case Read::IfPresent: r.assignIfPresent(row.name, *std::get<NString*>(row.target)); break;
            case Read::OrAttribute: store(row.target, orAttribute(r, rows, i)); break;
            case Read::Flag:
                *std::get<bool*>(row.target) = r.flag(row.name, std::string_view(row.whenAbsent) == "true");
                break;
            case Read::RequiredFlag: *std::get<bool*>(row.target) = r.requiredFlag(row.name); break;
            case Read::OverrideRule: readOverrideFlag(r, row.name, *std::get<bool*>(row.target)); break;
            case Read::BackFillRule: backFill = readBackFill(r, row.name, *std::get<bool*>(row.target), kind); break;
            case Read::Order: MarqelAds::setdata_orderstring(row.placement, r.text(row.name, row.whenAbsent)); break;
            case Read::Pacing: readPacing(r, row); break;
            case Read::Joined:
                joined = runStarts ? r.required(row.name) : joined + "*" + r.required(row.name);
                // Stored whole, so that a read stopped half-way keeps the earlier value.
                if (runEnds) store(row.target, joined);
                break;
            case Read::Filtered:
                readFiltered(r, row.name, *std::get<std::vector<std::string>*>(row.target), runStarts);
                break;
            case Read::PromotedApp:
                if (engine::Application::isAndroid())
                    readFiltered(r, row.name, MarqelAds::arlist, runStarts);
                else
                    MarqelAds::arrpackages[static_cast<std::size_t>(row.placement)] = *std::get<std::string*>(row.target);
                break;
            case Read::FlagNote:
                engine::Log::info(std::string(row.about) + (*std::get<bool*>(row.target) ? "True" : "False"));
                break;
            case Read::Note: engine::Log::info(row.about); break;
            case Read::PopupList: {
                const PopupTargets& targets = popupTargetsOf(std::get<NStringList*>(row.target));
                if (!targets.local || MarqelAds::NativeLocalFlag) readPopupList(r, targets);
                break;
            }
        }
    }
}

void completeRecord(XML kind) {
    if (kind == XML::Global) {
        engine::Log::info("Globalxml type complete");
        AdEvent::log("OnlineGame XML Available");
    } else if (kind == XML::Local) {
        xmltype = XML::AGlobal;
        engine::Log::info("localadscomplete");
        AdEvent::log("InGame XML Available");
    } else if (MarqelAds::isadIDS_loadcounter != 0) {
        xmltype = XML::Global;
        MarqelAds::isadIDS_loadcounter = 0;
        MarqelAds::marqelAdsSdk_initialized = false;
        engine::Log::info("Acount type complete");
        AdEvent::log("Account XML Available");
    }
    UtilsZebSdk::Log(MarqelAds::CrossPromoPackages.value_or(""));
}

}  // namespace ZebAdSdk::document_reader
