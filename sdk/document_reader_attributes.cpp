// Attribute access for the configuration document reader.
#include <algorithm>
#include <charconv>

#include "sdk/document_error.h"
#include "sdk/document_reader_internal.h"

namespace ZebAdSdk::document_reader {

RecordReader::RecordReader(pugi::xml_node record, int position, std::vector<std::string>* survey)
    : record_(record), position_(position), survey_(survey) {}

// Keeps absent and empty apart: a missing attribute gives null, while name="" gives an empty
// string.
NString RecordReader::optional(const char* name) const {
    const pugi::xml_attribute attribute = record_.attribute(name);
    if (!attribute) return std::nullopt;
    return std::string(attribute.value());
}

std::string RecordReader::required(const char* name) const {
    if (NString value = optional(name)) return *value;
    // This throws in a normal read. With a survey list it returns, and the empty string below lets
    // the remaining attributes be checked.
    problem(std::string("required attribute ") + name + " is absent");
    return "";
}

std::string RecordReader::orRequired(const char* name, const char* fallbackName) const {
    if (NString value = optional(name)) return *value;
    return required(fallbackName);
}

std::string RecordReader::text(const char* name, const std::string& whenAbsent) const {
    return optional(name).value_or(whenAbsent);
}

bool RecordReader::flag(const char* name, bool whenAbsent) const {
    NString value = optional(name);
    // whenAbsent applies to a missing attribute only; an empty value or "false" contains no 't'
    // and gives false.
    return value ? containsAny(*value, 't', 'T') : whenAbsent;
}

bool RecordReader::requiredFlag(const char* name) const { return containsAny(required(name), 't', 'T'); }

void RecordReader::assignIfPresent(const char* name, NString& field) const {
    if (NString value = optional(name)) field = std::move(value);
}

int RecordReader::count(const char* name) const {
    NString value = optional(name);
    if (!value) return 0;
    int parsed = 0;
    const char* first = value->data();
    const char* last = first + value->size();
    const auto [end, error] = std::from_chars(first, last, parsed);
    // The whole value must be consumed, so "5x", " 5" and "+5" are refused, and a number too large
    // for int arrives as an error code.
    if (value->empty() || error != std::errc() || end != last) {
        problem(std::string(name) + " \"" + *value + "\" is not a decimal 32-bit integer");
        return 0;
    }
    if (parsed < 0) {
        problem(std::string(name) + " " + *value + " is negative");
        return 0;
    }
    // 4096 itself is accepted, 4097 is not.
    if (parsed > kMaxPopupCount) {
        problem(std::string(name) + " " + *value + " is larger than " + std::to_string(kMaxPopupCount));
        return 0;
    }
    return parsed;
}

void RecordReader::problem(const std::string& what) const {
    const std::string message = "IDs record " + std::to_string(position_) + ": " + what;
    if (!survey_) throw DocumentError(message);
    // The same attribute can be asked for more than once per record, as PackageA is by sections B
    // and C, so an identical message is kept once.
    if (std::find(survey_->begin(), survey_->end(), message) == survey_->end()) survey_->push_back(message);
}

bool containsAny(const std::string& text, char a, char b) {
    return text.find(a) != std::string::npos || text.find(b) != std::string::npos;
}

}  // namespace ZebAdSdk::document_reader
