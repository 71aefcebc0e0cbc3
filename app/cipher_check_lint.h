#pragma once
// What the game would quietly make of a configuration document: order pieces no ad manager
// knows, switches that read otherwise than they look, addresses that are not http(s),
// identifiers that decrypt to nothing, popup counts that disagree with their entries.
#include <string>
#include <vector>

#include "sdk/document_reader_internal.h"
#include "sdk/xml_kind.h"

namespace cipher_check {

struct Finding {
    int line;
    std::string text;
    std::string detail = {};  // printed on a line of its own below the finding
};

// `kind` is the kind the first IDs record is read under; each record moves it on as the game does.
std::vector<Finding> lintDocument(const pugi::xml_document& document, const ZebAdSdk::document_reader::DocumentText& text,
                                  ZebAdSdk::XML kind);

}  // namespace cipher_check
