/*
 * Sorts an address into HTTP, local path or unsupported by looking at its prefix, and rewrites
 * addresses for decoding or logging. The functions work on text alone: they touch no disk or
 * network and keep no state.
 */
#include "engine/net/web_address.h"

#include <cctype>

namespace engine {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The cast matters because tolower() is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool WebAddress::isHttp(std::string_view url)
{
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

std::optional<std::string> WebAddress::localPath(std::string_view url)
{
    constexpr std::string_view kFileScheme = "file://";
    if (startsWithNoCase(url, kFileScheme)) {
        std::string_view path = url.substr(kFileScheme.size());
        if (startsWithNoCase(path, "localhost/")) {
            path.remove_prefix(std::string_view("localhost").size());
        }
        return std::string(path);
    }
    if (url.find("://") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(url);
}

std::string WebAddress::percentDecoded(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present and valid, otherwise the '%' is copied as it stands. "a%20b"
        // becomes "a b" (2 * 16 + 0 = 32), while "%4" and "%zz" stay unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(text[i]);
    }
    return decoded;
}

std::string WebAddress::redactedForLog(std::string_view url)
{
    std::string_view kept = url.substr(0, url.find_first_of("?#"));
    const bool hadQuery = kept.size() < url.size();
    std::string result(kept);
    const std::size_t schemeEnd = result.find("://");
    if (schemeEnd != std::string::npos) {
        const std::size_t authorityStart = schemeEnd + 3;
        const std::size_t authorityEnd = result.find('/', authorityStart);
        // Searches backwards from the end of the authority, so an '@' in the path is ignored and a
        // password that itself contains '@' is replaced up to the last one. In the example above
        // the authority starts at 8 and '@' is at 11, so four characters are replaced.
        const std::size_t at = result.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd);
        if (at != std::string::npos && at >= authorityStart) {
            result.replace(authorityStart, at + 1 - authorityStart, "***@");
        }
    }
    if (hadQuery) {
        result += "?...";
    }
    return result;
}

}  // namespace engine
