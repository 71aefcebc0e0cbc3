#pragma once
// Pieces of the configuration document reader shared by its source files and the checking tool.
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "sdk/nstring.h"
#include "sdk/xml_kind.h"

namespace ZebAdSdk::document_reader {

// Attribute access for one IDs record. Where the document cannot be read further (a required
// attribute absent, a bad count) the reader normally throws DocumentError; with a survey list
// it notes the problem there instead and goes on, so that one pass finds every problem.
class RecordReader {
public:
    // `position` counts the IDs records from 1; problems name it.
    RecordReader(pugi::xml_node record, int position, std::vector<std::string>* survey);

    NString optional(const char* name) const;
    std::string required(const char* name) const;
    // The attribute, or `fallbackName` (then required) when it is absent.
    std::string orRequired(const char* name, const char* fallbackName) const;
    std::string text(const char* name, const std::string& whenAbsent) const;
    // t/T rule: true when the value contains 't' or 'T' anywhere.
    bool flag(const char* name, bool whenAbsent) const;
    bool requiredFlag(const char* name) const;
    void assignIfPresent(const char* name, NString& field) const;
    // A non-negative decimal count; 0 when absent.
    int count(const char* name) const;

    void problem(const std::string& what) const;

private:
    pugi::xml_node record_;
    int position_;
    std::vector<std::string>* survey_;
};

bool containsAny(const std::string& text, char a, char b);

// Throws DocumentError for text that is not a well-formed document with one root element.
std::shared_ptr<pugi::xml_document> parseDocument(const std::string& text);

// Reads every IDs child of the root, in order, under the kind current at each record.
void readRecords(const pugi::xml_document& document, std::vector<std::string>* survey);

void readSectionA(const RecordReader& record, XML kind);
// Returns the raw BackFillEnabled value, which decides whether section C is read.
std::string readSectionB(const RecordReader& record, XML kind);
void readSectionC(const RecordReader& record);
void readSectionD(const RecordReader& record);
void completeRecord(XML kind);

// Every problem that would stop reading `plainDocument` under the current kind, in document order.
// Writes to the store like a real read; meant for a store that is thrown away afterwards.
std::vector<std::string> surveyDocument(const std::string& plainDocument);

// Popup lists longer than this are refused: the count comes from a remote document and sizes
// two lists before any entry is looked at.
constexpr int kMaxPopupCount = 4096;

}  // namespace ZebAdSdk::document_reader
