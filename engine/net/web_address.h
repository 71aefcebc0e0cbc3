#pragma once
// Classifies the addresses WebRequest accepts and makes them safe to log.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WebAddress {
public:
    static bool isHttp(std::string_view url);
    // The filesystem path for "file://..." addresses and plain paths; nothing for other schemes.
    static std::optional<std::string> localPath(std::string_view url);
    // Decodes %XX escapes; used when a file URL's literal path does not exist.
    static std::string percentDecoded(std::string_view text);
    // Drops user:password@ and the query, which may carry credentials or tokens.
    static std::string redactedForLog(std::string_view url);
};

}  // namespace engine
