// Attribute access for the configuration document reader.
#include <algorithm>
#include <charconv>

#include "sdk/document_error.h"
#include "sdk/document_reader_internal.h"

namespace ZebAdSdk::document_reader {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int DocumentText::lineAt(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

int DocumentText::lineOf(const pugi::xml_node& element) const {
    const std::ptrdiff_t offset = element.offset_debug();
    return offset < 0 ? 0 : lineAt(static_cast<std::size_t>(offset));
}

// Walks the start tag in the text, which the well-formedness check has already accepted:
// name, then name="value" or name='value' pairs separated by white space.
int DocumentText::lineOf(const pugi::xml_node& element, std::string_view name) const {
    const std::ptrdiff_t start = element.offset_debug();
    if (start < 0 || static_cast<std::size_t>(start) >= text_.size()) return 0;
    std::size_t at = static_cast<std::size_t>(start);
    const auto skip = [&](auto&& pred) {
        while (at < text_.size() && pred(text_[at])) ++at;
    };
    skip([](char c) { return !isSpace(c) && c != '/' && c != '>'; });
    for (;;) {
        skip(isSpace);
        if (at >= text_.size() || text_[at] == '/' || text_[at] == '>') return lineAt(static_cast<std::size_t>(start));
        const std::size_t nameStart = at;
        skip([](char c) { return !isSpace(c) && c != '='; });
        const std::string_view attribute = text_.substr(nameStart, at - nameStart);
        skip([](char c) { return isSpace(c) || c == '='; });
        if (at >= text_.size()) return lineAt(static_cast<std::size_t>(start));
        const char quote = text_[at++];
        skip([quote](char c) { return c != quote; });
        ++at;
        if (attribute == name) return lineAt(nameStart);
    }
}

RecordReader::RecordReader(pugi::xml_node record, int position, const DocumentText& text,
                           std::vector<DocumentProblem>* survey)
    : record_(record), position_(position), text_(text), survey_(survey) {}

NString RecordReader::optional(const char* name) const {
    const pugi::xml_attribute attribute = record_.attribute(name);
    if (!attribute) return std::nullopt;
    return std::string(attribute.value());
}

std::string RecordReader::required(const char* name) const {
    if (NString value = optional(name)) return *value;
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
    if (value->empty() || error != std::errc() || end != last) {
        problem(std::string(name) + " \"" + *value + "\" is not a decimal 32-bit integer", name);
        return 0;
    }
    if (parsed < 0) {
        problem(std::string(name) + " " + *value + " is negative", name);
        return 0;
    }
    return parsed;
}

void RecordReader::problem(const std::string& what, const char* attribute) const {
    const int line = attribute ? text_.lineOf(record_, attribute) : text_.lineOf(record_);
    const std::string message = "IDs record " + std::to_string(position_) + ": " + what;
    if (!survey_) throw DocumentError("line " + std::to_string(line) + ": " + message, line);
    const DocumentProblem entry{line, message};
    if (std::find(survey_->begin(), survey_->end(), entry) == survey_->end()) survey_->push_back(entry);
}

bool containsAny(const std::string& text, char a, char b) {
    return text.find(a) != std::string::npos || text.find(b) != std::string::npos;
}

}  // namespace ZebAdSdk::document_reader
