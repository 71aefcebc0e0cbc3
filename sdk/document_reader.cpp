// The configuration document reader: parses a plain document and copies its IDs records into
// the store.
#include <algorithm>
#include <exception>

#include "engine/core/application.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "platform/android/package_manager.h"
#include "sdk/ad_ids.h"
#include "sdk/document_error.h"
#include "sdk/document_reader_internal.h"
#include "sdk/marqel_ads.h"
#include "startup/marqellocal.h"

namespace ZebAdSdk {

namespace document_reader {

namespace {

const char* bannerFor(XML kind) {
    switch (kind) {
        case XML::AGlobal: return "]]]]]]]]]]]]]]]]]]]]]]]]]   AACCOOUUNNTT ]]]]]]]]]]]]]]]]]]]]]]]]]]";
        case XML::Local: return "]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]";
        case XML::Global: return "]]]]]]]]]]]]]]]]]]]]]]]]]]GGGLLLOOOBBBAAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]";
    }
    return "";
}

// An empty string counts as blank.
bool isBlank(const char* text) {
    for (; *text != '\0'; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
    return true;
}

bool isIdsRecord(const pugi::xml_node& node) {
    return node.type() == pugi::node_element && std::string_view(node.name()) == "IDs";
}

// Runs the sections the current kind calls for: A, B and D for Local; A, B, C and D for Global; B
// and C for AGlobal, with C depending on the back-fill value. completeRecord must come last
// because it can change Marqellocal::xmltype, which would otherwise switch sections halfway
// through a record.
void readRecord(const pugi::xml_node& node, int position, std::vector<std::string>* survey) {
    const RecordReader record(node, position, survey);
    if (Marqellocal::xmltype == XML::Local || Marqellocal::xmltype == XML::Global)
        readSectionA(record, Marqellocal::xmltype);
    const std::string backFill = readSectionB(record, Marqellocal::xmltype);
    // Tests the raw attribute, not isBackFilledEnabled, because under Global that switch can still
    // hold an earlier record's value.
    if ((Marqellocal::xmltype == XML::Global || Marqellocal::xmltype == XML::AGlobal) &&
        containsAny(backFill, 't', 'T'))
        readSectionC(record);
    if (Marqellocal::xmltype == XML::Local || Marqellocal::xmltype == XML::Global) readSectionD(record);
    completeRecord(Marqellocal::xmltype);
}

}  // namespace

std::shared_ptr<pugi::xml_document> parseDocument(const std::string& text) {
    auto document = std::make_shared<pugi::xml_document>();
    // As a fragment the parser keeps text outside the root, which it would otherwise drop
    // silently; the checks below then refuse it.
    const pugi::xml_parse_result result = document->load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result)
        throw DocumentError(std::string("malformed document: ") + result.description() + " at offset " +
                            std::to_string(result.offset));
    int elements = 0;
    for (const pugi::xml_node& child : document->children()) {
        if (child.type() == pugi::node_element) ++elements;
        else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !isBlank(child.value()))
            throw DocumentError("malformed document: text outside the root element");
    }
    // Fragment mode accepts text with no element, so an empty document gets this far and is
    // refused here with a count of 0.
    if (elements != 1) throw DocumentError("malformed document: it must have exactly one root element");
    return document;
}

void readRecords(const pugi::xml_document& document, std::vector<std::string>* survey) {
    engine::Log::info(bannerFor(Marqellocal::xmltype));
    int position = 0;
    // Other children of the root are skipped and not counted, so positions in problem messages
    // refer to IDs records alone.
    for (const pugi::xml_node& child : document.document_element().children())
        if (isIdsRecord(child)) readRecord(child, ++position, survey);
}

std::vector<std::string> surveyDocument(const std::string& plainDocument) {
    std::vector<std::string> problems;
    try {
        readRecords(*parseDocument(plainDocument), &problems);
    } catch (const DocumentError& error) {
        problems.emplace_back(error.what());
    }
    return problems;
}

}  // namespace document_reader

void MarqelAds::temp_parsingxml(const std::string& obj) {
    dataObj = obj;
    ParseJson();
}

// Parses XML, despite the name. If parsing throws, xmlObj still holds the previously parsed
// document.
void MarqelAds::ParseJson() {
    if (!dataObj) throw DocumentError("no document to read");
    xmlObj = document_reader::parseDocument(*dataObj);
    getIDs();
}

void MarqelAds::getIDs() {
    if (!xmlObj) throw DocumentError("no document has been parsed");
    // Keep the document alive while reading, whatever the callees do with xmlObj.
    const std::shared_ptr<pugi::xml_document> document = xmlObj;
    // Without a survey list the first problem throws, so the preference write below happens only
    // after a complete read.
    document_reader::readRecords(*document, nullptr);
    InitializeAllAdNetworks();
}

void MarqelAds::setdata_orderstring(int mp_id, const std::string& settempadorderstring) {
    // Drops this placement's old rows so that reading another document replaces the order instead
    // of adding to it; other placements keep theirs.
    std::erase_if(ni.idnetowrk.adnetwork, [mp_id](const ADNetwork& row) { return row.mp_id == mp_id; });
    int order = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = settempadorderstring.find(',', start);
        // "fb,admob" gives "fb" at order 0 and "admob" at order 1. For the last name comma is
        // npos, and substr cuts the oversized length to the end of the text. Names are not
        // trimmed, and an empty string still yields one row with an empty name.
        ni.addata(mp_id, settempadorderstring.substr(start, comma - start), order++);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

// Takes the last path segment without its final extension: "icons/com.example.game.png" gives
// "com.example.game". The result is null when there is no slash or the last segment has no dot, as
// in "a.b/c".
NString MarqelAds::GetProductName(const NString& getstringname) {
    if (!getstringname) return std::nullopt;
    const std::string& address = *getstringname;
    const std::size_t slash = address.rfind('/');
    if (slash == std::string::npos || address.find('.') == std::string::npos) return std::nullopt;
    const std::string segment = address.substr(slash + 1);
    const std::size_t dot = segment.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    return segment.substr(0, dot);
}

bool MarqelAds::isapppresent(const std::string& appname) {
    // Off Android nothing counts as installed, so the address filter that calls this drops nothing
    // on that ground.
    if (!engine::Application::isAndroid()) return false;
    try {
        return platform::PackageManager::getPackageInfo(appname, 0);
    } catch (const std::exception&) {
        return false;  // a failing query counts as not installed
    }
}

// Copies the StartApp identifier to the preferences; one that was never set is written as an empty
// string.
void MarqelAds::InitializeAllAdNetworks() { engine::Prefs::setString("StartAppID", AdIDs::StartAppID.value_or("")); }

}  // namespace ZebAdSdk
