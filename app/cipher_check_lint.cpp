/*
 * Walks the IDs records directly under a parsed document's root and collects warnings about values
 * that would be read otherwise than they look. lintDocument builds a short-lived RecordLint for
 * each record and moves the kind on between records, since the kind decides which table rows apply
 * and how some values read. The checks repeat the reader's rules on the raw attribute text and
 * compare the outcome with what a person would expect. Findings go to one vector in record order,
 * and a document with no record gets a single error instead.
 */
#include "app/cipher_check_lint.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "app/cipher_check_store.h"
#include "sdk/document_attributes.h"
#include "sdk/marqel_ads.h"

namespace cipher_check {

namespace {

using ZebAdSdk::XML;
using ZebAdSdk::document_reader::DocumentAttribute;
using ZebAdSdk::document_reader::DocumentText;
using ZebAdSdk::document_reader::Read;
using ZebAdSdk::document_reader::containsAny;

// Names the order strings may hold: the ones the managers act on and the ones they pass over.
constexpr std::array<std::string_view, 8> kNetworkNames{"fb",         "admob",      "unityad",  "unity",
                                                        "chartboost", "ironsource", "applovin", "startapp"};

// The lambda takes unsigned char because std::tolower has undefined behaviour for a negative char,
// which a byte of UTF-8 text can be.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// What a person writing the value means by it, when it is a word for yes or no.
std::optional<bool> meant(std::string_view value) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    const std::string word = lowered(value);
    for (const char* yes : {"true", "t", "yes", "y", "on", "1"})
        if (word == yes) return true;
    for (const char* no : {"false", "f", "no", "n", "off", "0"})
        if (word == no) return false;
    return std::nullopt;
}

// A switch's reading: true, false, or (nullopt) the value an earlier document gave.
std::string reads(std::optional<bool> reading) {
    return !reading ? "leaves the value an earlier document gave" : *reading ? "reads as true" : "reads as false";
}

// The qualifier is needed: a plain quoted(text) here would find this function itself and recurse
// without end.
std::string quoted(const std::string& text) { return cipher_check::quoted(text); }

// Checks one record under one kind. It keeps references to the record, text, survey and findings,
// so these must outlive it. It serves a single run(): addressesJudged_ is not cleared, so a second
// run would miss the address findings and repeat the others.
class RecordLint {
public:
    RecordLint(const pugi::xml_node& record, int position, XML kind, const DocumentText& text,
               const ZebAdSdk::document_reader::Survey& survey, std::vector<Finding>& findings)
        : record_(record), position_(position), kind_(kind), text_(text), survey_(survey), findings_(findings) {}

    // The checks go by kind of value, each over the table's rows that the record reads; findings on
    // one line keep this order (the global documents' own switches after the others).
    void run() {
        for (const DocumentAttribute& row : rowsReading(Read::Order)) orderValue(row);
        for (const Read read : {Read::Flag, Read::RequiredFlag, Read::OverrideRule})
            for (const DocumentAttribute& row : rowsReading(read))
                if (!row.globalOnly) switchValue(row);
        for (const DocumentAttribute& row : rowsReading(Read::Flag))
            if (row.globalOnly) switchValue(row);
        for (const DocumentAttribute& row : rowsReading(Read::RequiredId)) identifier(row);
        for (const DocumentAttribute& row : rowsReading(Read::Pacing)) pacing(row);
        std::optional<std::string> backFill;
        for (const DocumentAttribute& row : rowsReading(Read::BackFillRule)) {
            backFill = value(row.name);
            if (backFill) backFillValue(row.name, *backFill);
        }
        for (const DocumentAttribute& row : rowsReading(Read::Joined)) address(row.name, false);
        // Order matters among the address calls, since a name is judged once: one already judged
        // as Joined gets no package check here, and one judged here keeps the stricter check when
        // the Address rows follow.
        if (backFill && containsAny(*backFill, 't', 'T'))
            for (const Read read : {Read::PromotedApp, Read::Filtered})
                for (const DocumentAttribute& row : rowsReading(read)) address(row.name, true);
        for (const DocumentAttribute& row : rowsReading(Read::Address)) address(row.name, false);
        popupCount();
        nearMisses();
    }

private:
    std::vector<DocumentAttribute> rowsReading(Read read) const {
        std::vector<DocumentAttribute> rows;
        for (const DocumentAttribute& row : ZebAdSdk::document_reader::documentAttributes())
            if (row.read == read && ZebAdSdk::document_reader::readsRow(row, kind_)) rows.push_back(row);
        return rows;
    }

    // Absent and empty are kept apart: nullopt lets a check skip the attribute, while an empty
    // value is judged, for instance as false under the override rule.
    std::optional<std::string> value(const char* name) const {
        const pugi::xml_attribute attribute = record_.attribute(name);
        if (!attribute) return std::nullopt;
        return std::string(attribute.value());
    }

    // Places the finding at the attribute; when the text cannot locate it, line and column 0 make
    // it a finding on the file as a whole. The file name stays empty, which stands for the file
    // being checked.
    void add(std::string_view attribute, const std::string& text) {
        const std::size_t offset = text_.offsetOf(record_, attribute);
        const bool placed = offset != std::string_view::npos;
        findings_.push_back({"", placed ? text_.lineAt(offset) : 0, placed ? text_.columnAt(offset) : 0, std::string(attribute),
                             Severity::Warning, "IDs record " + std::to_string(position_) + ": " + text});
    }

    // A value that does not read as it looks: a word for yes or no read otherwise, or no such word.
    void judge(const char* name, const std::string& text, std::optional<bool> reading, const std::string& consequence = "") {
        // Silent only when the intent is known and matches. Under a plain switch, yes holds no t,
        // so it reads as false against a meant true and is reported; enabled has no known intent
        // and is reported too. An empty reading equals no known intent, so a value such as 0 that
        // keeps the earlier setting is reported.
        const std::optional<bool> intent = meant(text);
        if (intent && reading == intent) return;
        if (intent)
            add(name, std::string(name) + " " + quoted(text) + " looks like " + (*intent ? "true" : "false") + " but it " +
                          reads(reading) + consequence);
        else
            add(name, std::string(name) + " " + quoted(text) + " is neither true nor false: it " + reads(reading) + consequence);
    }

    // Splits at commas and matches each piece exactly, so case and spaces count: "fb, admob" gives
    // "fb" and " admob", and piece 2 is reported. Empty pieces are reported as well, so an empty
    // list yields one finding and "fb," yields one for piece 2.
    void orderValue(const DocumentAttribute& order) {
        const std::optional<std::string> list = value(order.name);
        if (!list) return;
        std::size_t start = 0;
        for (int piece = 1;; ++piece) {
            const std::size_t comma = list->find(',', start);
            const std::string name = list->substr(start, comma - start);
            if (std::find(kNetworkNames.begin(), kNetworkNames.end(), name) == kNetworkNames.end())
                add(order.name, std::string(order.name) + " " + quoted(*list) + ": piece " + std::to_string(piece) + " " +
                                    quoted(name) + " is no network name; " + order.about + " pass over it");
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }

    void switchValue(const DocumentAttribute& row) {
        const std::optional<std::string> text = value(row.name);
        if (!text) return;
        // A plain switch is true when a t of either case stands anywhere in it, else false: on
        // reads as false, not reads as true.
        std::optional<bool> reading = containsAny(*text, 't', 'T');
        // The override rule has a third outcome. Empty text is false; t is tried before f, so left
        // is true and off is false; text with neither letter, such as no or 0, keeps the earlier
        // value.
        if (row.read == Read::OverrideRule)
            reading = text->empty() ? std::optional(false)
                      : containsAny(*text, 't', 'T') ? std::optional(true)
                      : containsAny(*text, 'f', 'F') ? std::optional(false)
                                                     : std::nullopt;
        judge(row.name, *text, reading);
    }

    void backFillValue(const char* name, const std::string& text) {
        // Here the letter for false is n, not f. So on reads as false, and the word false, with
        // neither t nor n, leaves the earlier value in a global document but reads as false in the
        // other kinds.
        const std::optional<bool> reading = containsAny(text, 't', 'T')   ? std::optional(true)
                                            : containsAny(text, 'n', 'N') ? std::optional(false)
                                            : kind_ == XML::Global        ? std::nullopt
                                                                          : std::optional(false);
        // A local document has its lists read whatever the value; the other kinds need a t. The
        // consequence is shown only with a finding that judge() raises anyway, so a plain no
        // passes without remark.
        const bool listsRead = kind_ == XML::Local || containsAny(text, 't', 'T');
        judge(name, text, reading, listsRead ? "" : ", and the cross-promotion lists are not read");
    }

    void identifier(const DocumentAttribute& row) {
        const std::optional<std::string> id = value(row.name);
        if (id && ZebAdSdk::MarqelAds::decryptID(*id).empty())
            add(row.name, std::string(row.name) + " " + quoted(*id) + " decrypts to nothing (it needs more than 4 characters)");
    }

    void pacing(const DocumentAttribute& row) {
        const std::optional<std::string> text = value(row.name);
        if (text && !ZebAdSdk::document_reader::pacingValue(*text))
            add(row.name, std::string(row.name) + " " + quoted(*text) + " is not a whole number of 0 or more: " + row.about +
                              " is read as 0, none");
    }

    // An attribute read as an address in two sections is judged where it is read first.
    void address(const char* name, bool needsPackageId) {
        const std::optional<std::string> text = value(name);
        if (!text || !addressesJudged_.insert(name).second) return;
        if (!text->starts_with("http://") && !text->starts_with("https://"))
            add(name, std::string(name) + " " + quoted(*text) + " is not an http or https address");
        else if (needsPackageId && !ZebAdSdk::MarqelAds::GetProductName(*text))
            add(name, std::string(name) + " " + quoted(*text) + " names no package (no file name with an extension), so it is skipped");
    }

    // Entries "NativeGameName<i>" / "NativeURL<i>", as the count is checked against them.
    void popupCount() {
        const std::optional<std::string> text = value("NativePopupCount");
        int count = 0;
        if (text) {
            const std::optional<int> parsed = ZebAdSdk::document_reader::parseInteger(*text);
            if (!parsed || *parsed < 0) return;  // reading stops there, which the survey reports
            count = *parsed;
        }
        std::map<std::size_t, std::pair<bool, bool>> entries;  // index -> (name given, link given)
        for (const pugi::xml_attribute& attribute : record_.attributes()) {
            const std::string_view name = attribute.name();
            const bool isName = name.starts_with("NativeGameName");
            if (!isName && !name.starts_with("NativeURL")) continue;
            // 14 and 9 are the lengths of the two prefixes, so NativeURL3 leaves 3. Without
            // digits, or with other characters among them, the name is no entry and is skipped in
            // silence; nearMisses() passes over it too.
            const std::string_view digits = name.substr(isName ? 14 : 9);
            if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            const std::optional<std::size_t> index =
                ZebAdSdk::document_reader::popupEntryIndex(name, isName ? "NativeGameName" : "NativeURL");
            if (!index) {
                add(name, std::string(name) + " is not read: its number " +
                              (digits.front() == '0' ? "has a leading zero" : "is too large"));
            } else if (*index >= static_cast<std::size_t>(count)) {
                // Indexes start at 0, so a count of 3 covers 0 to 2 and NativeURL3 is reported; an
                // absent count is 0 and covers none. Such an entry is not recorded, which keeps
                // the indexes in entries below the count.
                add(name, std::string(name) + " is not read: NativePopupCount is " + std::to_string(count));
            } else {
                (isName ? entries[*index].first : entries[*index].second) = true;
            }
        }
        // Past this point count is above 0, so text holds a value and may be dereferenced.
        if (count == 0) return;
        if (static_cast<std::size_t>(count) > ZebAdSdk::document_reader::kPopupListFloor)
            add("NativePopupCount", "NativePopupCount " + *text + " is large (more than " +
                                        std::to_string(ZebAdSdk::document_reader::kPopupListFloor) + " popup entries)");
        std::size_t names = 0, links = 0;
        for (const auto& [index, given] : entries) {
            names += given.first ? 1 : 0;
            links += given.second ? 1 : 0;
        }
        // Neither subtraction can wrap, because entries holds distinct indexes below count. With a
        // count of 3 and NativeGameName0, NativeGameName1 and NativeURL0 given, names is 2 and
        // links is 1, so 1 name and 2 links are missing.
        const std::size_t withoutName = static_cast<std::size_t>(count) - names;
        const std::size_t withoutLink = static_cast<std::size_t>(count) - links;
        if (withoutName + withoutLink > 0)
            add("NativePopupCount", "NativePopupCount " + *text + " disagrees with the entries: " +
                                        std::to_string(withoutName) + " without a NativeGameName and " +
                                        std::to_string(withoutLink) + " without a NativeURL, so a popup pick there shows nothing");
    }

    // Attributes the reader never looks up that differ from one it does only in case. One that
    // stands for an absent required attribute is already named where reading stops.
    void nearMisses() {
        for (const pugi::xml_attribute& attribute : record_.attributes()) {
            const std::string_view name = attribute.name();
            // Popup entries are left to popupCount(). Any other unread name is compared in lower
            // case with the names the reader looked up: with UR among them, an attribute ur is
            // reported.
            if (survey_.namesRead.contains(name) || name.starts_with("NativeGameName") || name.starts_with("NativeURL"))
                continue;
            const std::string lower = lowered(name);
            for (const std::string& read : survey_.namesRead) {
                if (lowered(read) != lower) continue;
                const bool named = std::any_of(survey_.problems.begin(), survey_.problems.end(),
                                               [&](const auto& problem) { return problem.field == read; });
                if (!named)
                    add(name, std::string(name) + " is not read: names are case-sensitive, and the game reads " + read);
                // The first match ends the search, reported or not, so one attribute gives at most
                // one finding.
                break;
            }
        }
    }

    const pugi::xml_node& record_;
    int position_;
    XML kind_;
    const DocumentText& text_;
    const ZebAdSdk::document_reader::Survey& survey_;
    std::vector<Finding>& findings_;
    std::set<std::string_view> addressesJudged_;
};

// The kind the next record is read under; the tool lets an account document advance.
XML nextKind(XML kind) { return kind == XML::Local ? XML::AGlobal : XML::Global; }

}  // namespace

const char* severityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

std::vector<Finding> lintDocument(const pugi::xml_document& document, const DocumentText& text, XML kind,
                                  const ZebAdSdk::document_reader::Survey& survey) {
    std::vector<Finding> findings;
    const pugi::xml_node root = document.document_element();
    int position = 0;
    for (const pugi::xml_node& child : root.children("IDs")) {
        RecordLint(child, ++position, kind, text, survey, findings).run();
        // Starting from local, the second record is read as account and the third and later ones
        // as global; starting from account, global comes with the second.
        kind = nextKind(kind);
    }
    // No record has advanced kind here, so it is still the caller's and selects the matching
    // consequence.
    if (position == 0) {
        const std::string what = std::string_view(root.name()) == "IDs"
                                     ? "the root element is <IDs>, and records are read only among the root's children"
                                     : "the document holds no IDs record";
        const char* consequence = kind == XML::Local     ? ": the game reads nothing from it and never fetches the account "
                                                            "and global documents"
                                  : kind == XML::AGlobal ? ": the game reads nothing from it and never fetches the global "
                                                            "document"
                                                         : ": the game reads nothing from it";
        // When the root has no place in the text, the error falls back on offset 0, the start of
        // the document, so that it still has a line.
        const std::size_t found = text.offsetOf(root, "");
        const std::size_t offset = found == std::string_view::npos ? 0 : found;
        findings.push_back({"", text.lineAt(offset), text.columnAt(offset), "", Severity::Error, what + consequence});
    }
    return findings;
}

}  // namespace cipher_check
