// Attribute access for the configuration document reader.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>

#include "sdk/document_error.h"
#include "sdk/document_reader_internal.h"

namespace ZebAdSdk::document_reader {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isBlank(char c) { return isSpace(c) || c == '\v' || c == '\f'; }

}  // namespace

int DocumentText::lineAt(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

int DocumentText::columnAt(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const std::size_t newline = text_.rfind('\n', offset == 0 ? 0 : offset - 1);
    const std::size_t lineStart = newline == std::string_view::npos || newline >= offset ? 0 : newline + 1;
    // UTF-8 continuation bytes belong to the character before them.
    return 1 + static_cast<int>(std::count_if(text_.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                              text_.begin() + static_cast<std::ptrdiff_t>(offset),
                                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

int DocumentText::lineOf(const pugi::xml_node& element) const {
    const std::ptrdiff_t offset = element.offset_debug();
    return offset < 0 ? 0 : lineAt(static_cast<std::size_t>(offset));
}

int DocumentText::lineOf(const pugi::xml_node& element, std::string_view name) const {
    const std::size_t offset = offsetOf(element, name);
    return offset == std::string_view::npos ? 0 : lineAt(offset);
}

std::size_t DocumentText::offsetOf(const pugi::xml_node& element, std::string_view name) const {
    const std::ptrdiff_t start = element.offset_debug();
    if (start < 0 || static_cast<std::size_t>(start) >= text_.size()) return std::string_view::npos;
    // The element's own place is its '<', just before the name the parser points at.
    const std::size_t nameAt = static_cast<std::size_t>(start);
    std::size_t found = nameAt > 0 && text_[nameAt - 1] == '<' ? nameAt - 1 : nameAt;
    walkStartTag(nameAt, [&](const TagAttribute& attribute) {
        if (attribute.name != name) return false;
        found = attribute.nameStart;
        return true;
    });
    return found;
}

std::string DocumentText::attributeHolding(std::size_t offset) const {
    const std::size_t open = text_.rfind('<', offset);
    if (open == std::string_view::npos) return "";
    std::string holder;
    walkStartTag(open + 1, [&](const TagAttribute& attribute) {
        if (attribute.nameStart > offset) return true;
        if (offset >= attribute.valueStart && offset < attribute.valueEnd) holder = attribute.name;
        return !holder.empty();
    });
    return holder;
}

// Name, then name="value" or name='value' pairs separated by white space, up to the tag's end
// or the text's. Text the well-formedness check has not accepted yet is walked as far as it goes.
void DocumentText::walkStartTag(std::size_t at, const std::function<bool(const TagAttribute&)>& visit) const {
    const auto skip = [&](auto&& pred) {
        while (at < text_.size() && pred(text_[at])) ++at;
    };
    skip([](char c) { return !isSpace(c) && c != '/' && c != '>'; });
    for (;;) {
        skip(isSpace);
        if (at >= text_.size() || text_[at] == '/' || text_[at] == '>') return;
        TagAttribute attribute;
        attribute.nameStart = at;
        skip([](char c) { return !isSpace(c) && c != '=' && c != '>'; });
        attribute.name = text_.substr(attribute.nameStart, at - attribute.nameStart);
        skip([](char c) { return isSpace(c) || c == '='; });
        if (at >= text_.size() || (text_[at] != '"' && text_[at] != '\'')) return;
        const char quote = text_[at++];
        attribute.valueStart = at;
        skip([quote](char c) { return c != quote; });
        attribute.valueEnd = at++;
        if (visit(attribute)) return;
    }
}

RecordReader::RecordReader(pugi::xml_node record, int position, const DocumentText& text, Survey* survey)
    : record_(record), position_(position), text_(text), survey_(survey) {}

NString RecordReader::optional(const char* name) const {
    if (survey_) survey_->namesRead.emplace(name);
    const pugi::xml_attribute attribute = record_.attribute(name);
    if (!attribute) return std::nullopt;
    return std::string(attribute.value());
}

std::string RecordReader::required(const char* name) const {
    if (NString value = optional(name)) return *value;
    problem(std::string("required attribute ") + name + " is absent" + nearMiss(name), nullptr, name);
    return "";
}

std::string RecordReader::nearMiss(std::string_view name) const {
    const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    for (const pugi::xml_attribute& attribute : record_.attributes()) {
        const std::string_view other = attribute.name();
        if (other.size() == name.size() &&
            std::equal(other.begin(), other.end(), name.begin(), [&](char a, char b) { return lower(a) == lower(b); }))
            return std::string("; the record has ") + attribute.name() + " on line " +
                   std::to_string(text_.lineOf(record_, other)) + ": names are case-sensitive";
    }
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
    const std::optional<int> parsed = parseInteger(*value);
    if (!parsed) {
        problem(std::string(name) + " \"" + *value + "\" is not a decimal 32-bit integer", name);
        return 0;
    }
    if (*parsed < 0) {
        problem(std::string(name) + " " + *value + " is negative", name);
        return 0;
    }
    return *parsed;
}

void RecordReader::problem(const std::string& what, const char* attribute, const char* field) const {
    const std::size_t offset = text_.offsetOf(record_, attribute ? attribute : "");
    const int line = offset == std::string_view::npos ? 0 : text_.lineAt(offset);
    const int column = offset == std::string_view::npos ? 0 : text_.columnAt(offset);
    const std::string message = "IDs record " + std::to_string(position_) + ": " + what;
    if (!survey_) throw DocumentError("line " + std::to_string(line) + ": " + message, line, column);
    const char* concerned = field ? field : attribute;
    const DocumentProblem entry{line, column, concerned ? concerned : "", message};
    auto& problems = survey_->problems;
    if (std::find(problems.begin(), problems.end(), entry) == problems.end()) problems.push_back(entry);
}

std::optional<int> parseInteger(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // from_chars takes a '-' but no '+'; a second sign is still refused below.
    if (text.starts_with('+') && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return parsed;
}

bool containsAny(const std::string& text, char a, char b) {
    return text.find(a) != std::string::npos || text.find(b) != std::string::npos;
}

}  // namespace ZebAdSdk::document_reader
