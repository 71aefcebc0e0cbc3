#pragma once
// Pieces of the configuration document reader shared by its source files and the checking tool.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "sdk/nstring.h"
#include "sdk/xml_kind.h"

namespace ZebAdSdk::document_reader {

// One thing that stops reading, with its place in the text (0 when it has none) and the
// attribute it concerns ("" for the document or the record as a whole).
struct DocumentProblem {
    int line;
    int column;
    std::string field;
    std::string what;
    bool operator==(const DocumentProblem&) const = default;
};

// What one pass over a document finds: every problem that would stop reading, in document
// order, and every attribute name the reader looked up (so that a near miss can be told).
struct Survey {
    std::vector<DocumentProblem> problems;
    std::set<std::string, std::less<>> namesRead;
};

// The text of a parsed document, for naming the lines of its records and attributes.
class DocumentText {
public:
    explicit DocumentText(std::string_view text) : text_(text) {}
    int lineAt(std::size_t offset) const;
    // Counted in characters from 1, as editors show it.
    int columnAt(std::size_t offset) const;
    int lineOf(const pugi::xml_node& element) const;
    // The line of `name` in the start tag of `element`; the tag's own line when it is absent.
    int lineOf(const pugi::xml_node& element, std::string_view name) const;
    // Where `name` stands in the start tag of `element` (the tag itself when it is absent); npos
    // when the element has no place in the text.
    std::size_t offsetOf(const pugi::xml_node& element, std::string_view name) const;
    // The attribute whose value holds `offset`; "" when it is in none.
    std::string attributeHolding(std::size_t offset) const;

private:
    struct TagAttribute {
        std::string_view name;
        std::size_t nameStart = 0, valueStart = 0, valueEnd = 0;
    };
    // Visits the attributes of the start tag whose name begins at `at` until `visit` returns true.
    void walkStartTag(std::size_t at, const std::function<bool(const TagAttribute&)>& visit) const;

    std::string_view text_;
};

// Attribute access for one IDs record. Where the document cannot be read further (a required
// attribute absent, a bad count) the reader normally throws DocumentError; with a survey it
// notes the problem there instead and goes on, so that one pass finds every problem.
class RecordReader {
public:
    // `position` counts the IDs records from 1; problems name it.
    RecordReader(pugi::xml_node record, int position, const DocumentText& text, Survey* survey);

    NString optional(const char* name) const;
    std::string required(const char* name) const;
    // The attribute, or `fallbackName` (then required) when it is absent.
    std::string orRequired(const char* name, const char* fallbackName) const;
    std::string text(const char* name, const std::string& whenAbsent) const;
    // t/T rule: true when the value contains 't' or 'T' anywhere.
    bool flag(const char* name, bool whenAbsent) const;
    bool requiredFlag(const char* name) const;
    void assignIfPresent(const char* name, NString& field) const;
    // A non-negative decimal 32-bit count; 0 when absent.
    int count(const char* name) const;
    const pugi::xml_node& node() const { return record_; }

    // `attribute` names where the problem is, null for the record as a whole; `field` the
    // attribute it concerns when that is not where it is (an absent one).
    void problem(const std::string& what, const char* attribute = nullptr, const char* field = nullptr) const;

private:
    // An attribute of the record that differs from `name` only in case, as a clause for a message.
    std::string nearMiss(std::string_view name) const;

    pugi::xml_node record_;
    int position_;
    const DocumentText& text_;
    Survey* survey_;
};

bool containsAny(const std::string& text, char a, char b);

// A decimal 32-bit integer as the usual integer parsers read it: surrounding blanks and one
// leading sign allowed, nothing else.
std::optional<int> parseInteger(std::string_view text);

// A full-screen pacing value (Read::Pacing): 0, or the attribute absent, paces nothing. A value
// that is no whole number of 0 or more (nullopt here) is logged and read as 0, and reading goes
// on: a mistyped pacing value must not cost the rest of the document.
std::optional<int> pacingValue(std::string_view text);

// The document without a leading UTF-8 byte order mark, which both parsers would skip.
std::string_view withoutByteOrderMark(std::string_view text);

// Throws DocumentError, with the line and column, for text that is not a well-formed XML
// document in UTF-8. Document type declarations are refused, so no entity is ever declared,
// expanded or fetched: only the five predefined entities and character references are read.
// Bytes that are not UTF-8 are refused rather than guessed at, with the attribute they are in.
void checkWellFormed(std::string_view text);

// Checks `text` and parses it; throws DocumentError when it is not a well-formed document.
std::shared_ptr<pugi::xml_document> parseDocument(std::string_view text);

// Reads every IDs child of the root, in order, under the kind current at each record.
void readRecords(const pugi::xml_document& document, const DocumentText& text, Survey* survey);

// The record's attributes into the store, row by row of documentAttributes().
void readAttributes(const RecordReader& record, XML kind);
void completeRecord(XML kind);

// Every problem that would stop reading `plainDocument` under the current kind, in document order;
// the first is where a real read stops. Writes to the store like a real read; meant for a store
// that is thrown away afterwards.
Survey surveyDocument(std::string_view plainDocument);

// The index of a popup entry: `prefix` ("NativeGameName" or "NativeURL") followed by the index
// in decimal as the reader writes it, with no sign and no leading zero.
std::optional<std::size_t> popupEntryIndex(std::string_view name, std::string_view prefix);

// The popup lists grow with the entries a record gives, so a count alone sizes nothing. An entry
// may stand past its predecessors (gaps read as null), but not so far that the lists would be
// longer than this and than the record's number of attributes: a real list is numbered from 0
// and cannot outrun the attributes that hold it.
constexpr std::size_t kPopupListFloor = 4096;

}  // namespace ZebAdSdk::document_reader
