#pragma once
// What the game would quietly make of a configuration document: order pieces no ad manager
// knows, switches that read otherwise than they look, addresses that are not http(s),
// identifiers that decrypt to nothing, popup counts that disagree with their entries, names
// that miss a read attribute only by case, documents without a record.
#include <optional>
#include <string>
#include <vector>

#include "sdk/document_reader_internal.h"
#include "sdk/xml_kind.h"

namespace cipher_check {

enum class Severity { Error, Warning };  // the game reads less than meant / passes something over

struct Finding {
    std::string file;  // "" for the file being checked; a set's findings name theirs
    int line = 0;      // 0: the file as a whole
    int column = 0;
    std::string field;  // the attribute concerned, "" for none
    Severity severity = Severity::Warning;
    std::string text;
    // Where reading stops: the store fields that then keep earlier values.
    std::optional<std::vector<std::string>> kept = std::nullopt;
};

const char* severityName(Severity severity);

// `kind` is the kind the first IDs record is read under; each record moves it on as the game does.
// `survey` is what the reader found in the same document: the names it looks up tell a near
// miss, and attributes already reported as stops are not reported again.
std::vector<Finding> lintDocument(const pugi::xml_document& document, const ZebAdSdk::document_reader::DocumentText& text,
                                  ZebAdSdk::XML kind, const ZebAdSdk::document_reader::Survey& survey);

}  // namespace cipher_check
