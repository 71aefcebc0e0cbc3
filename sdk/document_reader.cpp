// The configuration document reader: parses a plain document and copies its IDs records into
// the store.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>

#include <expat.h>

#include "engine/core/application.h"
#include "engine/core/utf8.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "platform/android/package_manager.h"
#include "sdk/ad_ids.h"
#include "sdk/document_error.h"
#include "sdk/document_reader_internal.h"
#include "sdk/marqel_ads.h"
#include "sdk/pref_keys.h"
#include "sdk/xml_kind.h"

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

// Expat stops at the first rule a document breaks; a document type declaration is stopped
// here, before anything it declares could be used.
struct WellFormedness {
    XML_Parser parser = nullptr;
    std::optional<XML_Index> documentTypeAt;  // where expat was when it met the declaration
};

void refuseDocumentType(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto& check = *static_cast<WellFormedness*>(data);
    check.documentTypeAt = XML_GetCurrentByteIndex(check.parser);
    XML_StopParser(check.parser, XML_FALSE);
}

std::optional<std::size_t> firstNonUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // Runs of ASCII, nearly all of a document, go by eight bytes at a time.
        std::uint64_t word = 0;
        if (at + sizeof word <= text.size()) {
            std::memcpy(&word, text.data() + at, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                at += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = engine::utf8SequenceLength(text, at);
        if (length == 0) return at;
        at += length;
    }
    return std::nullopt;
}

// Documents are read as UTF-8 only; a Latin-1 or UTF-16 file is named as such, with the place
// of its first foreign byte, so that it can be saved again rather than read wrongly.
void checkUtf8(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
        (text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0')))
        throw DocumentError("UTF-16 documents are not read: save as UTF-8", 1, 1);
    const std::optional<std::size_t> bad = firstNonUtf8(text);
    if (!bad) return;
    const DocumentText place(text);
    const int line = place.lineAt(*bad);
    const int column = place.columnAt(*bad);
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[*bad]));
    const std::string attribute = place.attributeHolding(*bad);
    throw DocumentError("not UTF-8 at line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
                            byte + ")" + (attribute.empty() ? "" : " in " + attribute) + ": save the file as UTF-8",
                        line, column);
}

bool isIdsRecord(const pugi::xml_node& node) {
    return node.type() == pugi::node_element && std::string_view(node.name()) == "IDs";
}

void readRecord(const pugi::xml_node& node, int position, const DocumentText& text, Survey* survey) {
    const RecordReader record(node, position, text, survey);
    readAttributes(record, xmltype);
    completeRecord(xmltype);
}

}  // namespace

std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.starts_with(kMark)) text.remove_prefix(kMark.size());
    return text;
}

void checkWellFormed(std::string_view text) {
    checkUtf8(text);
    WellFormedness check;
    // UTF-8 whatever the declaration says: the documents are decrypted as UTF-8 text.
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                                          XML_ParserFree);
    if (!parser) throw std::bad_alloc();
    check.parser = parser.get();
    XML_SetUserData(parser.get(), &check);
    XML_SetStartDoctypeDeclHandler(parser.get(), refuseDocumentType);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    constexpr std::size_t kChunk = 1 << 20;  // XML_Parse takes an int length
    std::size_t offset = 0;
    XML_Status status = XML_STATUS_OK;
    do {
        const std::size_t length = std::min(kChunk, text.size() - offset);
        const bool last = offset + length == text.size();
        status = XML_Parse(parser.get(), text.data() + offset, static_cast<int>(length), last ? XML_TRUE : XML_FALSE);
        offset += length;
    } while (status == XML_STATUS_OK && offset < text.size());
    if (status == XML_STATUS_OK) return;

    if (check.documentTypeAt) {
        // Expat is past the declaration's name by now; the person wants where it begins.
        const std::size_t at = text.rfind("<!DOCTYPE", static_cast<std::size_t>(std::max<XML_Index>(*check.documentTypeAt, 0)));
        const DocumentText place(text);
        const int line = at == std::string_view::npos ? 0 : place.lineAt(at);
        const int column = at == std::string_view::npos ? 0 : place.columnAt(at);
        throw DocumentError("the document type declaration (<!DOCTYPE ...>) at line " + std::to_string(line) + ", column " +
                                std::to_string(column) + " is not read: remove it, configuration documents never need one",
                            line, column);
    }
    const int line = static_cast<int>(XML_GetCurrentLineNumber(parser.get()));
    const int column = static_cast<int>(XML_GetCurrentColumnNumber(parser.get())) + 1;
    throw DocumentError("malformed document: line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                            XML_ErrorString(XML_GetErrorCode(parser.get())),
                        line, column);
}

std::shared_ptr<pugi::xml_document> parseDocument(std::string_view text) {
    text = withoutByteOrderMark(text);
    checkWellFormed(text);
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result =
        document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    // Expat has accepted the text, so this is not expected; it still must not read half a document.
    if (!result)
        throw DocumentError(std::string("malformed document: ") + result.description() + " at offset " +
                            std::to_string(result.offset));
    return document;
}

void readRecords(const pugi::xml_document& document, const DocumentText& text, Survey* survey) {
    engine::Log::info(bannerFor(xmltype));
    int position = 0;
    for (const pugi::xml_node& child : document.document_element().children())
        if (isIdsRecord(child)) readRecord(child, ++position, text, survey);
}

Survey surveyDocument(std::string_view plainDocument) {
    Survey survey;
    try {
        const auto document = parseDocument(plainDocument);
        readRecords(*document, DocumentText(withoutByteOrderMark(plainDocument)), &survey);
    } catch (const DocumentError& error) {
        survey.problems.push_back({error.line(), error.column(), "", error.what()});
    }
    return survey;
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
    // The text the document was parsed from, so that problems can name their lines.
    const std::string_view text = dataObj ? std::string_view(*dataObj) : std::string_view();
    document_reader::readRecords(*document, document_reader::DocumentText(document_reader::withoutByteOrderMark(text)),
                                 nullptr);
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

void MarqelAds::InitializeAllAdNetworks() { engine::Prefs::setString(PrefKeys::StartAppID, AdIDs::StartAppID.value_or("")); }

}  // namespace ZebAdSdk
