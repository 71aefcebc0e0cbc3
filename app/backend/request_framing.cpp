/*
 * Scans a request head line by line and returns the first reason to refuse it, or nothing.
 * framingProblem skips the request line, cuts the other lines at the colon, checks the name's
 * characters and then compares the name with the two headers that set a body's length. What it has
 * seen so far stays in local variables, so calls share no state.
 */
#include "app/backend/request_framing.h"

#include <algorithm>
#include <cctype>

namespace stunt::backend {
namespace {

// Strips spaces and tabs alone; a stray carriage return stays and fails the later checks.
std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// The casts matter: std::tolower is undefined for a negative char, which bytes above 127 can be.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// The length a Content-Length value gives: one number, or a list of the same number repeated.
std::optional<std::string> lengthOf(std::string_view value) {
    // Holds the first number once leading zeros are gone; later list items must equal it.
    std::optional<std::string> length;
    for (;;) {
        const size_t comma = value.find(',');
        const std::string_view item = trimmed(value.substr(0, comma));
        // "5," is refused too, since the item after the comma is empty. Eighteen digits stay below
        // the 64-bit limit.
        if (item.empty() || item.size() > 18 || !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        // Drops leading zeros so that 005 equals 5. For "000" nothing but zeros is found, and the
        // minimum, index 2, keeps the last one: "0".
        std::string number(item.substr(std::min(item.find_first_not_of('0'), item.size() - 1)));
        if (length && *length != number) return std::nullopt;
        length = std::move(number);
        if (comma == std::string_view::npos) return length;
        value.remove_prefix(comma + 1);
    }
}

}  // namespace

std::optional<std::string> framingProblem(std::string_view head) {
    std::optional<std::string> length;
    int transferEncodings = 0;
    bool firstLine = true;
    while (!head.empty()) {
        const size_t end = head.find('\n');
        std::string_view line = head.substr(0, end);
        head.remove_prefix(end == std::string_view::npos ? head.size() : end + 1);
        // One carriage return is removed, so lines ending in a bare line feed are read the same
        // way.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (firstLine) {
            firstLine = false;
            continue;
        }
        if (line.empty()) continue;
        if (line.front() == ' ' || line.front() == '\t') return "a header line folded onto the next";
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) return "a header line without a colon";
        const std::string_view name = line.substr(0, colon);
        // "Transfer-Encoding : chunked" stops here, as the space is part of the name; otherwise it
        // would match neither header below and pass unnoticed.
        if (name.empty() || !std::all_of(name.begin(), name.end(), isTokenChar))
            return "the header name \"" + std::string(name) + "\" is not a plain name (whitespace before the colon?)";
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (sameLetters(name, "Content-Length")) {
            const std::optional<std::string> given = lengthOf(value);
            if (!given) return "Content-Length \"" + std::string(value) + "\" is not one length";
            if (length && *length != *given) return "two different Content-Length values";
            length = given;
        } else if (sameLetters(name, "Transfer-Encoding")) {
            if (++transferEncodings > 1 || !sameLetters(value, "chunked"))
                return "Transfer-Encoding other than one \"chunked\"";
        }
    }
    // Checked after the loop so that the order of the two headers makes no difference; a
    // Content-Length of 0 counts as well.
    if (length && transferEncodings > 0) return "both Content-Length and Transfer-Encoding";
    return std::nullopt;
}

}  // namespace stunt::backend
