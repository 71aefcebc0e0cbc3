#pragma once
// The attributes of an IDs record in one table (listed in document_attributes.inc), in the order
// the reader takes them: a required attribute that is absent stops reading there, and several
// rows log, so the order is part of what a document does. The reader walks this table and the
// checking tool judges the values it names, so a row added there is read and checked at once.
#include <string>
#include <vector>

#include "sdk/config_store.h"
#include "sdk/xml_kind.h"

namespace ZebAdSdk::document_reader {

// The sections of a record: identifiers and switches (A, local and global documents), the
// cross-promotion switch (B, every kind), the cross-promotion lists (C, account and global
// documents whose BackFillEnabled has a t) and the document addresses (D, local and global).
enum class Section { A, B, C, D };

// How a row takes its attribute into the store.
enum class Read {
    Text,           // the value; `whenAbsent` when absent
    TextOrNote,     // the value; "" and the log line `about` when absent
    Required,       // the value; absent stops reading
    RequiredId,     // as Required, stored after decryptID
    Address,        // as Required: an http(s) address the game fetches
    IfPresent,      // the value; absent keeps what an earlier document gave
    OrAttribute,    // the value; when absent, the attribute `whenAbsent` (then required)
    Flag,           // t/T rule; the flag `whenAbsent` when absent
    RequiredFlag,   // t/T rule; absent stops reading
    OverrideRule,   // t/T gives true, else f/F false, else kept; empty or absent false, with a warning
    BackFillRule,   // required; t/T true, else n/N false, else kept (global) or false; decides section C
    Order,          // the network order of `placement`; the order `whenAbsent` when absent
    Pacing,         // a whole number of 0 or more, `about` what it paces; 0 when absent or no such number
    Joined,         // required; a run of them is stored joined with "*"
    Filtered,       // an address, added to the target list (cleared at the run's start) unless its app is installed
    PromotedApp,    // on Android as Filtered into arlist; elsewhere the target's value to arrpackages[placement]
    FlagNote,       // no attribute: logs `about` followed by the target flag
    Note,           // no attribute: logs `about`
    PopupList,      // the popup entries; the local lists only while NativeLocalFlag holds
};

struct DocumentAttribute {
    Section section;
    Read read;
    const char* name;  // "" for a row that reads no attribute
    // The store field it writes: string or NString for texts and addresses, bool for flags, int for
    // pacing, the list for Filtered, the field whose value a PromotedApp copies, the name list for
    // PopupList; none (a null bool*) for orders and notes.
    StoreRef target;
    const char* whenAbsent = "";  // a text, an order, "true"/"false" for a flag, or an attribute name
    const char* about = "";       // a log line, what a pacing value paces, or the moments that walk an order
    int placement = -1;           // an order's placement id, a promoted app's slot
    bool globalOnly = false;      // read in section A of global documents only
};

// Every row, in reading order.
const std::vector<DocumentAttribute>& documentAttributes();

// Whether a record of `kind` has the section at all (section C further needs BackFillEnabled).
bool readsSection(Section section, XML kind);
// Whether a record of `kind` reads the row, when its section is read.
inline bool readsRow(const DocumentAttribute& row, XML kind) {
    return readsSection(row.section, kind) && (!row.globalOnly || kind == XML::Global);
}
// The document kinds, as DocumentKinds bits, whose records can read the row.
unsigned documentsReading(const DocumentAttribute& row);

}  // namespace ZebAdSdk::document_reader
