// The record's attribute table, expanded from document_attributes.inc.
#include "sdk/document_attributes.h"

#include <utility>

#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"

namespace ZebAdSdk::document_reader {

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

}  // namespace ZebAdSdk::document_reader
